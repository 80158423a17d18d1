// Writes the benchmarks' torus in the exchange formats, for measuring the real program with a
// large model of each (scripts/memory_peaks.sh):
//   write_torus_mesh OUT FACETS obj|ply|plya|off|gltf|glb|3mf
// The facets are those write_torus_stl writes (a torus of 1,000 x 500 quads, two facets each,
// on along further turns beyond 1,000,000), their corners shared as in a TOV file: the grid's
// points as far as the facets reach. ply is binary (little-endian), plya text; a gltf file
// keeps its buffer beside it in OUT.bin; a 3mf file is its model text deflated in a zip.
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "torus_mesh.h"

namespace {

using veltra::bench::kTorusAcross;
using veltra::bench::kTorusAround;

// Builds one indexed torus in memory and turns it into the bytes of the chosen mesh format, which
// go out in a single write (two for gltf). main checks the arguments, TorusMesh fills the shared
// points and corner indices, and one encoder per kind reads them without changing them. The text
// kinds and the 3mf model go through PointsAndFacets, while binary ply, gltf and glb copy the two
// arrays byte for byte. The binary encoders append numbers in the machine's own byte order, so the
// output matches its formats on a little-endian machine. Each file is held whole as a string
// before it is written.
struct Mesh {
  std::vector<float> xyz;              // three a point
  std::vector<std::uint32_t> corners;  // three a facet, from 0
};

// Walks the grid row by row, so point (u, v) sits at u * kTorusAcross + v, and index() relies on
// that order. The angle a is not wrapped after a full turn: later rows get points of their own at
// places already covered, and the corner numbers keep rising.
Mesh TorusMesh(std::int64_t facets) {
  Mesh mesh;
  // The row in progress counts as begun, and the extra row of points closes its far side. The last
  // facet has u at most rows - 1, so its corners at u + 1 stay inside the points. One facet gives
  // rows = 1 and two rows of points.
  const std::int64_t rows = (facets / 2 + kTorusAcross) / kTorusAcross;  // quad rows begun
  const std::int64_t points = facets == 0 ? 0 : (rows + 1) * kTorusAcross;
  mesh.xyz.reserve(static_cast<std::size_t>(3 * points));
  for (std::int64_t i = 0; i < points; ++i) {
    const double a = 6.283185307179586 * static_cast<double>(i / kTorusAcross) / kTorusAround;
    const double b = 6.283185307179586 * static_cast<double>(i % kTorusAcross) / kTorusAcross;
    const double ring = 250 + 80 * std::cos(b);
    mesh.xyz.push_back(static_cast<float>(ring * std::cos(a)));
    mesh.xyz.push_back(static_cast<float>(ring * std::sin(a)));
    mesh.xyz.push_back(static_cast<float>(80 * std::sin(b)));
  }
  // Only v wraps: the last quad of a row joins back to column 0 of the same row. u must not wrap,
  // since each further row has its own points.
  const auto index = [](std::int64_t u, std::int64_t v) {
    return static_cast<std::uint32_t>(u * kTorusAcross + v % kTorusAcross);
  };
  mesh.corners.reserve(static_cast<std::size_t>(3 * facets));
  for (std::int64_t j = 0; j < facets; ++j) {
    // Two facets share a quad, split along the diagonal from (u, v) to (u + 1, v + 1) and both
    // wound the same way. For j = 3 the quad is 1, so u = 0, v = 1, and the second half has
    // corners 1, kTorusAcross + 2 and 2.
    const std::int64_t u = j / 2 / kTorusAcross, v = j / 2 % kTorusAcross;
    const bool first = j % 2 == 0;
    mesh.corners.push_back(index(u, v));
    mesh.corners.push_back(first ? index(u + 1, v) : index(u + 1, v + 1));
    mesh.corners.push_back(first ? index(u + 1, v + 1) : index(u, v + 1));
  }
  return mesh;
}

std::size_t Points(const Mesh& m) { return m.xyz.size() / 3; }
std::size_t Facets(const Mesh& m) { return m.corners.size() / 3; }

void Append(std::string& out, const void* data, std::size_t bytes) {
  out.append(static_cast<const char*>(data), bytes);
}

// The text formats: a point a line ("v x y z" and the like), then a facet a line, its corners
// counted from `base`.
std::string PointsAndFacets(const Mesh& m, const char* point, const char* facet, std::uint32_t base) {
  std::string out;
  // snprintf returns the length the full line would have, and that many bytes are appended, so a
  // format passed in must keep its lines under 128 characters. The point format must take three
  // floating-point values and the facet format three unsigned ones.
  char line[128];
  for (std::size_t i = 0; i < Points(m); ++i) {
    const int n = std::snprintf(line, sizeof line, point, m.xyz[3 * i], m.xyz[3 * i + 1], m.xyz[3 * i + 2]);
    out.append(line, static_cast<std::size_t>(n));
  }
  for (std::size_t j = 0; j < Facets(m); ++j) {
    const int n = std::snprintf(line, sizeof line, facet, m.corners[3 * j] + base, m.corners[3 * j + 1] + base,
                                m.corners[3 * j + 2] + base);
    out.append(line, static_cast<std::size_t>(n));
  }
  return out;
}

// The header fixes the body's layout: three floats a point, then for each face a one-byte count
// and int indices. Both ply writers must follow it, and the body starts right after the newline of
// end_header.
std::string PlyHeader(const Mesh& m, const char* format) {
  return std::string("ply\nformat ") + format + " 1.0\nelement vertex " + std::to_string(Points(m)) +
         "\nproperty float x\nproperty float y\nproperty float z\nelement face " + std::to_string(Facets(m)) +
         "\nproperty list uchar int vertex_indices\nend_header\n";
}

std::string BinaryPly(const Mesh& m) {
  std::string out = PlyHeader(m, "binary_little_endian");  // this machine's order
  Append(out, m.xyz.data(), m.xyz.size() * sizeof(float));
  for (std::size_t j = 0; j < Facets(m); ++j) {
    // The list's count byte, which makes a face 13 bytes: 1 + 3 * 4. Faces are therefore appended
    // one by one, not as one block like the points.
    out.push_back(3);
    Append(out, &m.corners[3 * j], 3 * sizeof(std::uint32_t));
  }
  return out;
}

// glTF: the points, then the corners, in one buffer; the JSON that describes them.
std::string GltfBuffer(const Mesh& m) {
  std::string out;
  Append(out, m.xyz.data(), m.xyz.size() * sizeof(float));
  Append(out, m.corners.data(), m.corners.size() * sizeof(std::uint32_t));
  return out;
}

// Describes exactly the layout GltfBuffer writes: points at offset 0, corners at pointBytes.
// Changing the order or the element types there means changing the views and accessors here. An
// empty uri leaves the key out, which in a glb means the buffer is the file's own binary chunk.
std::string GltfJson(const Mesh& m, const std::string& uri) {
  float low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
  for (std::size_t i = 0; i < m.xyz.size(); ++i) {
    const std::size_t k = i % 3;
    // The first point seeds all three axes, so the initial zeros never count as a coordinate; they
    // remain only for an empty mesh.
    if (i < 3 || m.xyz[i] < low[k]) low[k] = m.xyz[i];
    if (i < 3 || m.xyz[i] > high[k]) high[k] = m.xyz[i];
  }
  const std::size_t pointBytes = m.xyz.size() * sizeof(float), cornerBytes = m.corners.size() * sizeof(std::uint32_t);
  char text[2048];
  // The bounds are printed with nine significant digits, enough to read back as the same float as
  // in the buffer. The temporary string behind the uri's c_str() lives until this whole call ends.
  // Output is cut at 2,047 characters, so a longer template needs a larger array.
  std::snprintf(text, sizeof text,
                "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"mesh\":0}],"
                "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1,\"mode\":4}]}],"
                "\"buffers\":[{%s\"byteLength\":%zu}],"
                "\"bufferViews\":[{\"buffer\":0,\"byteOffset\":0,\"byteLength\":%zu,\"target\":34962},"
                "{\"buffer\":0,\"byteOffset\":%zu,\"byteLength\":%zu,\"target\":34963}],"
                "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":%zu,\"type\":\"VEC3\","
                "\"min\":[%.9g,%.9g,%.9g],\"max\":[%.9g,%.9g,%.9g]},"
                "{\"bufferView\":1,\"componentType\":5125,\"count\":%zu,\"type\":\"SCALAR\"}]}",
                uri.empty() ? "" : ("\"uri\":\"" + uri + "\",").c_str(), pointBytes + cornerBytes, pointBytes,
                pointBytes, cornerBytes, Points(m), low[0], low[1], low[2], high[0], high[1], high[2],
                m.corners.size());
  return text;
}

void AppendWord(std::string& out, std::uint32_t word) { Append(out, &word, 4); }

std::string Glb(const Mesh& m) {
  std::string json = GltfJson(m, "");
  // Chunks must end on a multiple of 4 bytes, JSON padded with spaces and binary with zeros: 701
  // bytes become 704. Padding comes before the lengths below are taken, as they include it.
  json.resize((json.size() + 3) / 4 * 4, ' ');
  std::string bin = GltfBuffer(m);
  bin.resize((bin.size() + 3) / 4 * 4, '\0');
  std::string out = "glTF";
  AppendWord(out, 2);
  // The total counts the 12-byte file header and an 8-byte header for each of the two chunks.
  AppendWord(out, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
  AppendWord(out, static_cast<std::uint32_t>(json.size()));
  out += "JSON" + json;
  AppendWord(out, static_cast<std::uint32_t>(bin.size()));
  // The explicit length 4 keeps the closing zero byte, at which a plain C string would stop.
  out += std::string("BIN\0", 4) + bin;
  return out;
}

// A zip of deflated entries (3MF), without a data descriptor: sizes and checksums in the
// headers.
struct ZipEntry {
  // The compressed bytes stay with the entry after they are written, because the central directory
  // states their size again.
  std::string name, deflated;
  // crc and size describe the text before compression; offset is where the entry's local header
  // starts in the archive.
  std::uint32_t crc = 0, size = 0, offset = 0;
};

void AppendHalf(std::string& out, std::uint16_t half) { Append(out, &half, 2); }

std::string Deflated(const std::string& text) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);  // raw deflate, as zip keeps it
  // deflateBound needs the initialised stream, as the bound depends on its settings. With that
  // much room a single deflate call with Z_FINISH can complete, so there is no loop; the unused
  // tail is cut off afterwards.
  std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Local and central headers share a run of fields in the same order, so one function writes both.
// The central one adds a version field in front and the comment, disk, attribute and offset fields
// before the name. Without the name that makes 30 bytes local and 46 central.
void AppendEntryHeader(std::string& out, const ZipEntry& e, bool central) {
  AppendWord(out, central ? 0x02014b50 : 0x04034b50);
  if (central) AppendHalf(out, 20);
  for (int h : {20, 0, 8, 0, 0}) AppendHalf(out, static_cast<std::uint16_t>(h));  // version, flags, deflate, time, date
  AppendWord(out, e.crc);
  AppendWord(out, static_cast<std::uint32_t>(e.deflated.size()));
  AppendWord(out, e.size);
  AppendHalf(out, static_cast<std::uint16_t>(e.name.size()));
  AppendHalf(out, 0);
  if (central) {
    for (int h : {0, 0, 0}) AppendHalf(out, static_cast<std::uint16_t>(h));  // comment, disk, internal attributes
    AppendWord(out, 0);
    AppendWord(out, e.offset);
  }
  out += e.name;
}

std::string Zip(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<ZipEntry> entries;
  std::string out;
  for (const auto& [name, text] : files) {
    ZipEntry e{name, Deflated(text)};
    e.crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    e.size = static_cast<std::uint32_t>(text.size());
    // Taken before the header is appended, so it points at the header and not at the data. The
    // first entry gets 0; the second gets 30 + 19 + the first's deflated size, 19 being the length
    // of "[Content_Types].xml".
    e.offset = static_cast<std::uint32_t>(out.size());
    AppendEntryHeader(out, e, false);
    out += e.deflated;
    entries.push_back(std::move(e));
  }
  const auto directory = static_cast<std::uint32_t>(out.size());
  for (const ZipEntry& e : entries) AppendEntryHeader(out, e, true);
  // Measured before the end record is appended, so it covers the directory's headers alone.
  const auto directoryBytes = static_cast<std::uint32_t>(out.size()) - directory;
  AppendWord(out, 0x06054b50);
  AppendHalf(out, 0);  // this disk and the directory's
  AppendHalf(out, 0);
  AppendHalf(out, static_cast<std::uint16_t>(entries.size()));
  AppendHalf(out, static_cast<std::uint16_t>(entries.size()));
  AppendWord(out, directoryBytes);
  AppendWord(out, directory);
  AppendHalf(out, 0);
  return out;
}

std::string ThreeMf(const Mesh& m) {
  std::string model =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model unit=\"millimeter\" "
      "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\">\n<resources>\n"
      "<object id=\"1\" type=\"model\">\n<mesh>\n<vertices>\n";
  const std::string body = PointsAndFacets(m, "<vertex x=\"%.6g\" y=\"%.6g\" z=\"%.6g\"/>\n",
                                           "<triangle v1=\"%u\" v2=\"%u\" v3=\"%u\"/>\n", 0);
  // The body holds all vertices before the first triangle, so one search finds where the closing
  // and opening tags go. With no facets the search fails, and the guard below avoids substr(npos),
  // which would throw.
  const std::size_t split = body.find("<triangle");
  model += body.substr(0, split) + "</vertices>\n<triangles>\n" +
           (split == std::string::npos ? "" : body.substr(split)) +
           "</triangles>\n</mesh>\n</object>\n</resources>\n<build>\n<item objectid=\"1\"/>\n</build>\n</model>\n";
  const std::string types =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
      "content-types\"><Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
      "relationships+xml\"/><Default Extension=\"model\" ContentType=\"application/vnd.ms-package.3dmanufacturing-"
      "3dmodel+xml\"/></Types>\n";
  const std::string rels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
      "2006/relationships\"><Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" Type=\"http://schemas.microsoft."
      "com/3dmanufacturing/2013/01/3dmodel\"/></Relationships>\n";
  // The model's entry name must match the Target in rels, apart from its leading slash.
  return Zip({{"[Content_Types].xml", types}, {"_rels/.rels", rels}, {"3D/3dmodel.model", model}});
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  const bool written = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // The file is closed even after a short write, and a failing close counts as a failure because
  // buffered bytes may reach the disk only then.
  if (out != nullptr && std::fclose(out) != 0) return false;
  return written;
}

// The gltf JSON names its buffer relative to itself, so folders are dropped: "out/t.gltf" gives
// "t.gltf", and a path without a slash stays as it is.
std::string FileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kinds = " obj ply plya off gltf glb 3mf ";
  // The spaces around each kind make the search match whole words, so "pl" is refused although
  // "ply" contains it.
  if (argc != 4 || kinds.find(std::string(" ") + argv[3] + " ") == std::string::npos) {
    std::fprintf(stderr, "usage: write_torus_mesh OUT FACETS obj|ply|plya|off|gltf|glb|3mf\n");
    return 2;
  }
  const std::string path = argv[1], kind = argv[3];
  const std::int64_t facets = std::atoll(argv[2]);
  // At the upper limit, 2^27 facets, the glb is about 2.4 GB, which its 32-bit length fields still
  // hold, and corner numbers fit the signed int of ply.
  if (facets < 0 || facets > (std::int64_t{1} << 27)) {
    std::fprintf(stderr, "write_torus_mesh: FACETS from 0 to 134,217,728\n");
    return 2;
  }
  const Mesh m = TorusMesh(facets);
  bool written = false;
  // OBJ counts points from 1, hence the base; the other formats count from 0.
  if (kind == "obj") written = WriteFile(path, PointsAndFacets(m, "v %.6g %.6g %.6g\n", "f %u %u %u\n", 1));
  if (kind == "off")
    written = WriteFile(path, "OFF\n" + std::to_string(Points(m)) + " " + std::to_string(Facets(m)) + " 0\n" +
                                  PointsAndFacets(m, "%.6g %.6g %.6g\n", "3 %u %u %u\n", 0));
  if (kind == "ply") written = WriteFile(path, BinaryPly(m));
  if (kind == "plya")
    written = WriteFile(path, PlyHeader(m, "ascii") + PointsAndFacets(m, "%.6g %.6g %.6g\n", "3 %u %u %u\n", 0));
  // The buffer goes first, and if that write fails the JSON naming it is not written.
  if (kind == "gltf")
    written = WriteFile(path + ".bin", GltfBuffer(m)) && WriteFile(path, GltfJson(m, FileName(path) + ".bin"));
  if (kind == "glb") written = WriteFile(path, Glb(m));
  if (kind == "3mf") written = WriteFile(path, ThreeMf(m));
  if (!written) {
    std::perror(path.c_str());
    return 1;
  }
  return 0;
}

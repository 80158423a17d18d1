/*
 * Turns a LoadOutcome into the single status line shown to the user. DescribeLoadOutcome picks the
 * sentence by result, and the helpers above it fill in the counts, whose unit and meaning depend
 * on the file kind. The code only formats text: it keeps no state and trusts the reader to have
 * filled the fields that belong to its result.
 */
#include "sources/load_outcome.h"

#include <string_view>

namespace veltra {
namespace {

// Without a slash the whole path is the name; "models/part.stl" gives "part.stl".
std::string FileNamePart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "1 facet", "1,055 facets".
std::string Counted(std::int64_t n, std::string_view unit) {
  std::string text = GroupedNumber(n) + " ";
  text += unit;
  // Zero takes the plural too ("0 facets"). Units must form their plural with a plain "s".
  if (n != 1) text += 's';
  return text;
}

// TOV and the exchange formats count points and triangles; STL counts facets.
bool IsTov(const LoadOutcome& o) { return o.kind == ModelFileKind::Tov || IsExchangeFormat(o.kind); }

// Needs a case for each kind IsExchangeFormat accepts; one without it would be reported as "not
// read as model".
const char* FormatName(ModelFileKind kind) {
  switch (kind) {
    case ModelFileKind::Obj: return "OBJ";
    case ModelFileKind::Ply: return "PLY";
    case ModelFileKind::Off: return "OFF";
    case ModelFileKind::ThreeMf: return "3MF";
    case ModelFileKind::Gltf: return "glTF";
    case ModelFileKind::Glb: return "GLB";
    default: return "model";
  }
}

std::string ModelSize(const LoadOutcome& o, const ModelCounts& counts) {
  if (IsTov(o)) return Counted(counts.points, "point") + " and " + Counted(counts.triangles, "triangle");
  return Counted(counts.triangles, "facet");
}

std::string NotThisKind(const LoadOutcome& o) {
  // Exchange formats are handled before the switch because their explanation comes from
  // outcome.reason, not from a fixed sentence per kind.
  if (IsExchangeFormat(o.kind)) return "not read as " + std::string(FormatName(o.kind)) + ": " + o.reason;
  switch (o.kind) {
    case ModelFileKind::Tov:
      return "not a TOV file (line 1 does not begin with \"zq3DModel\")";
    case ModelFileKind::StlText:
      return "not an STL text file (the first line does not begin with \"solid\")";
    case ModelFileKind::Stl:
      return "not an STL file (its size is not that of a binary STL file, and its text does not "
             "begin with \"solid\")";
    default:
      return "not a model file of its kind";
  }
}

std::string ReadPartly(const LoadOutcome& o);

// What went amiss besides a short file: the reader's own words after the counts' (".stl").
std::string ReadPartlyAndWhy(const LoadOutcome& o) {
  // Here the counts would say nothing useful, so the reason stands alone. For ".stl" that means no
  // stated facets and a complete header; with a cut header the byte count is still worth telling,
  // and the reason is appended after it.
  if (IsExchangeFormat(o.kind) || (o.kind == ModelFileKind::Stl && o.stated.triangles == 0 && !o.headerCut))
    return o.reason;
  std::string text = ReadPartly(o);
  if (!o.reason.empty()) text += "; " + o.reason;
  return text;
}

// The meaning of `held` changes with the branch: bytes for a cut header, lines for TOV, facets for
// text and binary STL. The ".stl" branch does not use it and takes stated.triangles as the number
// of the facet in which the file ends.
std::string ReadPartly(const LoadOutcome& o) {
  // Tested before the kind, since a file cut inside its header has no complete facet count to
  // quote.
  if (o.headerCut)
    return "the file ends inside its header (after " + Counted(o.held, "byte") + " of 84); read " +
           Counted(o.read.triangles, "facet");
  switch (o.kind) {
    case ModelFileKind::Tov:
      return "line 2 says " + ModelSize(o, o.stated) + ", the file holds " + Counted(o.held, "line") +
             " for them; read " + ModelSize(o, o.read);
    case ModelFileKind::StlText:
      return "\"endfacet\" counts " + Counted(o.stated.triangles, "facet") + ", the lines hold " +
             GroupedNumber(o.held) + "; read " + GroupedNumber(o.read.triangles);
    case ModelFileKind::Stl:
      return "the file ends inside facet " + GroupedNumber(o.stated.triangles) + "; read " +
             Counted(o.read.triangles, "facet") + ", the last one in part";
    default:
      return "the header says " + Counted(o.stated.triangles, "facet") + ", the file holds " +
             GroupedNumber(o.held) + "; read " + GroupedNumber(o.read.triangles);
  }
}

std::string TooLarge(const LoadOutcome& o) {
  const std::string available = MebibytesDown(o.bytesAvailable) + " are available";
  // Both counts at zero mean the check failed on the file's own bytes, before any model size was
  // known.
  if (o.stated.points == 0 && o.stated.triangles == 0)
    return "reading the file needs " + MebibytesUp(o.bytesNeeded) + " of memory, " + available;
  // Only a lone facet takes the singular verb: "1 facet needs". TOV and exchange formats always
  // name points and triangles together, so even "1 point and 1 triangle" is followed by "need".
  const bool one = !IsTov(o) && o.stated.triangles == 1;
  return ModelSize(o, o.stated) + (one ? " needs " : " need ") + MebibytesUp(o.bytesNeeded) + " of memory, " +
         available;
}

// Points whose coordinates are no finite numbers, and the triangles they were corners of.
std::string LeftOut(const ModelCounts& left) {
  // The pronoun follows the number of points, while the final verb also depends on the triangles.
  // One point and no triangle ends "it was left out"; one point and one triangle ends "it and the
  // 1 triangle that uses it were left out".
  const bool one = left.points == 1;
  std::string text = one ? std::string("1 point has") : GroupedNumber(left.points) + " points have";
  text += " a coordinate that is not a finite number; ";
  text += one ? "it" : "they";
  if (left.triangles > 0)
    text += " and the " + Counted(left.triangles, "triangle") + (left.triangles == 1 ? " that uses " : " that use ") +
            (one ? "it" : "them");
  text += one && left.triangles == 0 ? " was left out" : " were left out";
  return text;
}

// ReadWhole and ReadPartly: a model was built.
std::string Built(const std::string& name, const LoadOutcome& outcome) {
  const bool partly = outcome.result == LoadResult::ReadPartly;
  const bool left = outcome.leftOut.points > 0;
  // An empty string tells the caller there is nothing to report: the file was read whole and no
  // point was dropped.
  if (!partly && !left) return {};
  std::string text = name + ": ";
  if (partly) text += ReadPartlyAndWhy(outcome);
  if (left) {
    // The separator is needed only when both parts are present, as in "part.stl: ...; 2 points
    // have ...".
    if (partly) text += "; ";
    text += LeftOut(outcome.leftOut);
  }
  return text;
}

}  // namespace

// This test also decides wording: kinds listed here are counted in points and triangles, and their
// own reason replaces the count sentences.
bool IsExchangeFormat(ModelFileKind kind) {
  return kind == ModelFileKind::Obj || kind == ModelFileKind::Ply || kind == ModelFileKind::Off ||
         kind == ModelFileKind::ThreeMf || kind == ModelFileKind::Gltf || kind == ModelFileKind::Glb;
}

std::string DescribeLoadOutcome(const std::string& path, const LoadOutcome& outcome) {
  const std::string name = FileNamePart(path);
  switch (outcome.result) {
    case LoadResult::ReadWhole:
      return Built(name, outcome);
    case LoadResult::NotOpened:
      return "Cannot open " + name + ": " + outcome.reason;
    case LoadResult::NotRead:
      return "Cannot read " + name + ": " + outcome.reason;
    case LoadResult::NoReader:
      return name + ": not a model file (.tov, .stl, .stla, .stlb, .obj, .ply, .off, .3mf, .gltf, .glb)";
    case LoadResult::NotThisKind:
      return name + ": " + NotThisKind(outcome);
    case LoadResult::ReadPartly:
      return Built(name, outcome);
    case LoadResult::TooLarge:
      return name + ": " + TooLarge(outcome);
    case LoadResult::Cancelled:
      return name + ": loading cancelled";
    case LoadResult::OutOfMemory:
      return name + ": the memory ran out while it was read";
    case LoadResult::NoTriangles:
      // A reader may leave the reason empty, in which case the plain "no triangles" keeps the line
      // from ending after the colon.
      return name + ": " + (outcome.reason.empty() ? std::string("no triangles") : outcome.reason);
  }
  // Each enumerator returns above, so this is reached only by a value outside the enumeration.
  return {};
}

}  // namespace veltra

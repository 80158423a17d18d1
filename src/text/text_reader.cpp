#include "text/text_reader.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "text/utf16_text.h"

namespace veltra {

namespace {

constexpr std::size_t kChunkSize = std::size_t{1} << 20;
constexpr char kEndOfText = 26;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsUtf16(TextForm form) { return form == TextForm::Utf16Little || form == TextForm::Utf16Big; }

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Where the next c lies in [from, end of chunk), or that end. Remembered per byte value so
// that a byte absent from the chunk (CR in a file of LF lines, say) is searched for once per
// chunk rather than once per line; always searching to the chunk's end keeps the remembered
// place true.
struct NextByte {
  const char* at = nullptr;

  const char* Find(char c, const char* from, const char* end) {
    if (at == nullptr || at < from) {
      const void* hit = std::memchr(from, c, static_cast<std::size_t>(end - from));
      at = hit ? static_cast<const char*>(hit) : end;
    }
    return at;
  }
};

}  // namespace

struct TextReader::State {
  std::unique_ptr<std::FILE, FileCloser> file;
  std::unique_ptr<char[]> chunk;  // file mode: the current chunk of the file
  std::string text;               // memory mode: the whole text; UTF-16 files: a chunk's UTF-8
  std::size_t carried = 0;        // UTF-16 files: bytes at the chunk's start left from the last
  const char* pos = nullptr;
  const char* end = nullptr;
  bool open = false;
  bool ended = false;  // no more bytes will come: end of file, read error or Ctrl-Z
  TextForm form = TextForm::Plain;
  bool decoding = false;  // the file is UTF-16, read as UTF-8
  NextByte cr, lf, eot;

  void Reset(const char* begin, const char* stop) {
    pos = begin;
    end = stop;
    cr = lf = eot = NextByte{};
  }

  // Makes at least one byte available unless the text has ended; false when it has.
  bool Fill() {
    if (pos < end) return true;
    if (ended) return false;
    if (!file) {
      ended = true;
      return false;
    }
    const std::size_t got = decoding ? FillDecoded() : FillPlain();
    if (got == 0) {
      ended = true;
      file.reset();  // a file read to its end is of no further use
      return false;
    }
    return true;
  }

  std::size_t FillPlain() {
    const std::size_t got = std::fread(chunk.get(), 1, kChunkSize, file.get());
    Reset(chunk.get(), chunk.get() + got);
    return got;
  }

  // The next chunk of a UTF-16 file as UTF-8; 0 at its end. A unit or pair cut at the chunk's
  // end is carried to the front of the next one.
  std::size_t FillDecoded() {
    text.clear();
    while (text.empty()) {
      const std::size_t got = std::fread(chunk.get() + carried, 1, kChunkSize - carried, file.get());
      const bool final = got == 0;
      const std::string_view bytes(chunk.get(), carried + got);
      const std::size_t used = AppendUtf16AsUtf8(bytes, form == TextForm::Utf16Big, final, text);
      carried = bytes.size() - used;
      std::memmove(chunk.get(), chunk.get() + used, carried);
      if (final) break;
    }
    Reset(text.data(), text.data() + text.size());
    return text.size();
  }

  // Looks at the text's first bytes; with TextMarks::Read, steps over a UTF-8 mark or turns
  // to reading UTF-16.
  void ReadMark(TextMarks marks) {
    if (!Fill()) return;
    form = FormOfText(std::string_view(pos, static_cast<std::size_t>(end - pos)));
    if (marks != TextMarks::Read) return;
    if (form == TextForm::Utf8Marked) pos += kUtf8Mark.size();
    if (!IsUtf16(form)) return;
    pos += 2;
    if (!file) {  // memory mode: the whole text at once
      std::string decoded;
      AppendUtf16AsUtf8(std::string_view(pos, static_cast<std::size_t>(end - pos)), form == TextForm::Utf16Big, true, decoded);
      text = std::move(decoded);
      Reset(text.data(), text.data() + text.size());
      return;
    }
    carried = static_cast<std::size_t>(end - pos);
    std::memmove(chunk.get(), pos, carried);
    decoding = true;
    Reset(nullptr, nullptr);
  }

  // The first line-end or Ctrl-Z byte in the current chunk, or end.
  const char* NextStop() {
    const char* stop = cr.Find('\r', pos, end);
    const char* l = lf.Find('\n', pos, end);
    if (l < stop) stop = l;
    const char* z = eot.Find(kEndOfText, pos, end);
    return z < stop ? z : stop;
  }

  // The next line into *line, or past it when line is null.
  void ReadLine(std::string* line) {
    if (line != nullptr) line->clear();
    while (Fill()) {
      const char* stop = NextStop();
      if (line != nullptr) line->append(pos, stop);
      pos = stop;
      if (stop == end) continue;  // the line goes on in the next chunk
      const char c = *stop;
      if (c == kEndOfText) {
        EndHere();
        return;
      }
      ++pos;
      if (c == '\r' && Fill() && *pos == '\n') ++pos;
      return;
    }
  }

  void EndHere() {
    ended = true;
    file.reset();
    Reset(nullptr, nullptr);
  }

  bool AtEnd() {
    if (!Fill()) return true;
    if (*pos == kEndOfText) {
      EndHere();
      return true;
    }
    return false;
  }
};

TextForm FormOfText(std::string_view start) {
  if (start.starts_with(kUtf8Mark)) return TextForm::Utf8Marked;
  if (start.starts_with("\xFF\xFE")) return TextForm::Utf16Little;
  if (start.starts_with("\xFE\xFF")) return TextForm::Utf16Big;
  return TextForm::Plain;
}

TextReader::TextReader() : state_(std::make_unique<State>()) {}

TextReader::TextReader(const std::string& path, TextMarks marks) : TextReader() {
  std::error_code ec;
  // fopen succeeds on a folder here, and a device such as /dev/zero would feed one endless
  // line; only a regular file holds a text.
  if (!std::filesystem::is_regular_file(path, ec)) {
    state_->ended = true;
    return;
  }
  state_->file.reset(std::fopen(path.c_str(), "rb"));
  if (!state_->file) {
    state_->ended = true;
    return;
  }
  // Reads go straight into our own chunk; a stdio buffer would only add a copy.
  std::setvbuf(state_->file.get(), nullptr, _IONBF, 0);
  state_->open = true;
  state_->chunk = std::make_unique_for_overwrite<char[]>(kChunkSize);
  state_->ReadMark(marks);
}

TextReader TextReader::FromText(std::string text, TextMarks marks) {
  TextReader reader;
  State& s = *reader.state_;
  s.text = std::move(text);
  s.Reset(s.text.data(), s.text.data() + s.text.size());
  s.open = true;
  s.ended = true;  // nothing beyond the text itself will come
  s.ReadMark(marks);
  return reader;
}

TextReader::TextReader(TextReader&&) noexcept = default;
TextReader& TextReader::operator=(TextReader&&) noexcept = default;
TextReader::~TextReader() = default;

bool TextReader::IsOpen() const { return state_ && state_->open; }

TextForm TextReader::Form() const { return state_ ? state_->form : TextForm::Plain; }

std::string ReadTextLine(TextReader& reader) {
  std::string line;
  ReadTextLine(reader, line);
  return line;
}

void ReadTextLine(TextReader& reader, std::string& line) {
  if (!reader.state_) {
    line.clear();
    return;
  }
  reader.state_->ReadLine(&line);
}

void SkipTextLine(TextReader& reader) {
  if (reader.state_) reader.state_->ReadLine(nullptr);
}

bool AtEndOfText(TextReader& reader) { return !reader.state_ || reader.state_->AtEnd(); }

}  // namespace veltra

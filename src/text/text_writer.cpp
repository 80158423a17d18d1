#include "text/text_writer.h"

namespace veltra {

void AppendTextLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

}  // namespace veltra

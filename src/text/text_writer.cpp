/*
 * Adds line ends to text and guards leading bytes that FormOfText would take for a mark.
 */
#include "text/text_writer.h"

#include "text/text_reader.h"

namespace veltra {

void AppendTextLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

void KeepLeadingBytes(std::string& text) {
  if (FormOfText(text) != TextForm::Plain) text.insert(0, "\xEF\xBB\xBF");
}

}  // namespace veltra

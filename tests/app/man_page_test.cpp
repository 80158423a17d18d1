// The manual page names what --help names: the same forms of the command in its SYNOPSIS, the
// same options with the same arguments in its OPTIONS, in the same order, and the same model
// file types.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/application/command_line.h"

namespace veltra {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The roff text as it reads: no font changes, a plain minus.
std::string Plain(std::string line) {
  for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP"})
    for (std::size_t at; (at = line.find(font)) != std::string::npos;) line.erase(at, 3);
  for (std::size_t at; (at = line.find("\\-")) != std::string::npos;) line.erase(at, 1);
  return line;
}

struct Names {
  std::vector<std::string> forms;    // "veltra --info [--set Key=Value]... [FILE]"
  std::vector<std::string> options;  // "--render OUT.png"
};

Names OfHelp(const std::string& usage) {
  Names names;
  for (const std::string& line : Lines(usage)) {
    if (line.rfind("Usage: ", 0) == 0) names.forms.push_back(Trimmed(line.substr(7)));
    else if (line.rfind("       veltra", 0) == 0) names.forms.push_back(Trimmed(line));
    else if (line.size() > 2 && line.rfind("  ", 0) == 0 && line[2] != ' ')
      names.options.push_back(line.substr(2, line.find("  ", 2) - 2));
  }
  return names;
}

Names OfManPage(const std::string& page) {
  Names names;
  std::string section;
  bool noFill = false, tag = false;
  for (const std::string& line : Lines(page)) {
    if (line.rfind(".SH ", 0) == 0) {
      section = line.substr(4);
    } else if (section == "SYNOPSIS" && (line == ".nf" || line == ".fi")) {
      noFill = line == ".nf";
    } else if (section == "SYNOPSIS" && noFill) {
      names.forms.push_back(Plain(line));
    } else if (section == "OPTIONS" && line == ".TP") {
      tag = true;
    } else if (tag) {
      names.options.push_back(Plain(line));
      tag = false;
    }
  }
  return names;
}

std::string ManPageSource() {
  std::ifstream in(VELTRA_MAN_PAGE);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ManPage, NamesTheFormsAndOptionsOfHelp) {
  const std::string page = ManPageSource();
  ASSERT_FALSE(page.empty()) << "cannot read " << VELTRA_MAN_PAGE;
  const Names help = OfHelp(UsageText());
  ASSERT_GE(help.forms.size(), 4u);  // the reading of --help itself works
  ASSERT_GE(help.options.size(), 6u);
  const Names man = OfManPage(page);
  EXPECT_EQ(man.forms, help.forms);
  EXPECT_EQ(man.options, help.options);
}

// Every model file type --help names, as "(.tov, .stl, ...)", is named in the page.
TEST(ManPage, NamesEveryModelFileTypeOfHelp) {
  const std::string page = ManPageSource();
  std::string usage = UsageText();
  for (std::size_t at; (at = usage.find('\n')) != std::string::npos;) usage[at] = ' ';
  const std::size_t open = usage.find("(.");
  ASSERT_NE(open, std::string::npos) << "--help names no file types";
  std::istringstream types(usage.substr(open + 1, usage.find(')', open) - open - 1));
  int named = 0;
  for (std::string type; std::getline(types, type, ',');) {
    type = Trimmed(type);
    EXPECT_NE(page.find("\\fI" + type + "\\fR"), std::string::npos) << type;
    ++named;
  }
  EXPECT_GE(named, 4);
}

}  // namespace
}  // namespace veltra

#pragma once
// Whether the window can open at all: Qt aborts the program when its platform finds no
// display, so main asks first and says what to do instead.
#include <string>

namespace veltra {

// Empty when a display is there (or another Qt platform was asked for); otherwise the one
// line to print before exiting.
std::string MissingDisplayMessage();

}  // namespace veltra

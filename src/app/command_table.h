#pragma once
namespace veltra {

// The tooltip of a toolbar command, or nullptr when the identifier has none.
const char* CommandTooltip(int id);

}  // namespace veltra

#pragma once
#include <cstddef>

class wxTextCtrl;

// Limits what the user types or pastes into a text field to a number of characters,
// while text the program sets may be longer and shows in full (a toolkit maximum would
// cut it).
namespace NameLengthLimit {

// Characters that may still be typed over a selection of `selected` characters in a
// field holding `length`.
std::size_t roomForTyping(std::size_t length, std::size_t selected, std::size_t limit);

// Filters the field's typed characters and pastes.
void install(wxTextCtrl* field, std::size_t limit);

} // namespace NameLengthLimit

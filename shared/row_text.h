#pragma once

#include <string>
#include <string_view>

// Rows of text put together field by field, as the tables, the printouts
// and the text plot lay them out.
namespace plot {

// Writes text into the row from the 1-based column on, over what stands
// there (a later field overwrites what an earlier one ran into). What would
// run past the row's end is cut; a column past the end writes nothing.
void PlaceText(std::string* row, int column, std::string_view text);

// The text with blanks after it up to width characters; a longer text
// stays whole.
std::string PaddedTo(std::string text, int width);

}  // namespace plot

#pragma once
// The characters the game can show: every code point inside the string
// literals of its source files (comments and character literals left out),
// so that a caption added to the code is baked without a list to keep.

#include <cstdint>
#include <set>
#include <string_view>

namespace baker {

// Adds the code points of the string literals in one C++ source text. Escapes
// count as what they stand for only when printable ASCII is meant ("\"", "\\");
// bytes that are not UTF-8 are skipped.
void AddLiteralCodepoints(std::string_view source, std::set<std::uint32_t>& out);

}  // namespace baker

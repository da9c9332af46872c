#pragma once
// Floating-point numbers to and from text, independent of the locale: the
// standard library's to_chars / from_chars where it has them for floating
// point, and the C library's conversions where it does not (the browser
// build's library, whose locale is always "C").

#include <charconv>
#include <string>

namespace core {

// Like std::from_chars for float and double: no leading space or '+', no hex.
std::from_chars_result ParseFloating(const char* first, const char* last, float& value);
std::from_chars_result ParseFloating(const char* first, const char* last, double& value);

// The shortest text that reads back as the same float, as to_chars writes it.
std::string ShortestText(float value);

// The C-library forms, built everywhere so that tests hold them to the standard ones.
namespace c_library {
std::from_chars_result ParseFloating(const char* first, const char* last, float& value);
std::from_chars_result ParseFloating(const char* first, const char* last, double& value);
std::string ShortestText(float value);
}  // namespace c_library

}  // namespace core

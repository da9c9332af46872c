/*
 * Converts floating-point numbers to and from text. The c_library forms are built always; the
 * public functions use std::from_chars and std::to_chars when the feature macro reports them, and
 * forward to the c_library forms otherwise. Parse reports as from_chars does: a pointer past the
 * text used and an error code, with value left untouched on failure.
 */
#include "platform/core/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace core {

namespace c_library {

namespace {

// What from_chars refuses but strtod takes: leading space, '+'.
bool RefusedStart(const char* first, const char* last) {
  if (first == last || *first == '+') return true;
  const char* p = first + (*first == '-' ? 1 : 0);
  return p == last || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v' || *p == '+';
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
  if (RefusedStart(first, last)) return {first, std::errc::invalid_argument};
  // from_chars reads "0x10" as 0 followed by other text; strtod would read hex.
  const char* digits = first + (*first == '-' ? 1 : 0);
  // With the range cut after the zero, "0x10" yields 0 and the returned pointer rests on the 'x'.
  if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) last = digits + 1;
  const std::string text(first, last);  // strtod needs a terminated copy
  char* stop = nullptr;
  // strtod sets errno but never clears it, so an old ERANGE would pass for this call's.
  errno = 0;
  const T parsed = [&] {
    // strtof rounds once to float; going through a double could round twice.
    if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text.c_str(), &stop);
    else return std::strtod(text.c_str(), &stop);
  }();
  const auto used = stop - text.c_str();
  if (used == 0) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) return {first + used, std::errc::result_out_of_range};
  value = parsed;
  return {first + used, std::errc()};
}

}  // namespace

std::from_chars_result ParseFloating(const char* first, const char* last, float& value) { return Parse(first, last, value); }
std::from_chars_result ParseFloating(const char* first, const char* last, double& value) { return Parse(first, last, value); }

std::string ShortestText(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The fewest significant digits that read back as the same float, then
  // fixed or scientific notation, whichever is shorter (fixed on a tie).
  char scientific[48];
  int digits = 1;
  // Nine significant digits identify any float, so the loop ends there at the latest; 0.1f already
  // stops at one, since "1e-01" reads back the same.
  for (;; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    if (digits == 9 || std::strtof(scientific, nullptr) == value) break;
  }
  const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
  char fixed[64];
  // Decimals that keep the same significant digits: 1.5 has 2 digits and exponent 0, so 1 decimal;
  // 0.001 has 1 digit and exponent -3, so 3. For 100000 it is 0, and "1e+05" wins by one
  // character.
  const int decimals = exponent >= digits - 1 ? 0 : digits - 1 - exponent;
  std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
  return std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific;
}

}  // namespace c_library

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::from_chars_result ParseFloating(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result ParseFloating(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
std::string ShortestText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminator, so the end comes from result.ptr.
  return std::string(buffer, result.ptr);
}

#else

std::from_chars_result ParseFloating(const char* first, const char* last, float& value) {
  return c_library::ParseFloating(first, last, value);
}
std::from_chars_result ParseFloating(const char* first, const char* last, double& value) {
  return c_library::ParseFloating(first, last, value);
}
std::string ShortestText(float value) { return c_library::ShortestText(value); }

#endif

}  // namespace core

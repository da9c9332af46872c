// The C-library number conversions stand in for to_chars / from_chars where the
// standard library lacks the floating-point ones (the browser build): they must
// give the same text and the same values as the standard ones do here.

#include "platform/core/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// to_chars writes no terminating zero, so the string is cut at the returned end pointer.
std::string StandardText(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The table holds the edges that random bits rarely hit: signed zeros, the limits of the range,
// infinities, and values around the switch between plain and exponent notation.
TEST(NumberText, ShortestTextMatchesToChars) {
  const float table[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.5f, 12.5f, 1.0f / 3.0f, 100.0f, 1e5f, 123456.0f,
                         1234567.0f, 1e7f, 1e10f, 3.0e-5f, 1e-3f, 0.016666668f, 59.99f,
                         std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
  for (float value : table) EXPECT_EQ(core::c_library::ShortestText(value), StandardText(value)) << value;
  // Any bit pattern of a finite float.
  std::mt19937 random(20261224);
  // The generator has a fixed seed, so every run tries the same 20000 patterns and a failure can
  // be repeated.
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t bits = random();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    // Infinities are in the table above; NaN patterns are not compared as text at all.
    if (!std::isfinite(value)) continue;
    // Stops at the first mismatch instead of reporting thousands, and prints the bits so that the
    // exact float can be rebuilt.
    ASSERT_EQ(core::c_library::ShortestText(value), StandardText(value)) << "bits " << bits;
  }
}

TEST(NumberText, ParseFloatingMatchesFromChars) {
  const char* table[] = {"0", "1", "-1", "2.5", "0.016666668", ".5", "5.", "1e3", "1E-3", "inf", "-inf",
                         "nan", "12abc", "", "-", "+1", " 1", "0x10", "-0x1p3", "1e99", "1e400", "abc", "1.5e"};
  for (const char* text : table) {
    const char* end = text + std::strlen(text);
    // On failure from_chars leaves its output alone; both start from the same value, and the
    // results are compared only after a success.
    double standard = -7, ours = -7;
    const auto s = std::from_chars(text, end, standard);
    const auto o = core::c_library::ParseFloating(text, end, ours);
    EXPECT_EQ(o.ec, s.ec) << '"' << text << '"';
    // The end position must agree as well as the error: "12abc" stops after 2 characters and
    // "0x10" after 1, while "+1" and " 1" consume nothing.
    EXPECT_EQ(o.ptr - text, s.ptr - text) << '"' << text << '"';
    // NaN is unequal to itself, so for it only the error code and the end position are checked.
    if (s.ec == std::errc() && !std::isnan(standard)) {
      EXPECT_EQ(ours, standard) << '"' << text << '"';
    }
    // Parsed again as float because the range differs: 1e99 fits a double but is out of range for
    // a float, and 1e400 is out of range for both.
    float standardFloat = -7, ourFloat = -7;
    const auto sf = std::from_chars(text, end, standardFloat);
    const auto of = core::c_library::ParseFloating(text, end, ourFloat);
    EXPECT_EQ(of.ec, sf.ec) << '"' << text << "\" as float";
    if (sf.ec == std::errc() && !std::isnan(standardFloat)) {
      EXPECT_EQ(ourFloat, standardFloat) << '"' << text << '"';
    }
  }
}

}  // namespace

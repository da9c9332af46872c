// Play times as every screen writes them, including stored values no finish
// produces: damaged ones must not wrap round to a short time.

#include <gtest/gtest.h>

#include <limits>

#include "progress/time_text.h"

namespace {

TEST(TimeText, WholeMinutesAndSecondsAndNothingOddFromOddValues) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {
      {65.4f, "01:05"},
      {3725.0f, "62:05"},
      {59.9996f, "01:00"},  // rounded to the millisecond first
      {-3.0f, "00:00"},
      {std::numeric_limits<float>::quiet_NaN(), "00:00"},
      {1e30f, "16666666666:40"},
      {std::numeric_limits<float>::infinity(), "16666666666:40"},
  };
  for (const auto& c : cases) EXPECT_EQ(tessera::FormatMinutesSeconds(c.seconds), c.text) << c.seconds;
}

}  // namespace

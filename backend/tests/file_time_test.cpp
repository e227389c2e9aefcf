/*
 * Checks by tables how a file_time is turned into milliseconds and nanosecond text, and how
 * Windows ticks are turned into a file_time. Throughout, the nanoseconds are a count from 0 to
 * 999999999 that is added to the seconds, also before 1970.
 */
#include "platform/file_time.hpp"

#include <gtest/gtest.h>

namespace quillix {
namespace {

struct time_case {
  file_time time;
  std::int64_t milliseconds;
  const char* nanoseconds;
};

TEST(file_time, reads_as_milliseconds_rounded_down_and_as_every_nanosecond) {
  // For {-2, 1} the time is -1999.999999 milliseconds. Rounding down gives -2000, where cutting
  // off the fraction would give -1999.
  const time_case cases[] = {
      {{1767500000, 123456789}, 1767500000123, "1767500000123456789"},
      {{1767500000, 7}, 1767500000000, "1767500000000000007"},
      {{1767500000, 999999999}, 1767500000999, "1767500000999999999"},
      {{5, 0}, 5000, "5000000000"},
      // Within the first second the count has no leading zeros.
      {{0, 0}, 0, "0"},
      {{0, 5}, 0, "5"},
      {{0, 999999999}, 999, "999999999"},
      // Before 1970 the nanoseconds still count forward from the second before.
      {{-1, 0}, -1000, "-1000000000"},
      {{-1, 500000000}, -500, "-500000000"},
      {{-1, 999999999}, -1, "-1"},
      {{-2, 1}, -2000, "-1999999999"},
      {{-11644473600, 0}, -11644473600000, "-11644473600000000000"},
  };
  for (const auto& [time, milliseconds, nanoseconds] : cases) {
    EXPECT_EQ(milliseconds_since_epoch(time), milliseconds) << nanoseconds;
    EXPECT_EQ(nanoseconds_since_epoch_text(time), nanoseconds);
  }
}

TEST(file_time, reads_windows_ticks_as_seconds_and_nanoseconds_since_1970) {
  // Windows counts steps of 100 nanoseconds from 1601; 1970 lies 11644473600 seconds later, at ten
  // million ticks a second.
  constexpr std::int64_t ticks_of_1970 = 116444736000000000;
  // One tick before 1970 is second -1 plus 999999900 nanoseconds. Plain division would give second
  // 0 and a negative rest.
  const std::pair<std::int64_t, file_time> cases[] = {
      {ticks_of_1970, {0, 0}},
      {ticks_of_1970 + 1, {0, 100}},
      {ticks_of_1970 + 17675000001234567, {1767500000, 123456700}},
      {ticks_of_1970 + 9999999, {0, 999999900}},
      {ticks_of_1970 - 1, {-1, 999999900}},
      {ticks_of_1970 - 10000000, {-1, 0}},
      {0, {-11644473600, 0}},
  };
  for (const auto& [ticks, time] : cases) {
    const file_time read = file_time_of_windows_ticks(ticks);
    EXPECT_EQ(read.seconds, time.seconds) << ticks;
    EXPECT_EQ(read.nanoseconds, time.nanoseconds) << ticks;
  }
}

} // namespace
} // namespace quillix

#pragma once

// Pure and header-only: the window shells' portable half reads file times too, and links no
// platform code.

#include <cstdint>
#include <string>

namespace quillix {

// A moment as a file system keeps it: whole seconds since the epoch (negative before 1970) and
// the nanoseconds after them, 0 to 999,999,999.
struct file_time {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
};

// The milliseconds since the epoch, rounded down: a number that the page holds exactly.
inline std::int64_t milliseconds_since_epoch(const file_time& time) {
  return time.seconds * 1000 + time.nanoseconds / 1000000;
}

// The nanoseconds since the epoch as decimal digits, with a minus sign before 1970: a count too
// long for a number of the page.
inline std::string nanoseconds_since_epoch_text(const file_time& time) {
  constexpr std::int64_t second = 1000000000;
  // The count's magnitude as whole seconds and the nanoseconds after them; before 1970 the
  // fraction counts back from the next whole second.
  const bool before = time.seconds < 0;
  auto whole = static_cast<std::uint64_t>(before ? -(time.seconds + 1) : time.seconds);
  std::int64_t fraction = before ? second - time.nanoseconds : time.nanoseconds;
  if (fraction == second) {
    ++whole;
    fraction = 0;
  }
  const std::string sign = before ? "-" : "";
  if (whole == 0) {
    return sign + std::to_string(fraction);
  }
  // The fraction as nine digits.
  return sign + std::to_string(whole) + std::to_string(second + fraction).substr(1);
}

// The time that Windows gives as `ticks`, 100-nanosecond steps since 1601.
inline file_time file_time_of_windows_ticks(std::int64_t ticks) {
  constexpr std::int64_t ticks_of_1970 = 116444736000000000;
  constexpr std::int64_t ticks_per_second = 10000000;
  const std::int64_t since_1970 = ticks - ticks_of_1970;
  std::int64_t seconds = since_1970 / ticks_per_second;
  std::int64_t rest = since_1970 % ticks_per_second;
  // Division rounds toward zero; a time before 1970 belongs to the second before.
  if (rest < 0) {
    rest += ticks_per_second;
    --seconds;
  }
  return {seconds, rest * 100};
}

} // namespace quillix

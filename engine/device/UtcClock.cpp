/*
 * Provides a clock driven by a seconds counter, and converts between time points and UTC text. The
 * stepped clock stores a pair, a time and the counter reading that belongs to it, and derives Now
 * from the difference. Parsing rejects times outside the supported years, while formatting clamps
 * them.
 */
#include "engine/device/UtcClock.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace pc {

using namespace std::chrono;

namespace {

// To the nearest microsecond: a counter summed from frame times (0.02 + 0.02 + ...) is a
// hair off the true sum, and a floor would show 10:00:00.999 for 10:00:01.
system_clock::duration FromSeconds(double s) {
  return round<microseconds>(duration<double>(s));
}

// Reads exactly `n` digits at `at`.
bool Digits(std::string_view text, std::size_t at, std::size_t n, int& out) {
  // On failure out may hold a partial number, so callers must not use it.
  if (at + n > text.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

UtcClock::TimePoint First() {
  return sys_days{year{kFirstClockYear} / January / 1};
}
UtcClock::TimePoint Last() {
  // One second before 2200-01-01 is 2199-12-31T23:59:59; FormatUtcTime adds the last 999
  // milliseconds itself.
  return sys_days{year{kLastClockYear + 1} / January / 1} - seconds{1};
}

}  // namespace

// Members are initialized in declaration order: seconds_ must stay declared before anchorSeconds_,
// whose initial value comes from calling it.
SteppedUtcClock::SteppedUtcClock(TimePoint start, std::function<double()> seconds)
    : seconds_(std::move(seconds)), anchor_(start), anchorSeconds_(seconds_()) {}

void SteppedUtcClock::Set(TimePoint t) {
  // Both halves change together; with the old counter reading, time already run would be added to
  // t again.
  anchor_ = t;
  anchorSeconds_ = seconds_();
}

UtcClock::TimePoint SteppedUtcClock::Now() const {
  // With the anchor at 10:00:00, a stored reading of 5 and a counter of 7.5, this gives
  // 10:00:02.5.
  return anchor_ + FromSeconds(seconds_() - anchorSeconds_);
}

std::optional<UtcClock::TimePoint> ParseUtcTime(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS[.f{1,9}]Z
  int y, mo, d, h, mi, s;
  // The size test precedes the direct indexing. Twenty characters is the form without a fraction,
  // so text[19] exists below.
  if (!Digits(text, 0, 4, y) || text.size() < 20 || text[4] != '-' || !Digits(text, 5, 2, mo) ||
      text[7] != '-' || !Digits(text, 8, 2, d) || text[10] != 'T' || !Digits(text, 11, 2, h) ||
      text[13] != ':' || !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, s))
    return std::nullopt;
  std::size_t at = 19;
  int64_t nanos = 0;
  if (text[at] == '.') {
    const std::size_t begin = ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    const std::size_t n = at - begin;
    if (n == 0 || n > 9) return std::nullopt;
    // Pads on the right to nine digits: ".5" becomes 500000000 nanoseconds.
    for (std::size_t i = 0; i < 9; ++i) nanos = nanos * 10 + (i < n ? text[begin + i] - '0' : 0);
  }
  // Exactly one character, the Z, may remain; the size comparison comes first and guards text[at].
  if (at + 1 != text.size() || text[at] != 'Z') return std::nullopt;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                            day{static_cast<unsigned>(d)}};
  if (!date.ok() || y < kFirstClockYear || y > kLastClockYear || h > 23 || mi > 59 || s > 59)
    return std::nullopt;
  return sys_days{date} + hours{h} + minutes{mi} + seconds{s} +
         duration_cast<system_clock::duration>(nanoseconds{nanos});
}

std::string FormatUtcTime(UtcClock::TimePoint t) {
  t = std::clamp(t, First(), Last() + milliseconds{999});
  // floor, unlike truncation, keeps the time of day non-negative before 1970: one second before
  // the epoch is 1969-12-31 at 23:59:59.
  const sys_days day = floor<days>(t);
  const year_month_day date{day};
  const auto inDay = floor<milliseconds>(t - day);
  const hh_mm_ss<milliseconds> clock{inDay};
  std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", int(date.year()),
                                unsigned(date.month()), unsigned(date.day()), clock.hours().count(),
                                clock.minutes().count(), clock.seconds().count());
  if (clock.subseconds().count() != 0) out += fmt::format(".{:03}", clock.subseconds().count());
  return out + "Z";
}

}  // namespace pc

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>
#if defined(_WIN32)
#include <windows.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <thread>

#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "runtime/CommonFunctions.h"

using platform::FormatDateTime;
using platform::StrToDateTime;

TEST(DateTime, TextsParseAndFormatBackUnchanged) {
  for (const char16_t* text : {u"1900-01-01 00:00:00.000", u"2020-08-17 13:41:01.001",
                               u"2020-02-29 23:59:59.999", u"1899-12-30 00:00:00.000",
                               u"2019-08-07 08:00:01.789", u"9999-12-31 23:59:59.999"}) {
    EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", StrToDateTime(text)), text);
  }
}

TEST(DateTime, DayCountFromTheEpoch) {
  EXPECT_DOUBLE_EQ(StrToDateTime(u"1899-12-30 00:00:00.000"), 0.0);
  EXPECT_DOUBLE_EQ(GetNullDateTime(), 2.0);
  EXPECT_DOUBLE_EQ(StrToDateTime(u"1900-01-01 12:00:00.000"), 2.5);
}

// The null date is its text read under the formats of the moment, also when
// they change after it was last read.
TEST(DateTime, NullDateFollowsTheFormats) {
  platform::FormatSettings& formats = platform::ProcessFormats();
  const platform::FormatSettings saved = formats;
  EXPECT_DOUBLE_EQ(GetNullDateTime(), 2.0);
  formats.DateSeparator = u'/';
  EXPECT_THROW(GetNullDateTime(), platform::EConvertError);
  formats = saved;
  formats.TimeSeparator = u'.';
  EXPECT_THROW(GetNullDateTime(), platform::EConvertError);
  formats = saved;
  formats.ShortDateFormat = u"dd-mm-yyyy";
  EXPECT_THROW(GetNullDateTime(), platform::EConvertError);
  formats.ShortDateFormat = u"yyyy-dd-mm";
  EXPECT_DOUBLE_EQ(GetNullDateTime(), 2.0);
  formats = saved;
  EXPECT_DOUBLE_EQ(GetNullDateTime(), 2.0);
}

TEST(DateTime, FormsInUse) {
  const TDateTime t = StrToDateTime(u"2020-10-13 09:05:07.123");
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn:ss-zzz", t), u"2020-10-13 09:05:07-123");
  EXPECT_EQ(FormatDateTime(u"yyyymmdd", t), u"20201013");
  EXPECT_EQ(FormatDateTime(u"yyyymmdd_hhnnss_zzz", t), u"20201013_090507_123");
  EXPECT_EQ(FormatDateTime(u"yyyy-MM-dd", t), u"2020-10-13");
}

TEST(DateTime, WhatFollowsMinutesWithoutSecondsIsNotRead) {
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", StrToDateTime(u"2020-08-18 09:10.001")),
            u"2020-08-18 09:10:00.000");
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", StrToDateTime(u"2020-08-18")),
            u"2020-08-18 00:00:00.000");
}

TEST(DateTime, InvalidTextsFail) {
  for (const char16_t* text : {u"", u"2020-13-01 00:00:00.000", u"2020-02-30 00:00:00.000",
                               u"2020-01-01 24:00:00.000", u"2020/01/01", u"2020-01-01 10:00:00.000x",
                               u"abc"}) {
    EXPECT_THROW(StrToDateTime(text), platform::EConvertError) << platform::TextToUtf8(text);
  }
}

TEST(DateTime, SecondsBetweenDropsTheFraction) {
  const TDateTime a = StrToDateTime(u"2020-01-01 00:00:00.000");
  const TDateTime b = StrToDateTime(u"2020-01-01 00:01:01.999");
  EXPECT_EQ(SecondsBetweenTimes(a, b), 61);
  EXPECT_EQ(SecondsBetweenTimes(b, a), 61);
}

namespace {

#if defined(_WIN32)
// Windows keeps the time zone for the whole system: a process cannot change
// it.  How far ahead of UTC the system's local time is now.
int64_t SystemAheadOfUtcMs() {
  TIME_ZONE_INFORMATION zone{};
  const DWORD kind = GetTimeZoneInformation(&zone);
  LONG bias = zone.Bias;
  if (kind == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  if (kind == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  return -int64_t{bias} * 60 * 1000;
}
#else
// While it lives, the process's local time zone is the one given, whatever
// the machine's.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    const char* old = getenv("TZ");
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (hadOld_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  bool hadOld_ = false;
  std::string old_;
};

#endif

// The system clock in milliseconds since 1970-01-01 00:00 UTC.
int64_t UtcMsNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// The milliseconds since 1970-01-01 00:00 that a date-time stands for.
int64_t MsSince1970(TDateTime value) {
  return std::llround((value - StrToDateTime(u"1970-01-01 00:00:00.000")) * 86400000.0);
}

}  // namespace

TEST(DateTime, NowIsLocalTimeToTheMillisecond) {
  // Five and a half hours ahead of UTC, without daylight saving time: a
  // clock that gave UTC, or whole hours off, is caught.
  constexpr int64_t kAheadOfUtcMs = (5 * 60 + 30) * 60 * 1000;
#if defined(_WIN32)
  // The zone cannot be set from here: scripts/test-windows runs Wine in one
  // (TZ=Asia/Kolkata).  Under any other zone the test cannot tell local time
  // from UTC, and says so instead of passing.
  ASSERT_EQ(SystemAheadOfUtcMs(), kAheadOfUtcMs) << "run this test 5:30 ahead of UTC, e.g. TZ=Asia/Kolkata";
#else
  ScopedTimeZone zone("TST-05:30");
#endif
  std::set<int> milliseconds;
  for (int sample = 0; sample < 5; ++sample) {
    const int64_t before = UtcMsNow();
    const TDateTime now = platform::Now();
    const int64_t after = UtcMsNow();
    EXPECT_GE(MsSince1970(now) - kAheadOfUtcMs, before) << "sample " << sample;
    EXPECT_LE(MsSince1970(now) - kAheadOfUtcMs, after) << "sample " << sample;
    milliseconds.insert(platform::DecodeDateTime(now).MilliSecond);
    std::this_thread::sleep_for(std::chrono::milliseconds(7));
  }
  // A whole-second clock gives 0 every time.
  EXPECT_GT(milliseconds.size(), 1u);
}

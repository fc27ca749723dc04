#include <gtest/gtest.h>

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

TEST(DateTime, NowIsLocalTimeToTheMillisecond) {
  const TDateTime before = platform::Now();
  const TDateTime after = platform::Now();
  EXPECT_LE(before, after);
  EXPECT_GT(before, StrToDateTime(u"2020-01-01 00:00:00.000"));
}

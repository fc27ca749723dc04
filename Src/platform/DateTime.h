// TDateTime: the platform's date-time value.
//
// A day count from 1899-12-30 with the time of day as fraction: 0 is
// 1899-12-30 00:00:00.000 and 2.0 is 1900-01-01 00:00:00.000.  Conversions
// between text and date-time use the process-wide formats, which CmdsInit
// fixes; the locale's decimal separator never matters.
#pragma once

#include <cstdint>

#include "platform/Text.h"

using TDateTime = double;

namespace platform {

// The process-wide formats.  Parsing reads the date in the order of the
// letters of ShortDateFormat, split by DateSeparator, then the time split by
// TimeSeparator, with milliseconds after a "." that follows the seconds.
struct FormatSettings {
  Text ShortDateFormat = u"yyyy-mm-dd";
  Text LongDateFormat = u"yyyy-mm-dd";
  Text ShortTimeFormat = u"hh:nn:ss";
  Text LongTimeFormat = u"hh:nn:ss";
  char16_t DateSeparator = u'-';
  char16_t TimeSeparator = u':';
  // Whether the formats follow changes of the system's settings.  The
  // library follows no such notices on any system; the switch is kept so
  // that start-up can turn it off.
  bool UpdateFormatSettings = true;
};

FormatSettings& ProcessFormats();

struct DateTimeParts {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};

// Fails with EConvertError when a part is out of range.
TDateTime EncodeDateTime(const DateTimeParts& parts);

// Rounds to the millisecond.
DateTimeParts DecodeDateTime(TDateTime value);

// The current local date and time, to the millisecond.
TDateTime Now();

// Formats with the letters yyyy, mm (minutes right after hh), dd, hh, nn, ss
// and zzz, case-insensitively; every other character stands for itself.
Text FormatDateTime(std::u16string_view format, TDateTime value);

// Reads a date-time text under ProcessFormats(); EConvertError on failure
// (message: '<text>' is not a valid date and time).
TDateTime StrToDateTime(const Text& text);

}  // namespace platform

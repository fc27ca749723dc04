/*
 * Small helpers used across the library: ids, times and tick counts, list lookup, names for
 * printer codes and byte storage. They stand alone apart from the three code-to-text functions,
 * which share Lookup and its tables. The only state kept between calls is the per-thread memo of
 * the null date.
 */
#include "runtime/CommonFunctions.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/Clock.h"
#include "platform/Guid.h"

Text NewJobId() { return platform::NewGuidText(); }

Text BoolToText(bool value) { return value ? u"true" : u"false"; }

TDateTime GetNow() { return platform::Now(); }

TDateTime GetNullDateTime() {
  // Every capability record starts at the null date, some two thousand of
  // them at each build, so each thread reads the text once for the formats
  // that read it: the date's order and the two separators.  Nothing of the
  // memo needs freeing, so it keeps no thread or library from ending.
  struct Memo {
    // False in the zeroed memo, so the first call on each thread parses the text.
    bool known;
    char16_t dateSeparator, timeSeparator;
    size_t formatLength;
    char16_t format[32];
    TDateTime value;
  };
  thread_local Memo memo{};
  const platform::FormatSettings& formats = platform::ProcessFormats();
  const Text& format = formats.ShortDateFormat;
  // The lengths are compared before the characters, which keeps memcmp within the 32 stored units.
  if (memo.known && memo.dateSeparator == formats.DateSeparator &&
      memo.timeSeparator == formats.TimeSeparator && memo.formatLength == format.size() &&
      std::memcmp(memo.format, format.data(), format.size() * sizeof(char16_t)) == 0) {
    return memo.value;
  }
  const TDateTime value = platform::StrToDateTime(u"1900-01-01 00:00:00.000");
  // A longer date format is not remembered, so the text is then parsed on each call.
  if (format.size() <= std::size(memo.format)) {
    memo.dateSeparator = formats.DateSeparator;
    memo.timeSeparator = formats.TimeSeparator;
    memo.formatLength = format.size();
    std::memcpy(memo.format, format.data(), format.size() * sizeof(char16_t));
    memo.value = value;
    memo.known = true;
  }
  return value;
}

int64_t SecondsBetweenTimes(TDateTime a, TDateTime b) {
  // A TDateTime difference is in days, and a day has 86400000 milliseconds. Rounding to whole
  // milliseconds before the division absorbs floating-point error: 1999.9996 ms becomes 2000 and
  // counts as 2 seconds, while 1999 ms counts as 1.
  const double ms = std::fabs(a - b) * 86400000.0;
  return static_cast<int64_t>(std::llround(ms) / 1000);
}

// Unsigned subtraction stays right when the counter wraps once: from 0xFFFFFFF0 to 0x10 gives 32.
uint32_t TickDiff(uint32_t start, uint32_t end) { return end - start; }

void SleepMs(int32_t milliseconds) { platform::Sleep(milliseconds); }

bool IsNameInList(const Text& name, const Text& list) {
  // The list needs a comma at both ends too: "b" is found in ",a,b," but not in "a,b". The match
  // is exact, including case.
  return list.find(u"," + name + u",") != Text::npos;
}

namespace {

struct CodeText {
  int32_t code;
  const char16_t* text;
};

template <size_t N>
Text Lookup(const CodeText (&table)[N], int32_t value) {
  for (const CodeText& row : table) {
    if (row.code == value) return row.text;
  }
  // A code without a row gives empty text, not "Unknown": for kPrtProts, 99 gives "Unknown" but 7
  // gives nothing.
  return Text();
}

const CodeText kPrtKinds[] = {{0, u"Unknown"}, {1, u"Bas"}, {2, u"Derivative"}};
const CodeText kPrtTypes[] = {{0, u"Unknown"}, {1, u"Pos"}, {2, u"Label"}, {3, u"Mobile"}};
const CodeText kPrtProts[] = {{99, u"Unknown"}, {0, u"Esc"},  {1, u"TSPL"}, {2, u"STAR"},
                              {3, u"CPCL"},     {4, u"ZPL"}, {5, u"EPL"}};

}  // namespace

Text PrtKindToText(int32_t value) { return Lookup(kPrtKinds, value); }
Text PrtTypeToText(int32_t value) { return Lookup(kPrtTypes, value); }
Text PrtProtToText(int32_t value) { return Lookup(kPrtProts, value); }

void PutInt16LE(int16_t value, uint8_t* bytes, int32_t index) {
  // The unsigned copy keeps the remainder and quotient non-negative: -2 becomes 65534, stored as
  // 254, 255.
  const uint16_t bits = static_cast<uint16_t>(value);
  bytes[index] = static_cast<uint8_t>(bits % 256);
  bytes[index + 1] = static_cast<uint8_t>(bits / 256);
}

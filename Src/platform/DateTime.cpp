#include "platform/DateTime.h"

#include <cmath>

#include "platform/Exceptions.h"
#include "platform/Lasting.h"

namespace platform {

namespace {

constexpr int64_t kMsPerDay = 86400000;

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years run from March here, so the leap day comes last: January and February count with the
  // year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Months count from March as 0, and (153 * month + 2) / 5 gives the days before them: April 31,
  // May 61.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days counted so far before dividing by 365; the last day of the 400 years,
  // 146096, thus gives year 399 and not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// Comes to -25569, the day number of 1899-12-30 counted from 1970.
const int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

Text Pad(int value, int width) {
  Text digits = IntToText(value);
  while (static_cast<int>(digits.size()) < width) digits.insert(digits.begin(), u'0');
  return digits;
}

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

size_t RunLength(std::u16string_view s, size_t pos) {
  size_t n = 1;
  while (pos + n < s.size() && Lower(s[pos + n]) == Lower(s[pos])) ++n;
  return n;
}

[[noreturn]] void FailDateTime(const Text& text) {
  throw EConvertError(u"'" + text + u"' is not a valid date and time");
}

// Reads the decimal number at pos; false when there is none.
bool ScanNumber(const Text& s, size_t& pos, int& value) {
  size_t start = pos;
  int64_t v = 0;
  // Stops after nine digits so that the value fits an int; a tenth digit is left unread for the
  // caller.
  while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9' && pos - start < 9) {
    v = v * 10 + (s[pos] - u'0');
    ++pos;
  }
  value = static_cast<int>(v);
  return pos > start;
}

void SkipBlanks(const Text& s, size_t& pos) {
  while (pos < s.size() && s[pos] == u' ') ++pos;
}

}  // namespace

FormatSettings& ProcessFormats() {
  // The workers' log lines format their time stamps with it, also while a
  // host ends its process without CmdsUnInit.
  static Lasting<FormatSettings> formats;
  return *formats;
}

TDateTime EncodeDateTime(const DateTimeParts& p) {
  // The month is tested before the day, because DaysInMonth indexes its table with it.
  if (p.Year < 1 || p.Year > 9999 || p.Month < 1 || p.Month > 12 || p.Day < 1 ||
      p.Day > DaysInMonth(p.Year, p.Month) || p.Hour < 0 || p.Hour > 23 || p.Minute < 0 ||
      p.Minute > 59 || p.Second < 0 || p.Second > 59 || p.MilliSecond < 0 || p.MilliSecond > 999) {
    throw EConvertError(u"Invalid argument to date encode");
  }
  const int64_t days = DaysFromCivil(p.Year, p.Month, p.Day) - kEpochOffset;
  const int64_t ms =
      ((static_cast<int64_t>(p.Hour) * 60 + p.Minute) * 60 + p.Second) * 1000 + p.MilliSecond;
  // Before the base date the fraction still counts forward: 1899-12-29 06:00 is -1 + 0.25 = -0.75,
  // which the floor() in DecodeDateTime turns back into day -1 and 06:00.
  return static_cast<double>(days) + static_cast<double>(ms) / kMsPerDay;
}

DateTimeParts DecodeDateTime(TDateTime value) {
  double dayPart = std::floor(value);
  int64_t days = static_cast<int64_t>(dayPart);
  int64_t ms = std::llround((value - dayPart) * kMsPerDay);
  // Rounding can reach a full day: 1.9999999999 gives 86400000 ms, which becomes day 2 at 00:00
  // rather than hour 24.
  if (ms >= kMsPerDay) {
    ++days;
    ms -= kMsPerDay;
  }
  DateTimeParts p;
  CivilFromDays(days + kEpochOffset, p.Year, p.Month, p.Day);
  p.MilliSecond = static_cast<int>(ms % 1000);
  p.Second = static_cast<int>(ms / 1000 % 60);
  p.Minute = static_cast<int>(ms / 60000 % 60);
  p.Hour = static_cast<int>(ms / 3600000);
  return p;
}

Text FormatDateTime(std::u16string_view format, TDateTime value) {
  const DateTimeParts p = DecodeDateTime(value);
  Text out;
  // Set by hh and kept across literal characters, so the mm in "hh:mm" still means minutes; any
  // other field clears it.
  bool afterHour = false;
  size_t i = 0;
  while (i < format.size()) {
    const char16_t c = Lower(format[i]);
    const size_t n = RunLength(format, i);
    if (c == u'y' && n >= 4) {
      out += Pad(p.Year, 4), i += 4, afterHour = false;
    } else if (c == u'm' && n >= 2) {
      out += afterHour ? Pad(p.Minute, 2) : Pad(p.Month, 2), i += 2, afterHour = false;
    } else if (c == u'd' && n >= 2) {
      out += Pad(p.Day, 2), i += 2, afterHour = false;
    } else if (c == u'h' && n >= 2) {
      out += Pad(p.Hour, 2), i += 2, afterHour = true;
    } else if (c == u'n' && n >= 2) {
      out += Pad(p.Minute, 2), i += 2, afterHour = false;
    } else if (c == u's' && n >= 2) {
      out += Pad(p.Second, 2), i += 2, afterHour = false;
    } else if (c == u'z' && n >= 3) {
      out += Pad(p.MilliSecond, 3), i += 3, afterHour = false;
    } else {
      // Runs too short for a field land here too: "yy" stays "yy", and "ddd" gives the day and
      // then a "d".
      out.push_back(format[i]);
      ++i;
    }
  }
  return out;
}

TDateTime StrToDateTime(const Text& text) {
  const FormatSettings& f = ProcessFormats();
  // The order of year, month and day follows the short date format.
  char16_t order[3] = {u'y', u'm', u'd'};
  int found = 0;
  for (size_t i = 0; i < f.ShortDateFormat.size() && found < 3; ++i) {
    const char16_t c = Lower(f.ShortDateFormat[i]);
    // Only the first letter of a run counts, so "d/m/yyyy" gives the order d, m, y.
    if ((c == u'y' || c == u'm' || c == u'd') && (i == 0 || Lower(f.ShortDateFormat[i - 1]) != c)) {
      order[found++] = c;
    }
  }
  size_t pos = 0;
  SkipBlanks(text, pos);
  int numbers[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    if (k > 0) {
      if (pos >= text.size() || text[pos] != f.DateSeparator) FailDateTime(text);
      ++pos;
    }
    if (!ScanNumber(text, pos, numbers[k])) FailDateTime(text);
  }
  DateTimeParts p;
  for (int k = 0; k < 3; ++k) {
    (order[k] == u'y' ? p.Year : order[k] == u'm' ? p.Month : p.Day) = numbers[k];
  }
  SkipBlanks(text, pos);
  // A date alone is complete: the time parts keep their zeros, which means midnight.
  if (pos < text.size()) {
    if (!ScanNumber(text, pos, p.Hour) || pos >= text.size() || text[pos] != f.TimeSeparator)
      FailDateTime(text);
    ++pos;
    if (!ScanNumber(text, pos, p.Minute)) FailDateTime(text);
    if (pos < text.size() && text[pos] == f.TimeSeparator) {
      ++pos;
      if (!ScanNumber(text, pos, p.Second)) FailDateTime(text);
      if (pos < text.size() && text[pos] == u'.') {
        ++pos;
        if (!ScanNumber(text, pos, p.MilliSecond)) FailDateTime(text);
      }
      SkipBlanks(text, pos);
      if (pos < text.size()) FailDateTime(text);
    }
    // Without seconds, whatever follows the minutes is not read: the
    // catalogue holds a time written "09:10.001" that stands for 09:10.
  }
  try {
    // Under the default format 2023-02-29 scans well but fails here; the general message is then
    // replaced by one that quotes the text.
    return EncodeDateTime(p);
  } catch (const EConvertError&) {
    FailDateTime(text);
  }
}

}  // namespace platform

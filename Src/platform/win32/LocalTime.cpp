// The local date and time of the system clock.
#include "platform/DateTime.h"
#include "platform/win32/Win32.h"

namespace platform {

TDateTime Now() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  DateTimeParts p;
  p.Year = local.wYear;
  p.Month = local.wMonth;
  p.Day = local.wDay;
  p.Hour = local.wHour;
  p.Minute = local.wMinute;
  p.Second = local.wSecond;
  p.MilliSecond = local.wMilliseconds;
  return EncodeDateTime(p);
}

}  // namespace platform

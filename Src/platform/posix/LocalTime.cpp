// The local date and time of the system clock.
#include <sys/time.h>

#include <ctime>

#include "platform/DateTime.h"

namespace platform {

TDateTime Now() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  tm local{};
  time_t seconds = tv.tv_sec;
  localtime_r(&seconds, &local);
  DateTimeParts p;
  p.Year = local.tm_year + 1900;
  p.Month = local.tm_mon + 1;
  p.Day = local.tm_mday;
  p.Hour = local.tm_hour;
  p.Minute = local.tm_min;
  p.Second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second stays in its minute
  p.MilliSecond = static_cast<int>(tv.tv_usec / 1000);
  return EncodeDateTime(p);
}

}  // namespace platform

// TObjPermission: one row of Prt_Permission.
#pragma once

#include <cstdint>

#include "platform/DateTime.h"
#include "platform/Text.h"

class TObjPermission {
 public:
  TObjPermission() = default;
  virtual ~TObjPermission() = default;

  // Sets the three date columns from SysAddDTime, so they always agree.
  void PrepareInsert() {
    const platform::DateTimeParts parts = platform::DecodeDateTime(SysAddDTime);
    SysAddDateY = parts.Year;
    SysAddDateM = parts.Month;
    SysAddDateD = parts.Day;
  }

  Text PmsNo;               // ten decimal digits
  Text PmsTitle;
  int32_t SysAddDateY = 0;
  int32_t SysAddDateM = 0;
  int32_t SysAddDateD = 0;
  TDateTime SysAddDTime = 0;
  int64_t SysTheId = 0;     // the permission number read as a decimal integer
};

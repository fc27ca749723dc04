// TObjFunctn: one capability record, a row of Prt_Functn plus the flag that
// says whether the record is written at all.  TObjFlgFunctn: one flag per
// selectable Prt_Functn column, serving a capability query either as its
// conditions or as the marker of the columns it loaded.  Whoever creates a
// record frees it.
#pragma once

#include <cstdint>

#include "platform/DateTime.h"
#include "platform/Text.h"

class TObjFunctn {
 public:
  // Every field at its default; the lock time is the null date.
  TObjFunctn();
  virtual ~TObjFunctn();

  // SetSysTheId, then SetAddDate.  Raises what SetSysTheId raises.
  void PrepareInsert();
  // SysTheId := the next identifier of Prt_Functn.SysTheId from the
  // next-identifier object, which must exist (platform::Exception when it
  // does not); raises what its query raises.
  void SetSysTheId();
  // SysAddDateY, SysAddDateM, SysAddDateD := the date of SysAddDTime.
  void SetAddDate();

  int32_t FtnInUse = 0;   // 1: InsertOne writes the record; any other value skips it
  Text FtnNo;             // capability key + the model's display name; primary key
  int32_t FtnIsLock = 1;  // 1: the row is in force; look-ups read only such rows
  TDateTime FtnLockDTime;
  Text Ftn_PmsNo;         // ten-digit permission number
  int32_t Ftn_PmsRes = 0; // the permission value
  Text Ftn_PrtNo;         // PrtNo of the model's Prt_Printer row
  Text Ftn_Redundant_PmsTitle;
  Text Ftn_Redundant_PmsResTitle;
  Text FtnRemarkS01;
  int32_t SysAddDateY = 0;
  int32_t SysAddDateM = 0;
  int32_t SysAddDateD = 0;
  TDateTime SysAddDTime = 0;
  int64_t SysTheId = 0;   // unique; numbered in insertion order
  Text Xx_S_0064_01;
  Text Xx_S_0064_02;
  Text Xx_S_0064_03;
  Text Xx_S_0064_04;
  Text Xx_S_0064_05;
};

class TObjFlgFunctn {
 public:
  TObjFlgFunctn() = default;
  virtual ~TObjFlgFunctn() = default;

  bool FtnNo = false;
  bool FtnIsLock = false;  // as a condition: FtnIsLock = the filter's value
  bool FtnLockDTime = false;
  bool Ftn_PmsNo = false;  // as a condition: Ftn_PmsNo = the filter's value
  bool Ftn_PmsRes = false; // as the loaded marker: the query loaded the value
  bool Ftn_PrtNo = false;  // as a condition: Ftn_PrtNo = the filter's value
  bool Ftn_Redundant_PmsTitle = false;
  bool Ftn_Redundant_PmsResTitle = false;
};

// TObjPrt: one row of Prt_Printer, one field per column (declared in record
// order, not the table's column order).  TObjFlgPrt: one flag per selectable
// column, used by a printer query both as its column selection and as its
// conditions.  Whoever creates a record frees it.
#pragma once

#include <cstdint>

#include "platform/DateTime.h"
#include "platform/Text.h"

class TObjPrt {
 public:
  TObjPrt();
  virtual ~TObjPrt();

  Text PrtNo;          // key, one blank, 32 upper-case hexadecimal digits; primary key
  Text PrtDefName;     // display name; unique
  Text PrtBasName;     // base model (its own name for a base model)
  Text PrtTitle;
  Text PrtDesc;
  int32_t PrtRemarkId = 0;  // number of the catalogue row; unique
  Text PrtRemarkS01;
  int32_t PrtKind = 0;      // 0 Unknown, 1 Bas, 2 Derivative
  int32_t PrtType = 0;      // 0 Unknown, 1 Pos, 2 Label, 3 Mobile
  int32_t PrtProtCount = 0;
  int32_t PrtProt01 = 0;    // command languages; 99 Unknown
  int32_t PrtProt02 = 0;
  int32_t PrtProt03 = 0;
  int32_t PrtToolCount = 0;
  Text PrtTool01;           // host-tool categories; "____x" marks one that does not apply
  Text PrtTool02;
  Text PrtTool03;
  Text PrtTool04;
  Text PrtTool05;
  Text PrtTool06;
  Text PrtOemCoNo;
  Text PrtOemCoName;
  int32_t SysAddDateY = 0;
  int32_t SysAddDateM = 0;
  int32_t SysAddDateD = 0;
  TDateTime SysAddDTime = 0;
  Text Xx_S_0064_01;        // reserve texts of up to 64 characters; the first three unique
  Text Xx_S_0064_02;
  Text Xx_S_0064_03;
  Text Xx_S_0064_04;
  Text Xx_S_0064_05;
};

class TObjFlgPrt {
 public:
  TObjFlgPrt() = default;
  virtual ~TObjFlgPrt() = default;

  bool PrtNo = false;
  bool PrtDefName = false;  // the only flag that has an effect as a condition
  bool PrtBasName = false;
  bool PrtRemarkS01 = false;
  bool PrtKind = false;
  bool PrtType = false;
  bool PrtProtCount = false;
  bool PrtProt01 = false;
  bool PrtProt02 = false;
  bool PrtToolCount = false;
  bool PrtTool01 = false;
  bool PrtTool02 = false;
  bool PrtTool03 = false;
  bool PrtTool04 = false;
  bool PrtTool05 = false;
  bool PrtTool06 = false;
};

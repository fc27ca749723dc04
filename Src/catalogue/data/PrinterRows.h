// The built-in rows of Prt_Printer, one per catalogue model, in the order in
// which the catalogue build inserts them.
#pragma once

#include <cstdint>

#include "platform/Text.h"

// The command languages a row lists.  PrtProtCount and the codes PrtProt01 to
// PrtProt03 follow from it: None is 0 with 99, 99, 99; Cpcl is 1 with 3, 99, 99;
// EscCpcl is 2 with 0, 3, 99.
enum class PrtLangs { None, Cpcl, EscCpcl };

// The host-tool categories that apply to a model.  A category that does not
// apply is written with "____x" in the tool columns; a row without any leaves
// all four tool columns empty.
enum PrtToolBits : uint8_t { kToolBrelin = 1, kToolLabel = 2, kToolMobile = 4, kToolPos = 8 };

struct PrinterRowData {
  int32_t remarkId;
  Text (*prtNo)();            // printer-number constant; nullptr where ownPrtNo is set
  const char16_t* ownPrtNo;   // the printer number that rows 1006 and 2004 carry themselves
  Text (*defName)();
  Text (*basName)();
  int32_t kind;               // 0 unclassified, 1 base, 2 derivative
  int32_t type;               // 0 unclassified, 1 POS, 2 label, 3 mobile
  PrtLangs langs;
  uint8_t tools;              // PrtToolBits
  const char16_t* remark;     // PrtRemarkS01
  const char16_t* title;      // PrtTitle and PrtDesc alike
  int32_t addY, addM, addD;   // stored as given; in some rows an earlier day than addTime
  const char16_t* addTime;    // SysAddDTime, "yyyy-mm-dd hh:nn:ss.zzz"
};

extern const PrinterRowData kPrinterRows[55];

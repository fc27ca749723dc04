// The data of the in-memory lists made when the library becomes ready: the
// host's setting modules with the printers that support each, and the built-in
// printer list.
#pragma once

#include <cstdint>

#include "platform/Text.h"

struct SwModuleData {
  const char16_t* id;           // 32 upper-case hexadecimal digits
  const char16_t* name;
  const char16_t* remark;
  int32_t index;                // 1 to 10, the module's position
  const char16_t* controlName;  // a control of the host's window
  Text (*printers[2])();        // printer numbers, in the order they are added; unused entry nullptr
};

extern const SwModuleData kSwModules[10];

struct BuiltInPrtData {
  int32_t remarkId;
  Text (*prtNo)();              // printer-number constant; nullptr where ownPrtNo is set
  const char16_t* ownPrtNo;     // the printer number that rows 2001 and 2002 carry themselves
  Text (*defName)();
  Text (*basName)();
  const char16_t* title;        // PrtTitle
  int32_t type;                 // PrtType
};

extern const BuiltInPrtData kBuiltInPrts[8];

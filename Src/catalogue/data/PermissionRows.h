// The built-in rows of Prt_Permission, in insert order (ascending PmsNo).
#pragma once

struct PermissionRowData {
  const char16_t* pmsNo;
  const char16_t* title;              // PmsTitle, trailing blanks and "{0}" included
  const char16_t* addTime;            // SysAddDTime, "yyyy-mm-dd hh:nn:ss.zzz"
  // What a failure of this row is raised with.  A text that ends in ",Msg:" is
  // followed by the caught message; the others stand alone.
  const char16_t* failureText;
  // Only "9902010001" guards the reading of its number on its own; nullptr
  // elsewhere.
  const char16_t* numberFailureText;
};

extern const PermissionRowData kPermissionRows[60];

// The columns of the diagnostic window's printer grid: header, width, the
// catalogue column each one shows and how it writes a printer's cell.
#pragma once

#include <cstdint>

#include "catalogue/PrtRecords.h"
#include "platform/Text.h"

struct PrinterGridColumn {
  const char16_t* header;
  int32_t width;
  // The catalogue column the cell needs; null for the row number.
  bool TObjFlgPrt::*selects;
  // The cell text of prt, shown in grid row rowNo (from 1).
  Text (*cell)(const TObjPrt& prt, int32_t rowNo);
};

constexpr int32_t kPrinterGridColumnCount = 18;
extern const PrinterGridColumn kPrinterGridColumns[kPrinterGridColumnCount];

// Every catalogue column that some grid column shows, as a column selection.
TObjFlgPrt PrinterGridSelection();

#include "runtime/ExportFrame.h"

#include <cstring>

#include "platform/ExportBoundary.h"
#include "runtime/CmnException.h"

Text WideCharToText(const TolvaneChar* text) {
  if (text == nullptr) return Text();
  return Text(reinterpret_cast<const char16_t*>(text));
}

void CopyToWideBuffer(const Text& text, TolvaneChar* buffer) {
  if (buffer == nullptr) return;
  std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

void LeaveExport() { platform::RethrowFromExport(&CaughtMessage); }

static_assert(platform::kExportFailureCode == TOLVANE_EXCEPTION_CODE);

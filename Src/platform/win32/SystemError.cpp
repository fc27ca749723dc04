#include "platform/win32/Win32.h"

namespace platform::win32 {

namespace {

std::optional<Text> MessageOf(DWORD source, HMODULE module, DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | source, module, code, 0,
                     reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0 || buffer == nullptr) return std::nullopt;
  Text text = FromWide(buffer, length);
  LocalFree(buffer);
  while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

std::optional<Text> FindSystemErrorText(DWORD code, HMODULE module) {
  if (auto text = MessageOf(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code)) return text;
  if (module != nullptr) return MessageOf(FORMAT_MESSAGE_FROM_HMODULE, module, code);
  return std::nullopt;
}

Text SystemErrorText(DWORD code) {
  if (auto text = FindSystemErrorText(code)) return *text;
  return u"System error " + IntToText(code);
}

}  // namespace platform::win32

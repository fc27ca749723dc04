/*
 * Loads the library at run time from a UTF-8 path and finds its exports by name, through the
 * Windows loader or dlopen. The constructor loads and the destructor unloads, and both steps can
 * also be called in between to reload from the same path. A null handle_ is the one sign that
 * nothing is loaded: it makes Unload do nothing, Has answer false and Resolve throw. Pointers from
 * Resolve hold only until the next Unload. The text functions at the end convert between UTF-8,
 * UTF-16 and the host's wide text.
 */
#include "HostLibrary.h"

#include "platform/Text.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

#if defined(_WIN32)
std::string LastError() {
  return "system error " + std::to_string(GetLastError());
}

std::wstring WidePath(const std::string& utf8) { return FromUtf8(utf8); }
#endif

}  // namespace

// If Load throws, the destructor does not run, but no handle is held then either.
HostLibrary::HostLibrary(std::string path) : path_(std::move(path)) { Load(); }

HostLibrary::~HostLibrary() { Unload(); }

#if defined(_WIN32)

std::string HostLibrary::DefaultPath() {
  wchar_t module[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::u16string path(module, module + length);
  // Cuts after the last separator, so C:\t\a.exe leaves C:\t\. Without a separator, npos + 1 wraps
  // to 0 and the whole name goes.
  path.erase(path.find_last_of(u"\\/") + 1);
  return platform::TextToUtf8(path) + "Tolvane.dll";
}

void HostLibrary::Load() {
  if (handle_ != nullptr) return;
  handle_ = reinterpret_cast<void*>(LoadLibraryW(WidePath(path_).c_str()));
  if (handle_ == nullptr) throw std::runtime_error("cannot load library " + path_ + ": " + LastError());
}

void HostLibrary::Unload() {
  if (handle_ == nullptr) return;
  FreeLibrary(static_cast<HMODULE>(handle_));
  handle_ = nullptr;
}

bool HostLibrary::Has(const char* name) const {
  return handle_ != nullptr && GetProcAddress(static_cast<HMODULE>(handle_), name) != nullptr;
}

void* HostLibrary::Resolve(const char* name) const {
  void* symbol = handle_ == nullptr
                     ? nullptr
                     : reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
  if (symbol == nullptr) throw std::runtime_error(std::string("missing export: ") + name);
  return symbol;
}

#else

std::string HostLibrary::DefaultPath() { return TOLVANE_LIBRARY_PATH; }

void HostLibrary::Load() {
  if (handle_ != nullptr) return;
  // RTLD_NOW makes an unresolved symbol fail here instead of at a later call, and RTLD_LOCAL keeps
  // the exports out of other libraries' symbol lookup.
  handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) throw std::runtime_error(std::string("cannot load library: ") + dlerror());
}

void HostLibrary::Unload() {
  if (handle_ == nullptr) return;
  dlclose(handle_);
  handle_ = nullptr;
}

bool HostLibrary::Has(const char* name) const {
  return handle_ != nullptr && dlsym(handle_, name) != nullptr;
}

void* HostLibrary::Resolve(const char* name) const {
  void* symbol = handle_ == nullptr ? nullptr : dlsym(handle_, name);
  if (symbol == nullptr) throw std::runtime_error(std::string("missing export: ") + name);
  return symbol;
}

#endif

std::string ToUtf8(const std::u16string& text) { return platform::TextToUtf8(text); }

#if defined(_WIN32)
HostText FromUtf8(const std::string& utf8) {
  const std::u16string text = platform::Utf8ToText(utf8);
  // wchar_t has 16 bits on Windows, so copying unit by unit keeps surrogate pairs whole.
  return HostText(text.begin(), text.end());
}

std::string ToUtf8(const HostText& text) { return ToUtf8(ToU16(text)); }

std::u16string ToU16(const HostText& text) { return std::u16string(text.begin(), text.end()); }
#else
HostText FromUtf8(const std::string& utf8) { return platform::Utf8ToText(utf8); }
#endif

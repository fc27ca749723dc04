// Loads the library the way a host does, then resolves every export by its
// name: dlopen and dlsym for libtolvane.so, LoadLibraryW and GetProcAddress
// for Tolvane.dll.  Shared by the sample host and the host tests.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "Tolvane.h"

class HostLibrary {
 public:
  // The library built beside this tool, or the one at path (UTF-8).
  explicit HostLibrary(std::string path = DefaultPath());
  ~HostLibrary();
  HostLibrary(const HostLibrary&) = delete;
  HostLibrary& operator=(const HostLibrary&) = delete;

  void Load();
  void Unload();
  // Unloads the library and loads the one at path in its place; what was
  // resolved from the first goes with it.
  void LoadInstead(std::string path) {
    Unload();
    path_ = std::move(path);
    Load();
  }
  bool IsLoaded() const { return handle_ != nullptr; }

  // The export of that name; throws std::runtime_error when it is missing.
  template <class Fn>
  Fn* Get(const char* name) const {
    return reinterpret_cast<Fn*>(Resolve(name));
  }
  // Whether an export of that name exists.
  bool Has(const char* name) const;

  // The built library: on POSIX the path the build gives; on Windows
  // Tolvane.dll in the folder of the running program, where a host ships it.
  static std::string DefaultPath();

 private:
  void* Resolve(const char* name) const;

  std::string path_;
  void* handle_ = nullptr;
};

// The export name as resolved by the host, typed by the declaration in
// Tolvane.h (only its type is used; nothing of the library is linked).
#define TOLVANE_FN(library, name) ((library).Get<std::remove_pointer_t<decltype(&name)>>(#name))

// A host's text, as the exports take it: UTF-16 in TolvaneChar.
using HostText = std::basic_string<TolvaneChar>;

// A literal host text.
#if defined(_WIN32)
#define HOST_TEXT(literal) L"" literal
#else
#define HOST_TEXT(literal) u"" literal
#endif

// UTF-16 text helpers for hosts.
HostText FromUtf8(const std::string& utf8);
std::string ToUtf8(const std::u16string& text);
#if defined(_WIN32)
std::string ToUtf8(const HostText& text);
std::u16string ToU16(const HostText& text);
#else
inline const std::u16string& ToU16(const HostText& text) { return text; }
#endif

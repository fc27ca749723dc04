// Loads libtolvane.so the way a host does: dlopen, then every export resolved
// by its name.  Shared by the sample host and the host tests.
#pragma once

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "Tolvane.h"

class HostLibrary {
 public:
  // The library built beside this tool, or the one at path.
  explicit HostLibrary(std::string path = TOLVANE_LIBRARY_PATH);
  ~HostLibrary();
  HostLibrary(const HostLibrary&) = delete;
  HostLibrary& operator=(const HostLibrary&) = delete;

  void Load();
  void Unload();
  bool IsLoaded() const { return handle_ != nullptr; }

  // The export of that name; throws std::runtime_error when it is missing.
  template <class Fn>
  Fn* Get(const char* name) const {
    return reinterpret_cast<Fn*>(Resolve(name));
  }
  // Whether an export of that name exists.
  bool Has(const char* name) const;

 private:
  void* Resolve(const char* name) const;

  std::string path_;
  void* handle_ = nullptr;
};

// The export name as resolved by the host, typed by the declaration in
// Tolvane.h (only its type is used; nothing of the library is linked).
#define TOLVANE_FN(library, name) ((library).Get<std::remove_pointer_t<decltype(&name)>>(#name))

// UTF-16 text helpers for hosts.
std::u16string FromUtf8(const std::string& utf8);
std::string ToUtf8(const std::u16string& text);

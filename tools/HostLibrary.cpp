#include "HostLibrary.h"

#include "platform/Text.h"


HostLibrary::HostLibrary(std::string path) : path_(std::move(path)) { Load(); }

HostLibrary::~HostLibrary() { Unload(); }

void HostLibrary::Load() {
  if (handle_ != nullptr) return;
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

std::u16string FromUtf8(const std::string& utf8) { return platform::Utf8ToText(utf8); }

std::string ToUtf8(const std::u16string& text) { return platform::TextToUtf8(text); }

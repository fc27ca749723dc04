// TForm::ShowModal: the window itself is drawn by the view module
// (libtolvane_view.so, beside the library), loaded with the first window
// and kept for the life of the process.
#include <dlfcn.h>

#include <string>

#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Form.h"
#include "platform/Timer.h"

namespace platform {

namespace {

using ShowModalEntry = void (*)(TForm*, void (*)());

constexpr char kModuleName[] = "libtolvane_view.so";

// The module, and with it the toolkit, stays when the library is unloaded.
// Each fresh load of the toolkit strands the state that it and fontconfig
// never free, over a megabyte, so a host that loads the library for every
// job would grow without end; kept, the process holds one copy, and the next
// load of the library finds the module and its display connection again.
// The module keeps nothing of the library between two windows.
constexpr int kKeptLoaded = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;

// The folder of the object this code is part of, with its delimiter.
std::string OwnFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr) return {};
  const std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

class ViewModule {
 public:
  ViewModule() {
    // Beside the library first; then wherever the loader looks.
    const std::string beside = OwnFolder() + kModuleName;
    handle_ = FileExists(Utf8ToText(beside)) ? dlopen(beside.c_str(), kKeptLoaded) : nullptr;
    if (handle_ == nullptr) handle_ = dlopen(kModuleName, kKeptLoaded);
    if (handle_ == nullptr) throw Exception(u"The window module cannot be loaded: " + Utf8ToText(dlerror()));
    entry_ = reinterpret_cast<ShowModalEntry>(dlsym(handle_, "TolvaneView_ShowModal"));
    if (entry_ == nullptr) {
      dlclose(handle_);
      throw Exception(u"The window module lacks its entry TolvaneView_ShowModal");
    }
  }
  ~ViewModule() { dlclose(handle_); }
  ViewModule(const ViewModule&) = delete;
  ViewModule& operator=(const ViewModule&) = delete;

  void ShowModal(TForm& form) const { entry_(&form, &ProcessMessages); }

 private:
  void* handle_ = nullptr;
  ShowModalEntry entry_ = nullptr;
};

const ViewModule& View() {
  // A module that cannot be loaded leaves the static unmade; the next window tries again.
  static ViewModule module;
  return module;
}

}  // namespace

void TForm::ShowModal() { View().ShowModal(*this); }

}  // namespace platform

#include "platform/posix/view/WindowDisplay.h"

#include <dlfcn.h>

#include <FL/Fl.H>
#include <FL/x.H>

#include "platform/Exceptions.h"

namespace platform {

namespace {

// Closes at unload the connection that this library opened, when the
// toolkit goes with the library: the toolkit never closes it, and once both
// are unloaded nobody could.  A toolkit that stays loaded (the host links it)
// keeps the connection for its next use, because it cannot open a display
// again once it has closed one.
class OwnedConnection {
 public:
  void Own() { owned_ = true; }
  ~OwnedConnection() {
    if (!owned_ || fl_display == nullptr || ToolkitStaysLoaded()) return;
    fl_close_display();
    fl_display = nullptr;
  }

 private:
  // Loaded as a dependency of this library alone, the toolkit is not in the
  // program's global scope; linked by the host, it is.  (A look-up from this
  // library would search its own dependencies as well.)
  static bool ToolkitStaysLoaded() {
    void* program = dlopen(nullptr, RTLD_LAZY);
    const bool stays = program != nullptr && dlsym(program, "fl_display") != nullptr;
    if (program != nullptr) dlclose(program);
    return stays;
  }

  bool owned_ = false;
};

OwnedConnection& Connection() {
  static OwnedConnection connection;
  return connection;
}

}  // namespace

void OpenWindowDisplay() {
  if (fl_display != nullptr) return;
  // Opened here and not by the toolkit, which ends the process when it
  // finds no display.
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = XDisplayName(nullptr);
    throw Exception(u"Cannot open display \"" + Utf8ToText(name != nullptr ? name : "") + u"\"");
  }
  Connection().Own();
  fl_open_display(display);
}

void SyncWindowDisplay() {
  if (fl_display != nullptr) XSync(fl_display, False);
}

}  // namespace platform

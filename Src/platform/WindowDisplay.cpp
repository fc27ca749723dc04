#include "platform/WindowDisplay.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include "platform/Exceptions.h"

namespace platform {

namespace {

// Closes at unload the connection that this library opened.  The toolkit
// would keep it open for the life of the process: after the library and the
// toolkit are unloaded, nobody could close it any more.
class OwnedConnection {
 public:
  void Own() { owned_ = true; }
  ~OwnedConnection() {
    if (!owned_ || fl_display == nullptr) return;
    fl_close_display();
    fl_display = nullptr;
  }

 private:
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

}  // namespace platform

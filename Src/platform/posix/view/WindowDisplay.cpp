#include "platform/posix/view/WindowDisplay.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include "platform/Exceptions.h"

namespace platform {

void OpenWindowDisplay() {
  if (fl_display != nullptr) return;
  // Opened here and not by the toolkit, which ends the process when it
  // finds no display.
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = XDisplayName(nullptr);
    throw Exception(u"Cannot open display \"" + Utf8ToText(name != nullptr ? name : "") + u"\"");
  }
  fl_open_display(display);
}

void SyncWindowDisplay() {
  if (fl_display != nullptr) XSync(fl_display, False);
}

}  // namespace platform

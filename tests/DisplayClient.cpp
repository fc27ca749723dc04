/*
 * Both functions run on one walk over the root window's children, which opens a connection for the
 * call and closes it before returning. The walk passes each viewable child to a lambda that
 * collects its name or sends it a close message. Xlib errors are ignored only while the walk runs.
 */
#include "DisplayClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A window may go between the listing and the question about it; the error
// that follows must not end the test program.
int IgnoreError(::Display*, XErrorEvent*) { return 0; }

// Calls visit(connection, window, name) for each mapped top-level window.
template <class Visit>
bool ForEachMappedWindow(const std::string& display, Visit visit) {
  ::Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) return false;
  // The handler belongs to the whole process, not to this connection, so the previous one is kept
  // and put back.
  const XErrorHandler previous = XSetErrorHandler(IgnoreError);
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(connection, children[i], &attributes) == 0) continue;
      if (attributes.map_state != IsViewable) continue;
      char* name = nullptr;
      XFetchName(connection, children[i], &name);
      visit(connection, children[i], std::string(name != nullptr ? name : ""));
      if (name != nullptr) XFree(name);
    }
    if (children != nullptr) XFree(children);
  }
  // Flushes the messages sent by visit and waits for the server, so that late errors still meet
  // IgnoreError; Xlib's default handler would exit the process.
  XSync(connection, False);
  XSetErrorHandler(previous);
  XCloseDisplay(connection);
  return true;
}

}  // namespace

std::vector<std::string> MappedWindowNames(const std::string& display) {
  std::vector<std::string> names;
  const bool reached = ForEachMappedWindow(display, [&](::Display*, ::Window, const std::string& name) {
    names.push_back(name);
  });
  // Keeps a failed connection distinct from a display with no mapped windows, which gives an empty
  // list.
  if (!reached) names = {"(no connection)"};
  return names;
}

int AskToClose(const std::string& display, const std::string& name) {
  int asked = 0;
  ForEachMappedWindow(display, [&](::Display* connection, ::Window window, const std::string& windowName) {
    if (windowName != name) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(connection, window, False, NoEventMask, &event);
    ++asked;
  });
  return asked;
}

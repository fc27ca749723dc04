// A host that, like most, does not link the window toolkit: it loads the
// library, shows the diagnostic window, closes it through the toolkit that
// the library brought along, shuts down and unloads the library, and prints
// what it saw on one line:
//
//   shown=<0|1> fds-before=<n> fds-after=<n> toolkit-loaded=<0|1> toolkit-with-library=<0|1>
//
// The test of the diagnostic window runs it under a virtual display.
#include <dirent.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "Tolvane.h"

namespace {

int OpenFileDescriptors() {
  int n = 0;
  DIR* dir = opendir("/proc/self/fd");
  while (dirent* entry = readdir(dir)) n += entry->d_name[0] != '.';
  closedir(dir);
  return n - 1;  // the directory itself
}

bool Mapped(const char* name) {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find(name) != std::string::npos;
}

// The toolkit's functions, found by their C++ names in the copy that the
// library loaded.
using Callback = void (*)(void*);
void (*g_addTimeout)(double, Callback, void*);
void (*g_repeatTimeout)(double, Callback, void*);
void* (*g_firstWindow)();
void (*g_hide)(void* window);

void CloseWhenShown(void*) {
  void* window = g_firstWindow();
  if (window == nullptr) {
    g_repeatTimeout(0.05, CloseWhenShown, nullptr);
    return;
  }
  g_hide(window);
}

template <class Fn>
void Find(void* library, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  if (fn == nullptr) std::fprintf(stderr, "missing %s\n", name);
}

}  // namespace

int main() {
  const int before = OpenFileDescriptors();
  void* lib = dlopen(TOLVANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) return 2;
  // The library loads the toolkit only with its first window.
  const bool toolkitWithLibrary = dlopen("libfltk.so.1.3", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD) != nullptr;
  // The probe takes its own local handle to schedule the close; the view
  // module then shares that copy, still outside the program's global scope.
  void* toolkit = dlopen("libfltk.so.1.3", RTLD_NOW | RTLD_LOCAL);
  if (toolkit == nullptr) return 3;
  Find(toolkit, "_ZN2Fl11add_timeoutEdPFvPvES0_", g_addTimeout);
  Find(toolkit, "_ZN2Fl14repeat_timeoutEdPFvPvES0_", g_repeatTimeout);
  Find(toolkit, "_ZN2Fl12first_windowEv", g_firstWindow);
  Find(toolkit, "_ZN9Fl_Window4hideEv", g_hide);
  if (!g_addTimeout || !g_repeatTimeout || !g_firstWindow || !g_hide) return 4;

  reinterpret_cast<decltype(&CmdsInit)>(dlsym(lib, "CmdsInit"))();
  g_addTimeout(0.05, CloseWhenShown, nullptr);
  const TolvaneBool shown = reinterpret_cast<decltype(&Cmds_ShowForm)>(dlsym(lib, "Cmds_ShowForm"))(u"UltPrinter");
  reinterpret_cast<decltype(&CmdsUnInit)>(dlsym(lib, "CmdsUnInit"))();
  dlclose(toolkit);
  dlclose(lib);
  std::printf("shown=%d fds-before=%d fds-after=%d toolkit-loaded=%d toolkit-with-library=%d\n", shown, before,
              OpenFileDescriptors(), Mapped("libfltk") ? 1 : 0, toolkitWithLibrary ? 1 : 0);
  return 0;
}

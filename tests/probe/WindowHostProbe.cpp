// A host that, like most, does not link the window toolkit and loads the
// library for each job.  It runs as many cycles as its one argument says
// (one when none is given), each: load the library, CmdsInit, show the
// diagnostic window, close it through the toolkit that the library brought
// along, CmdsUnInit and unload.  Then it prints what it saw on one line:
//
//   cycles=<n> shown=<cycles that returned 1> toolkit-with-library=<0|1>
//   fds-before=<n> fds-after-first=<n> fds-after-last=<n>
//   rss-after-first-kb=<n> rss-after-last-kb=<n> library-mapped=<0|1>
//   toolkit-loaded=<0|1> view-modules=<n>
//
// "-first" figures are taken after the first cycle's unload, "-last" ones
// after the last; toolkit-with-library tells whether loading the library
// alone, in the first cycle, brought the toolkit along; the last three are
// taken at the end.  The diagnostic window's tests run it under a virtual
// display.
#include <dirent.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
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

std::string ReadAll(const char* path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

long ResidentKilobytes() {
  const std::string status = ReadAll("/proc/self/status");
  const size_t at = status.find("VmRSS:");
  return at == std::string::npos ? -1 : std::strtol(status.c_str() + at + 6, nullptr, 10);
}

// The files of that name that the process maps, each counted once.
int MappedCopies(const char* name) {
  std::istringstream maps(ReadAll("/proc/self/maps"));
  std::set<std::string> paths;
  for (std::string line; std::getline(maps, line);) {
    const size_t slash = line.find('/');
    if (slash != std::string::npos && line.find(name, slash) != std::string::npos) paths.insert(line.substr(slash));
  }
  return static_cast<int>(paths.size());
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
bool Find(void* library, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  if (fn == nullptr) std::fprintf(stderr, "missing %s\n", name);
  return fn != nullptr;
}

template <class Fn>
Fn* Export(void* lib, const char* name) {
  return reinterpret_cast<Fn*>(dlsym(lib, name));
}

// One job: 1 when the window was shown and closed, 0 when it was not, a
// negative exit code when the library or the toolkit is missing.
int RunCycle(bool& toolkitWithLibrary) {
  void* lib = dlopen(TOLVANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) return -2;
  toolkitWithLibrary = dlopen("libfltk.so.1.3", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD) != nullptr;
  // The probe takes its own local handle to schedule the close, and gives it
  // back before the library goes; the toolkit stays outside the program's
  // global scope.
  void* toolkit = dlopen("libfltk.so.1.3", RTLD_NOW | RTLD_LOCAL);
  if (toolkit == nullptr) return -3;
  if (!Find(toolkit, "_ZN2Fl11add_timeoutEdPFvPvES0_", g_addTimeout) ||
      !Find(toolkit, "_ZN2Fl14repeat_timeoutEdPFvPvES0_", g_repeatTimeout) ||
      !Find(toolkit, "_ZN2Fl12first_windowEv", g_firstWindow) || !Find(toolkit, "_ZN9Fl_Window4hideEv", g_hide)) {
    return -4;
  }
  Export<decltype(CmdsInit)>(lib, "CmdsInit")();
  g_addTimeout(0.05, CloseWhenShown, nullptr);
  const TolvaneBool shown = Export<decltype(Cmds_ShowForm)>(lib, "Cmds_ShowForm")(u"UltPrinter");
  Export<decltype(CmdsUnInit)>(lib, "CmdsUnInit")();
  dlclose(toolkit);
  dlclose(lib);
  return shown == 1 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int cycles = argc > 1 ? std::atoi(argv[1]) : 1;
  const int fdsBefore = OpenFileDescriptors();
  int shown = 0, fdsAfterFirst = -1;
  long rssAfterFirst = -1;
  bool toolkitWithLibrary = false;
  for (int cycle = 0; cycle < cycles; ++cycle) {
    bool toolkitAlready = false;
    const int result = RunCycle(cycle == 0 ? toolkitWithLibrary : toolkitAlready);
    if (result < 0) return -result;
    shown += result;
    if (cycle == 0) fdsAfterFirst = OpenFileDescriptors(), rssAfterFirst = ResidentKilobytes();
  }
  std::printf(
      "cycles=%d shown=%d toolkit-with-library=%d fds-before=%d fds-after-first=%d fds-after-last=%d "
      "rss-after-first-kb=%ld rss-after-last-kb=%ld library-mapped=%d toolkit-loaded=%d view-modules=%d\n",
      cycles, shown, toolkitWithLibrary ? 1 : 0, fdsBefore, fdsAfterFirst, OpenFileDescriptors(), rssAfterFirst,
      ResidentKilobytes(), MappedCopies("libtolvane.so") > 0 ? 1 : 0, MappedCopies("libfltk") > 0 ? 1 : 0,
      MappedCopies("libtolvane_view.so"));
  // Before the leak checker of a sanitizer build, which ends the process
  // without flushing, has its say.
  std::fflush(stdout);
  return 0;
}

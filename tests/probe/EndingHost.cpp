// A host that ends its process, unloads the library or forks while a font
// download runs, without CmdsUnInit; and a host that downloads a font and
// shows what it received.  The tests of a host's end run both, each case in
// a /dev/shm of its own:
//
//   tolvane_ending_host download FONT LOG
//       downloads FONT (host log LOG), prints each event as a line, then
//       "CmdsUnInit returned" once it has; exit status 0.
//   tolvane_ending_host hold LOG
//       a host that has the library started, and with it both mutexes
//       open, beside the others: prints "started", waits until its
//       standard input ends, then prints "CmdsUnInit returned" once
//       CmdsUnInit has returned; exit status 0.
//   tolvane_ending_host WAY FONT LOG
//       starts a download of FONT (host log LOG) and, while its worker is
//       inside the host's event callback of the first accepted package
//       (holding the library's event mutex), ends as WAY says (kWays below);
//       or, for return-while-downloading, returns from main there and then
//       while the worker goes on through the process's end.
//       Exit status 0 when the way ran to its end (for the ways that end by
//       a signal, the signal), 1 with a message on stderr when a check of the
//       way failed.
//
// The callbacks' state is plain data, and the simulator and the library's
// handle are never freed: the process's end must not take them from under
// the worker, which this host leaves running on purpose.
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "EventLine.h"
#include "HostLibrary.h"
#include "PrinterSimulator.h"
#include "MutexObjects.h"

namespace {

using Clock = std::chrono::steady_clock;

HostLibrary* g_lib = nullptr;
PrinterSimulator* g_sim = nullptr;

// The first package has been accepted.
std::atomic<bool> g_progressed{false};
// The worker is inside the event callback, and may go on once released.
std::atomic<bool> g_inside{false};
std::atomic<bool> g_released{false};
// "ThdFinished:1" has arrived.
std::atomic<bool> g_finished{false};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "tolvane_ending_host: %s\n", what.c_str());
  std::fflush(stderr);
  _exit(1);
}

// Waits until flag is set; fails after a time that no step here nears.
void Await(const std::atomic<bool>& flag, const char* what) {
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (!flag.load()) {
    if (Clock::now() > deadline) Fail(std::string("gave up waiting: ") + what);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Park() {
  g_inside = true;
  while (!g_released.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Waits for the child, which never calls the library, to end by itself with
// status 0: its exit must not hang, wherever the parent stood.
void AwaitChild(pid_t child) {
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      Fail("the forked child did not end its exit()");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("the forked child ended badly");
}

// The parent still holds the very objects under both names: the child's end
// removed and replaced none of them.
void CheckTheObjectsStayShared() {
  for (const std::string& name : kMutexNames) {
    if (InodeUnder(name) == 0) Fail(name + " was removed");
    if (InodeMapped(name) != InodeUnder(name)) Fail(name + " is no longer the object this host maps");
  }
}

// For the ways that end the process inside the callback: main only waits.
void AwaitTheEnd() {
  static const std::atomic<bool> never{false};
  Await(never, "the end of the process");
}

// Set in a forked child, which has none of its parent's threads: what only
// their stacks held looks lost to a leak check there.
std::atomic<bool> g_forkedChild{false};

pid_t Fork() {
  const pid_t child = fork();
  if (child < 0) Fail("fork failed");
  if (child == 0) {
    g_forkedChild = true;
    std::exit(0);  // the child's finalisation runs here
  }
  return child;
}

// Where a way acts: inside the event callback of the first accepted package
// (on the worker's thread), and then on the main thread; either may be
// empty.  With slowEvents, every event takes the host 2 ms, as it does a host
// that updates its window.
struct Way {
  const char* name;
  void (*inCallback)();
  void (*onMain)();
  bool slowEvents = false;
};

const Way kWays[] = {
    {"exit-from-main", Park, [] { std::exit(0); }},
    // main returns 0 after onMain: see main
    {"return-from-main", Park, nullptr},
    {"return-while-downloading", nullptr, [] { Await(g_progressed, "the first package"); }, true},
    {"exit-in-callback", [] { std::exit(0); }, AwaitTheEnd},
    {"signal-in-callback", [] { raise(SIGTERM); }, AwaitTheEnd},
    {"dlclose-from-main", Park,
     [] {
       g_lib->Unload();
       g_released = true;
       Await(g_finished, "ThdFinished:1 after the unload");
     }},
    {"dlclose-in-callback", [] { g_lib->Unload(); },
     [] { Await(g_finished, "ThdFinished:1 after the unload"); }},
    {"fork-from-main", Park,
     [] {
       AwaitChild(Fork());
       CheckTheObjectsStayShared();
       g_released = true;
       Await(g_finished, "ThdFinished:1 after the fork");
       TOLVANE_FN(*g_lib, CmdsUnInit)();
     }},
    {"fork-in-callback",
     [] {
       AwaitChild(Fork());
       CheckTheObjectsStayShared();
     },
     [] {
       Await(g_finished, "ThdFinished:1 after the fork");
       TOLVANE_FN(*g_lib, CmdsUnInit)();
     }},
};

void Start(const char* logFile) {
  g_lib = new HostLibrary();
  g_sim = new PrinterSimulator();
  TOLVANE_FN(*g_lib, CmdsInit)();
  const HostText log = FromUtf8(logFile);
  TOLVANE_FN(*g_lib, Cmds_SetLogFile)(log.c_str());
  // The catalogue's debug copies go beside the log.
  const std::string folder(logFile, std::strrchr(logFile, '/') + 1);
  const HostText debugFolder = FromUtf8(folder);
  TOLVANE_FN(*g_lib, Cmds_SetBaseDbgPath)(debugFolder.c_str());
  TOLVANE_FN(*g_lib, Cmds_SetIsDebug)(1);
  g_sim->Register(RegistrationsOf(*g_lib));
  TOLVANE_FN(*g_lib, Cmds_TrySetAppToReady)();
  if (TOLVANE_FN(*g_lib, Cmds_GetAppIsReady)() != 1) Fail("the library is not ready");
}

void StartDownload(const char* font) {
  const HostText file = FromUtf8(font);
  TolvaneChar msg[64] = {};
  int32_t msgLen = 0, idLen = 0;
  uint8_t id[64] = {};
  TOLVANE_FN(*g_lib, Cmds_PrtDown_FontLib_font_download)(file.c_str(), msg, &msgLen, id, &idLen);
  if (idLen != 32) Fail("no download started");
}

// Read without EventLine, whose pattern the process's end may have freed by
// the time a worker still running sends its next event.
bool IsFinished(const PrinterSimulator::Event& e) {
  return e.kind == 4 && e.texts[1].bytes == "ThdFinished:1";
}

int Download(const char* font, const char* logFile) {
  Start(logFile);
  g_sim->SetEventHandler([](const PrinterSimulator::Event& e) {
    if (IsFinished(e)) g_finished = true;
  });
  StartDownload(font);
  Await(g_finished, "ThdFinished:1");
  TOLVANE_FN(*g_lib, CmdsUnInit)();
  for (const PrinterSimulator::Event& e : g_sim->Events()) std::printf("%s\n", EventLine(e).c_str());
  std::printf("CmdsUnInit returned\n");
  return 0;
}

int Hold(const char* logFile) {
  Start(logFile);
  std::printf("started\n");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  TOLVANE_FN(*g_lib, CmdsUnInit)();
  std::printf("CmdsUnInit returned\n");
  return 0;
}

int End(const Way& way, const char* font, const char* logFile) {
  Start(logFile);
  static const Way* s_way = &way;
  g_sim->SetEventHandler([](const PrinterSimulator::Event& e) {
    static std::atomic<bool> acted{false};
    if (IsFinished(e)) g_finished = true;
    if (s_way->slowEvents) usleep(2000);
    if (e.kind != 2 || acted.exchange(true)) return;
    g_progressed = true;
    if (s_way->inCallback != nullptr) s_way->inCallback();
  });
  StartDownload(font);
  if (way.inCallback == Park) Await(g_inside, "the worker inside the event callback");
  if (way.onMain != nullptr) way.onMain();
  return 0;
}

}  // namespace

// LeakSanitizer's hook: no leak check at the exit of a forked child.
extern "C" __attribute__((visibility("default"))) int __lsan_is_turned_off() { return g_forkedChild.load() ? 1 : 0; }

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "hold" && argc == 3) return Hold(argv[2]);
  if (argc != 4) Fail("usage: tolvane_ending_host download|WAY FONT LOG, or hold LOG");
  if (what == "download") return Download(argv[2], argv[3]);
  for (const Way& way : kWays) {
    if (what == way.name) return End(way, argv[2], argv[3]);
  }
  Fail("unknown way " + what);
}

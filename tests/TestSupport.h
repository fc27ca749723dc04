// Helpers shared by the unit and host tests: temporary folders, file
// contents and UTF-16 texts.
#pragma once

#include <stdlib.h>
#if defined(_WIN32)
#include <winsock2.h>
#include <windows.h>
#include <tlhelp32.h>
#else
#include <unistd.h>
#endif

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempFolders.h"

// The expectation for the system the tests run on: posix, or windows on
// Windows.
template <class T>
T ForSystem([[maybe_unused]] T posix, [[maybe_unused]] T windows) {
#if defined(_WIN32)
  return windows;
#else
  return posix;
#endif
}

// What each side's HTTP client says of a failure: libcurl, or WinHTTP on
// Windows.
template <class Message>
Message ClientSays(Message curl, Message winHttp) {
  return ForSystem(curl, winHttp);
}

// What the system says of a failed call: the C library's text of errno on
// POSIX, the system's message on Windows.
template <class Message>
Message SystemSays(Message posix, Message windows) {
  return ForSystem(posix, windows);
}

// Whether done holds within limit, asked again every 5 ms.  The limit only
// turns a wait that would never end into a failure before ctest's time-out;
// it is no measure of speed, so it is to be far beyond what a loaded machine
// or Wine may need.
template <class Done>
bool WaitUntil(Done done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Ends the test process with a failure, saying what did not end, when the
// object still lives after limit.  A test whose threads hang cannot join
// them and would otherwise wait for ctest's time-out; like WaitUntil's limit,
// this one is no measure of speed and is to be far beyond any machine's need.
class ProcessDeadline {
 public:
  ProcessDeadline(std::chrono::seconds limit, std::string what)
      : what_(std::move(what)), watch_([this, limit] {
          std::unique_lock<std::mutex> lock(lock_);
          if (ended_.wait_for(lock, limit, [this] { return done_; })) return;
          std::fprintf(stderr, "%s did not end within %lld s: the test process ends here\n",
                       what_.c_str(), static_cast<long long>(limit.count()));
          std::fflush(stderr);
          std::_Exit(1);
        }) {}
  ~ProcessDeadline() {
    {
      std::lock_guard<std::mutex> lock(lock_);
      done_ = true;
    }
    ended_.notify_all();
    watch_.join();
  }
  ProcessDeadline(const ProcessDeadline&) = delete;
  ProcessDeadline& operator=(const ProcessDeadline&) = delete;

 private:
  const std::string what_;
  std::mutex lock_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread watch_;  // last: it uses the members above
};

// The system's ANSI code page, in which the library hands texts to the host's
// callbacks and writes its logs: UTF-8 on POSIX, the system's own on Windows.
inline unsigned AnsiCodePage() {
#if defined(_WIN32)
  return GetACP();
#else
  return 65001;
#endif
}

// The expectation for the running ANSI code page.  Tests give one for UTF-8
// and one for Windows-1252, the Windows tests' code page under Wine.
template <class T>
T ForCodePage(T utf8, T windows1252) {
  const unsigned codePage = AnsiCodePage();
  if (codePage == 1252) return windows1252;
  if (codePage != 65001) ADD_FAILURE() << "no expectation for ANSI code page " << codePage;
  return utf8;
}

// The delimiter of the library's paths, as a string.
inline const std::string kSep(1, kHostDelimiter);

// A fresh folder in the system's temporary folder, removed with everything
// in it at the end.  Its paths use the system's delimiter.
// What threads of a test found wrong, kept for one check at the end.  The
// first few tell what went wrong; a thread that fails at every call must not
// fill the memory.
class ThreadFindings {
 public:
  void Add(const std::string& what) {
    std::lock_guard<std::mutex> lock(lock_);
    if (findings_.size() < 20) findings_.push_back(what);
  }
  std::vector<std::string> All() {
    std::lock_guard<std::mutex> lock(lock_);
    return findings_;
  }

 private:
  std::mutex lock_;
  std::vector<std::string> findings_;
};

class TempFolder {
 public:
  TempFolder() : path_(NewTempFolder("tolvane-test-")) {}
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // The folder with a trailing delimiter, as the library joins file names to it.
  std::string Prefix() const { return path_ + kSep; }
  std::string File(const std::string& name) const { return path_ + kSep + name; }

 private:
  std::string path_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// The lines of a file split at CR LF; a last line without CR LF is kept too.
inline std::vector<std::string> CrLfLines(const std::string& content) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = content.find("\r\n", start)) != std::string::npos; start = at + 2) {
    lines.push_back(content.substr(start, at - start));
  }
  if (start < content.size()) lines.push_back(content.substr(start));
  return lines;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old, hadOld_ = true;
    Set(name, value.c_str());
  }
  ~ScopedEnv() { Set(name_, hadOld_ ? old_.c_str() : nullptr); }

  // Sets name to value, or removes it for nullptr, in the process's
  // environment (the one the library reads) and the C run time's.
  static void Set(const char* name, const char* value) {
#if defined(_WIN32)
    _putenv_s(name, value == nullptr ? "" : value);
#else
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
#endif
  }

 private:
  const char* name_;
  std::string old_;
  bool hadOld_ = false;
};

// Makes folder the working folder for the life of the object.
class ScopedWorkingFolder {
 public:
  explicit ScopedWorkingFolder(const std::string& folder) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedWorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
  }
  ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
  ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

 private:
  std::filesystem::path old_;
};

#if !defined(_WIN32)
// Whether a process other than this one maps /dev/shm/<name>: it holds a
// handle on that named object.  Unreadable maps count as holding it.
inline bool MappedByAnotherProcess(const std::string& shmName) {
  const std::string self = std::to_string(getpid());
  const std::string path = "/dev/shm/" + shmName;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
    const std::string pid = entry.path().filename();
    if (pid == self || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream maps(entry.path() / "maps");
    if (!maps) continue;  // the process has ended
    std::string line;
    while (std::getline(maps, line)) {
      if (line.find(path) != std::string::npos) return true;
    }
  }
  return false;
}

// Whether this process maps /dev/shm/<name>.
inline bool MappedByThisProcess(const std::string& shmName) {
  return ReadFile("/proc/self/maps").find("/dev/shm/" + shmName) != std::string::npos;
}

// Whether the named object /dev/shm/<name> exists although no other process
// holds it: what a handle of this process would leave behind.  Other
// processes on the machine (tests running in parallel) may hold the same
// system-wide object legitimately, and may open or close it at any moment,
// so only an object that stays unheld for a while counts.
inline bool LeftBehind(const std::string& shmName) {
  for (int i = 0; i < 20; ++i) {
    if (!Exists("/dev/shm/" + shmName) || MappedByAnotherProcess(shmName)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}
#endif

// What this process holds, for the tests that show that the library leaves
// nothing behind: its threads, its open handles (file descriptors on POSIX),
// and whether the library is still loaded.
#if defined(_WIN32)
inline size_t ThreadCount() {
  size_t n = 0;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    n += entry.th32OwnerProcessID == GetCurrentProcessId();
  }
  CloseHandle(snapshot);
  return n;
}

inline size_t HandleCount() {
  DWORD count = 0;
  GetProcessHandleCount(GetCurrentProcess(), &count);
  return count;
}

inline bool LibraryLoaded() { return GetModuleHandleW(L"Tolvane.dll") != nullptr; }

// The program of that name in the folder of the running program.
inline std::string BesideThisProgram(const std::string& name) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of("\\/") + 1) + name;
}

// Whether a named mutex of that name exists, held by this process or another.
inline bool NamedMutexExists(const std::string& name) {
  const HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
  if (mutex != nullptr) CloseHandle(mutex);
  return mutex != nullptr;
}
#else
inline size_t EntriesOf(const char* folder) {
  size_t n = 0;
  std::error_code ignored;
  for (auto it = std::filesystem::directory_iterator(folder, ignored); it != std::filesystem::directory_iterator();
       ++it) {
    ++n;
  }
  return n;
}

inline size_t ThreadCount() { return EntriesOf("/proc/self/task"); }

inline size_t HandleCount() { return EntriesOf("/proc/self/fd"); }

inline bool LibraryLoaded() { return ReadFile("/proc/self/maps").find("libtolvane.so") != std::string::npos; }

// The build gives programs by their whole path.
inline std::string BesideThisProgram(const std::string& path) { return path; }
#endif

// Whether the library is gone once the host has unloaded it.  Each thread of
// the library holds it until the thread is out of its code, which on Windows
// may be just after CmdsUnInit has returned: this waits for that.
inline bool LibraryUnloaded() {
  return WaitUntil([] { return !LibraryLoaded(); }, std::chrono::seconds(30));
}

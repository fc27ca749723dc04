// Helpers shared by the unit and host tests: temporary folders, file
// contents and UTF-16 texts.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// A fresh folder under /tmp, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/tolvane-test-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // The folder with a trailing "/", as the library joins file names to it.
  std::string Prefix() const { return path_ + "/"; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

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
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (hadOld_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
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

// The named objects of the library's two mutexes as files of /dev/shm, and a
// /dev/shm of a test's own.
//
// The names are system-wide and other processes on the machine use them, so
// a test that leaves an object half-made, locked or removed enters a mount
// namespace of its own with a fresh tmpfs on /dev/shm: its objects never
// exist outside it, and the programs it starts share its /dev/shm.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

inline const std::string kMutexNames[] = {"LOG_Mutex_0E6D16E74D5F41099016BA0F1AD3D876",
                                          "CED_Mutex_EAB51DB13819401C8A286A5ACFB36558"};

inline std::string ShmPath(const std::string& name) { return "/dev/shm/" + name; }

// The inode of the object under the name; 0 when there is none.
inline ino_t InodeUnder(const std::string& name) {
  struct stat st {};
  return stat(ShmPath(name).c_str(), &st) == 0 ? st.st_ino : 0;
}

// The inode of the object of that name that this process maps; 0 when it
// maps none.  An object removed from its name shows as "(deleted)" and does
// not count.
inline ino_t InodeMapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    std::string address, perms, offset, device, path;
    ino_t inode = 0;
    fields >> address >> perms >> offset >> device >> inode;
    std::getline(fields >> std::ws, path);
    if (path == ShmPath(name)) return inode;
  }
  return 0;
}

// While it lives, this process is in a mount namespace of its own with a
// fresh tmpfs on /dev/shm.  The mounts are made private first, or the tmpfs
// would show in the namespace it came from.  It needs the right to make a
// namespace (root here); without it Entered() is false and Why() tells.
class PrivateShm {
 public:
  PrivateShm() {
    cwd_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    former_ = open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
    if (unshare(CLONE_NEWNS) != 0) {
      why_ = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
      return;
    }
    inNamespace_ = true;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      why_ = std::string("cannot make the mounts of its namespace private: ") + std::strerror(errno);
      return;
    }
    if (mount("tmpfs", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0) {
      why_ = std::string("cannot mount a tmpfs of its own on /dev/shm: ") + std::strerror(errno);
      return;
    }
    entered_ = true;
  }

  // Back in the former namespace the private one ends, and its /dev/shm with
  // it.  Should a thread of the library still be on its way out, this
  // process stays in the private namespace: nothing outside sees it.
  ~PrivateShm() {
    if (inNamespace_) setns(former_, CLONE_NEWNS);
    if (cwd_ >= 0) {
      if (fchdir(cwd_) != 0) std::abort();  // the rest of the test would work elsewhere
      close(cwd_);
    }
    if (former_ >= 0) close(former_);
  }
  PrivateShm(const PrivateShm&) = delete;
  PrivateShm& operator=(const PrivateShm&) = delete;

  bool Entered() const { return entered_; }
  const std::string& Why() const { return why_; }

 private:
  int cwd_ = -1;
  int former_ = -1;
  bool inNamespace_ = false;
  bool entered_ = false;
  std::string why_;
};

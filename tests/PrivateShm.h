// A /dev/shm of the test's own (POSIX), for the hosts that may leave one of
// the machine-wide named objects locked, removed or half-made, or that hold
// the event mutex for long on purpose: other test runs on the machine use the
// same names, so such a host runs apart.  The process enters a mount
// namespace of its own and mounts a fresh tmpfs on /dev/shm there, before the
// library opens any named object.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

class PrivateShm {
 public:
  PrivateShm()
      : cwd_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
        formerNamespace_(open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC)) {}

  // Enters the namespace and mounts the tmpfs; the empty text once done,
  // else why it cannot be done here, for the test to skip with.  The mounts
  // are made private first, or the tmpfs would show in the namespace it came
  // from.  Only the calling thread and the threads it starts afterwards are
  // in the namespace.
  std::string Enter() {
    if (unshare(CLONE_NEWNS) != 0) {
      return std::string("needs a mount namespace of its own, which cannot be made here: "
                         "unshare(CLONE_NEWNS): ") +
             std::strerror(errno);
    }
    entered_ = true;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return std::string("cannot make the mounts of its own namespace private: ") +
             std::strerror(errno);
    }
    if (mount("tmpfs", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0) {
      return std::string("cannot mount a tmpfs of its own on /dev/shm: ") + std::strerror(errno);
    }
    if (!std::filesystem::is_empty("/dev/shm")) return "the new /dev/shm is not empty";
    return {};
  }

  // Back in the former namespace the private one ends, and its /dev/shm with
  // it.  Should a thread of the library still be on its way out, it stays in
  // the private namespace: nothing outside sees it.
  ~PrivateShm() {
    if (entered_) setns(formerNamespace_, CLONE_NEWNS);
    if (cwd_ >= 0) {
      if (fchdir(cwd_) != 0) ADD_FAILURE() << "cannot return to the working folder";
      close(cwd_);
    }
    if (formerNamespace_ >= 0) close(formerNamespace_);
  }

  PrivateShm(const PrivateShm&) = delete;
  PrivateShm& operator=(const PrivateShm&) = delete;

 private:
  int cwd_;
  int formerNamespace_;
  bool entered_ = false;
};

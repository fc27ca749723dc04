#include "platform/NamedMutex.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace platform {

// Every handle holds a shared lock (flock) on the object; the kernel drops it
// when the handle closes, also when its process dies, so a handle that can
// take the lock exclusively is the last one.  The handle count is kept
// beside it because other builds of the library on the machine share this
// layout.
struct NamedMutex::Shared {
  std::atomic<uint32_t> ready;  // set once the creator has initialised both mutexes
  pthread_mutex_t meta;         // guards handles
  int32_t handles;
  pthread_mutex_t mutex;        // the named mutex itself
};

namespace {

constexpr uint32_t kReadyMark = 0x4D55544Eu;

std::string ShmName(const Text& name) { return "/" + TextToUtf8(name); }

// Locks a robust mutex; a dead owner's lock is taken over.  Returns 0, or
// EOWNERDEAD when it was taken over, or the failure.
int LockRobust(pthread_mutex_t* m) {
  const int rc = pthread_mutex_lock(m);
  if (rc == EOWNERDEAD) pthread_mutex_consistent(m);
  return rc;
}

bool Locked(int rc) { return rc == 0 || rc == EOWNERDEAD; }

void InitRobust(pthread_mutex_t* m, bool recursive) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
  if (recursive) pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(m, &attr);
  pthread_mutexattr_destroy(&attr);
}

}  // namespace

NamedMutex::NamedMutex(std::string name, int fd, Shared* shared)
    : name_(std::move(name)), fd_(fd), shared_(shared) {}

// Maps an object that another handle created and marks this handle on it.
// Returns nullptr when the object is being removed or never became ready.
std::unique_ptr<NamedMutex> NamedMutex::Attach(const std::string& name, int fd) {
  struct stat linked {};
  // Waits while a last handle decides to remove the object; removed, it has
  // no links left.
  if (flock(fd, LOCK_SH) != 0 || fstat(fd, &linked) != 0 || linked.st_nlink == 0) {
    close(fd);
    return nullptr;
  }
  for (int i = 0; i < 1000; ++i) {  // the creator sizes and initialises it right after creating
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size >= static_cast<off_t>(sizeof(Shared))) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void* p = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  auto* shared = static_cast<Shared*>(p);
  for (int i = 0; i < 1000 && shared->ready.load() != kReadyMark; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  bool attached = false;
  if (shared->ready.load() == kReadyMark && Locked(LockRobust(&shared->meta))) {
    ++shared->handles;
    attached = true;
    pthread_mutex_unlock(&shared->meta);
  }
  if (!attached) {
    munmap(p, sizeof(Shared));
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<NamedMutex>(new NamedMutex(name, fd, shared));
}

std::unique_ptr<NamedMutex> NamedMutex::Open(const Text& name) {
  const std::string shm = ShmName(name);
  const int fd = shm_open(shm.c_str(), O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  return Attach(shm, fd);
}

std::unique_ptr<NamedMutex> NamedMutex::Create(const Text& name) {
  const std::string shm = ShmName(name);
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = shm_open(shm.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      if (flock(fd, LOCK_SH) != 0 || ftruncate(fd, sizeof(Shared)) != 0) {
        close(fd);
        shm_unlink(shm.c_str());
        return nullptr;
      }
      void* p = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      if (p == MAP_FAILED) {
        close(fd);
        shm_unlink(shm.c_str());
        return nullptr;
      }
      auto* shared = static_cast<Shared*>(p);
      InitRobust(&shared->meta, false);
      InitRobust(&shared->mutex, true);
      shared->handles = 1;
      shared->ready.store(kReadyMark);
      return std::unique_ptr<NamedMutex>(new NamedMutex(shm, fd, shared));
    }
    if (errno != EEXIST) return nullptr;
    fd = shm_open(shm.c_str(), O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
      if (auto handle = Attach(shm, fd)) return handle;
    }
    // The object vanished or was being removed in between: try again.
  }
  return nullptr;
}

NamedMutex::~NamedMutex() {
  if (Locked(LockRobust(&shared_->meta))) {
    --shared_->handles;
    pthread_mutex_unlock(&shared_->meta);
  }
  munmap(shared_, sizeof(Shared));
  // Only the last handle gets the lock exclusively; while it holds it no
  // other handle can attach, and a linked object is the one under the name.
  struct stat linked {};
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0 && fstat(fd_, &linked) == 0 && linked.st_nlink > 0) {
    shm_unlink(name_.c_str());
  }
  close(fd_);
}

bool NamedMutex::Wait() {
  const int rc = LockRobust(&shared_->mutex);
  if (!Locked(rc)) return false;
  const pid_t self = gettid();
  if (rc == 0 && owner_.load() == self) {
    ++depth_;
  } else {
    owner_.store(self);
    depth_ = 1;
  }
  return true;
}

// The system refuses an unlock by a thread that does not own the mutex too,
// but the check here keeps such a release away from the mutex altogether,
// where thread checkers would report it.
bool NamedMutex::Release() {
  if (owner_.load() != gettid()) return false;
  if (--depth_ == 0) owner_.store(0);
  return pthread_mutex_unlock(&shared_->mutex) == 0;
}

}  // namespace platform

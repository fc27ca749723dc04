#include "platform/NamedMutex.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace platform {

namespace {

// Every handle holds a shared lock (flock) on the object; the kernel drops it
// when the handle closes, also when its process dies, so a handle that can
// take the lock exclusively is the last one.  The handle count is kept
// beside it because other builds of the library on the machine share this
// layout.
struct Shared {
  std::atomic<uint32_t> ready;  // set once the creator has initialised both mutexes
  pthread_mutex_t meta;         // guards handles
  int32_t handles;
  pthread_mutex_t mutex;        // the named mutex itself
};

}  // namespace

struct NamedMutex::Native {
  std::string name;
  int fd;
  Shared* shared;
  std::atomic<pid_t> owner{0};  // the thread that owns the mutex through this handle
  int depth = 0;                // how often it has taken it; only the owner touches it
};

// How an object comes under the name and how it leaves it.
//
// Making.  A creator builds the whole object in an unnamed file of the
// shared-memory folder (O_TMPFILE): its size, both mutexes, the handle count,
// the ready mark and the creator's own shared lock.  Only then does it link
// the file under the name.  The link fails when the name is taken, and the
// creator then joins what is there.  So an object made here is never seen
// half-made, and a creator killed on the way leaves nothing under the name.
//
// Joining.  An object is used only when it has exactly the size of Shared
// and carries the ready mark; the size is checked before anything is mapped,
// so an empty or short object cannot fault the reader.  Anything else under
// the name is half-made: an older build's creator may still be at work (it
// creates the object under the name itself, takes its shared lock right
// after, and then sizes and initialises it), or a creator died, or another
// program put it there.  A joiner takes its shared lock first and only then
// checks that the object is still linked, so it never keeps a handle on an
// object that was removed meanwhile.
//
// Removing.  Only a process that holds the lock exclusively removes the
// object under the name, and only while the object is still linked: the last
// handle when it closes, and Create when a half-made object has stayed
// half-made for kCreatorGrace.  The exclusive lock proves that no handle and
// no live creator past its first step holds the object; a linked object is
// the one under the name, because no one else unlinks it while the lock is
// held.  The grace covers an older creator between creating the object and
// taking its lock.
//
// Waiting.  No lock is waited for: every lock is tried, and tried again until
// kPatience has passed.  A half-made object that stays locked, by a creator
// slow but alive, is therefore never removed under it, and holds up Create
// no longer than that.
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kReadyMark = 0x4D55544Eu;
// Where shm_open keeps its objects; the unnamed file is made there so that it
// can be linked under the name.
constexpr char kShmFolder[] = "/dev/shm";
constexpr auto kCreatorGrace = std::chrono::milliseconds(100);
constexpr auto kPatience = std::chrono::milliseconds(250);
constexpr auto kRetryPause = std::chrono::milliseconds(1);
// A new attempt follows an object that vanished from the name meanwhile.
constexpr int kAttempts = 100;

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

bool Linked(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && st.st_nlink > 0;
}

// The object mapped, when it is complete; nullptr when it is half-made.
Shared* MapComplete(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size != static_cast<off_t>(sizeof(Shared))) {
    return nullptr;
  }
  void* p = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) return nullptr;
  auto* shared = static_cast<Shared*>(p);
  if (shared->ready.load() == kReadyMark) return shared;
  munmap(p, sizeof(Shared));
  return nullptr;
}

bool IsComplete(int fd) {
  Shared* shared = MapComplete(fd);
  if (shared != nullptr) munmap(shared, sizeof(Shared));
  return shared != nullptr;
}

enum class Found {
  kJoined,     // fd holds a handle's shared lock, and the handle is counted
  kGone,       // the object has left the name: look again
  kNotJoined,  // given up; the object stays where it is
};

// Joins the object open on fd, mapping it at *joined.  Waits, trying again,
// while a remover holds it and, with recover, while it is half-made; gives up
// at deadline.  With recover, a half-made object that stays so for
// kCreatorGrace from the first sight and that nobody holds is removed.
Found JoinObject(const std::string& shm, int fd, bool recover, Clock::time_point deadline,
                 Shared** joined) {
  std::optional<Clock::time_point> halfMadeSince;
  for (;;) {
    if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
      if (!Linked(fd)) return Found::kGone;
      if (Shared* shared = MapComplete(fd)) {
        if (!Locked(LockRobust(&shared->meta))) {
          munmap(shared, sizeof(Shared));
          return Found::kNotJoined;
        }
        ++shared->handles;
        pthread_mutex_unlock(&shared->meta);
        *joined = shared;
        return Found::kJoined;
      }
      flock(fd, LOCK_UN);  // no handle while it waits, or it would keep others from removing it
      if (!recover) return Found::kNotJoined;
      const auto now = Clock::now();
      if (!halfMadeSince) halfMadeSince = now;
      if (now - *halfMadeSince >= kCreatorGrace && flock(fd, LOCK_EX | LOCK_NB) == 0) {
        if (!Linked(fd)) return Found::kGone;
        if (!IsComplete(fd)) return shm_unlink(shm.c_str()) == 0 ? Found::kGone : Found::kNotJoined;
        flock(fd, LOCK_UN);  // its creator finished and left: join it on the next round
        continue;
      }
    }
    if (Clock::now() >= deadline) return Found::kNotJoined;
    std::this_thread::sleep_for(kRetryPause);
  }
}

// Builds a complete object in an unnamed file and links it under the name.
// Returns a descriptor opened through the name, holding a handle's shared
// lock, with the object mapped at *made; -1 with errno EEXIST when the name
// is taken, or -1 on another failure.
int PublishObject(const std::string& shm, Shared** made) {
  constexpr size_t kSize = sizeof(Shared);
  const int unnamed = open(kShmFolder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (unnamed < 0) return -1;
  void* p = MAP_FAILED;
  if (ftruncate(unnamed, kSize) == 0) {
    p = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, unnamed, 0);
  }
  bool linked = false;
  if (p != MAP_FAILED) {
    auto* shared = static_cast<Shared*>(p);
    InitRobust(&shared->meta, false);
    InitRobust(&shared->mutex, true);
    shared->handles = 1;
    shared->ready.store(kReadyMark);
    munmap(p, kSize);
    const std::string self = "/proc/self/fd/" + std::to_string(unnamed);
    const std::string path = kShmFolder + shm;
    linked = flock(unnamed, LOCK_SH) == 0 &&
             linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
  }
  if (!linked) {
    const int failure = errno;
    close(unnamed);
    errno = failure;
    return -1;
  }
  // The handle keeps the object open through its name, under which the
  // process's maps show it.  The unnamed descriptor's lock covers the moment
  // in between.
  const int fd = shm_open(shm.c_str(), O_RDWR | O_CLOEXEC, 0600);
  struct stat mine {}, found {};
  void* q = MAP_FAILED;
  if (fd >= 0 && fstat(unnamed, &mine) == 0 && fstat(fd, &found) == 0 &&
      mine.st_ino == found.st_ino && mine.st_dev == found.st_dev && flock(fd, LOCK_SH) == 0) {
    q = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  close(unnamed);
  if (q == MAP_FAILED) {
    if (fd >= 0) close(fd);
    errno = EEXIST;  // someone else's object is under the name now: join that one
    return -1;
  }
  *made = static_cast<Shared*>(q);
  return fd;
}

std::unique_ptr<NamedMutex> Handle(const std::string& name, int fd, Shared* shared) {
  auto native = std::make_unique<NamedMutex::Native>();
  native->name = name;
  native->fd = fd;
  native->shared = shared;
  return std::make_unique<NamedMutex>(std::move(native));
}

}  // namespace

NamedMutex::NamedMutex(std::unique_ptr<Native> native) : native_(std::move(native)) {}

std::unique_ptr<NamedMutex> NamedMutex::Open(const Text& name) {
  const std::string shm = ShmName(name);
  const int fd = shm_open(shm.c_str(), O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  Shared* shared = nullptr;
  if (JoinObject(shm, fd, false, Clock::now() + kPatience, &shared) != Found::kJoined) {
    close(fd);
    return nullptr;
  }
  return Handle(shm, fd, shared);
}

std::unique_ptr<NamedMutex> NamedMutex::Create(const Text& name) {
  const std::string shm = ShmName(name);
  const auto deadline = Clock::now() + kPatience;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    Shared* shared = nullptr;
    int fd = shm_open(shm.c_str(), O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
      const Found found = JoinObject(shm, fd, true, deadline, &shared);
      if (found == Found::kJoined) {
        return Handle(shm, fd, shared);
      }
      close(fd);
      if (found != Found::kGone) return nullptr;
      continue;
    }
    if (errno != ENOENT) return nullptr;
    fd = PublishObject(shm, &shared);
    if (fd >= 0) return Handle(shm, fd, shared);
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

NamedMutex::~NamedMutex() {
  if (Locked(LockRobust(&native_->shared->meta))) {
    --native_->shared->handles;
    pthread_mutex_unlock(&native_->shared->meta);
  }
  munmap(native_->shared, sizeof(Shared));
  // Only the last handle gets the lock exclusively; while it holds it no
  // other handle can join, and a linked object is the one under the name.
  if (flock(native_->fd, LOCK_EX | LOCK_NB) == 0 && Linked(native_->fd)) shm_unlink(native_->name.c_str());
  close(native_->fd);
}

bool NamedMutex::Wait() {
  const int rc = LockRobust(&native_->shared->mutex);
  if (!Locked(rc)) return false;
  const pid_t self = gettid();
  if (rc == 0 && native_->owner.load() == self) {
    ++native_->depth;
  } else {
    native_->owner.store(self);
    native_->depth = 1;
  }
  return true;
}

// The system refuses an unlock by a thread that does not own the mutex too,
// but the check here keeps such a release away from the mutex altogether,
// where thread checkers would report it.
bool NamedMutex::Release() {
  if (native_->owner.load() != gettid()) return false;
  if (--native_->depth == 0) native_->owner.store(0);
  return pthread_mutex_unlock(&native_->shared->mutex) == 0;
}

}  // namespace platform

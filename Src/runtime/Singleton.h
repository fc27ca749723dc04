// Global singletons.
//
// A process-wide service object lives in a global instance pointer with a
// created flag of its own.  The create procedure makes the object only when
// both say it is absent; the free procedure frees it and clears both, the
// flag only after the destructor has returned.  Nothing is locked: the host
// drives the life cycle from one thread.
#pragma once

namespace singletons {

// Called after every construction and destruction of a singleton, with its
// class name; unit tests watch the life-cycle orders through it.
using Observer = void (*)(const char* className, bool created);
void SetObserver(Observer observer);
void Notify(const char* className, bool created);

}  // namespace singletons

template <class T>
class GlobalSingleton {
 public:
  explicit constexpr GlobalSingleton(const char* className) : className_(className) {}
  GlobalSingleton(const GlobalSingleton&) = delete;
  GlobalSingleton& operator=(const GlobalSingleton&) = delete;

  // Makes the object with make() when absent.  A make() that raises leaves
  // flag and instance as they were.
  template <class Make>
  void Create(Make make) {
    if (created_ || instance_ != nullptr) return;
    T* object = make();
    instance_ = object;
    created_ = true;
    singletons::Notify(className_, true);
  }

  void Create() {
    Create([] { return new T(); });
  }

  void Free() {
    if (!created_ || instance_ == nullptr) return;
    T* object = instance_;
    instance_ = nullptr;
    delete object;
    created_ = false;
    singletons::Notify(className_, false);
  }

  T* Get() const { return instance_; }
  bool Created() const { return created_; }

 private:
  const char* className_;
  T* instance_ = nullptr;
  bool created_ = false;
};

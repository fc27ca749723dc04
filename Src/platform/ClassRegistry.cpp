/*
 * Keeps one process-wide map from name to class, with registering, removing and finding all under
 * the same lock.
 */
#include "platform/ClassRegistry.h"

#include <map>
#include <mutex>

namespace platform {

namespace {

// Built on first use, so a registration made during static start-up already finds it.
std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}

std::map<Text, const RegisteredClass*>& Registry() {
  static std::map<Text, const RegisteredClass*> registry;
  return registry;
}

}  // namespace

void RegisterClass(const Text& name, const RegisteredClass* cls) {
  std::lock_guard<std::mutex> hold(RegistryLock());
  // Stores the pointer as given, so the class object must outlive its entry.
  Registry().emplace(name, cls);
}

void UnRegisterClass(const Text& name) {
  std::lock_guard<std::mutex> hold(RegistryLock());
  Registry().erase(name);
}

const RegisteredClass* FindClass(const Text& name) {
  std::lock_guard<std::mutex> hold(RegistryLock());
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

}  // namespace platform

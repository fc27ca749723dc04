// The class registry: a map from class name to what can make an object of
// that class, so that a window class can be found by its name.
#pragma once

#include "platform/Text.h"

namespace platform {

// What the registry knows of a class.  Window classes derive from it.
class RegisteredClass {
 public:
  virtual ~RegisteredClass() = default;
  // True for classes whose objects are forms (windows).
  virtual bool IsFormClass() const = 0;
};

// Registers cls under name; registering a name again has no effect.
void RegisterClass(const Text& name, const RegisteredClass* cls);
// Removes the name; an unknown name has no effect.
void UnRegisterClass(const Text& name);
// The class registered under name (exact), or nullptr.
const RegisteredClass* FindClass(const Text& name);

}  // namespace platform

// GUID creation.
#pragma once

#include "platform/Text.h"

namespace platform {

// A new version-4 GUID from the operating system's random source, written as
// its 32 upper-case hexadecimal digits without braces or hyphens.
Text NewGuidText();

}  // namespace platform

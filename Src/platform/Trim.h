// Trimming, as the run time's Trim does it: blanks and control characters
// (every character up to U+0020) go from both ends.
#pragma once

#include <string_view>

#include "platform/Text.h"

namespace platform {

// What lies between the leading and trailing blanks and control
// characters; a view into text.
std::u16string_view Trimmed(std::u16string_view text);

// The same as a text of its own.
inline Text Trim(std::u16string_view text) { return Text(Trimmed(text)); }

}  // namespace platform

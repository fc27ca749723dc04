/*
 * Narrows the view from both ends without copying; all-blank text ends up empty.
 */
#include "platform/Trim.h"

namespace platform {

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  return text;
}

}  // namespace platform

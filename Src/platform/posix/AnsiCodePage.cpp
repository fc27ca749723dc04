// POSIX's ANSI code page is UTF-8.
#include "platform/Text.h"

namespace platform {

AnsiText TextToAnsi(std::u16string_view text) { return TextToUtf8(text); }

Text AnsiToText(std::string_view bytes) { return Utf8ToText(bytes); }

}  // namespace platform

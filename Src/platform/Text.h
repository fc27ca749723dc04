// Text types and the one code-page converter of the library.
//
// The library's text is UTF-16 (Text); 8-bit byte text is AnsiText.  On POSIX
// the system's ANSI code page is UTF-8, so the ANSI and UTF-8 conversions are
// one and the same converter; on Windows the ANSI code page is the system's
// own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using Text = std::u16string;
using AnsiText = std::string;

namespace platform {

// UTF-16 to UTF-8.  A lone surrogate becomes EF BF BD (U+FFFD), as the
// Windows UTF-8 code page does.
std::string TextToUtf8(std::u16string_view text);
// The same, appended to out.
void AppendUtf8(std::string& out, std::u16string_view text);

// Whether text is well-formed UTF-16: every surrogate stands in a pair, high
// then low.  Only such a text goes to UTF-8 and back unchanged.
bool IsWellFormedUtf16(std::u16string_view text);

// A file name's UTF-8, for the system calls and libraries that take file
// names as bytes (POSIX, SQLite); none for a name that is not well-formed
// UTF-16, which names no file there: its UTF-8 would carry U+FFFD for each
// lone surrogate and so name another file.
std::optional<std::string> FileNameToUtf8(std::u16string_view name);
// Why such a name opens nothing.
inline constexpr char16_t kNameNotUtf16[] = u"The name is not valid UTF-16.";

// UTF-8 to UTF-16.  Every byte that does not start a well-formed sequence
// (a lone byte of 80 hexadecimal or above, for one) becomes U+FFFD.
Text Utf8ToText(std::string_view bytes);

// The system's ANSI code page: UTF-8 on POSIX, the system's active code page
// on Windows.  A character that the code page lacks becomes the code page's
// default character ("?"); a byte that stands for no character becomes the
// code page's choice (U+FFFD under UTF-8).
AnsiText TextToAnsi(std::u16string_view text);
Text AnsiToText(std::string_view bytes);

// ASCII literal to Text; every byte maps to the character of the same value.
Text AsciiToText(std::string_view ascii);

// Decimal text of an integer.
Text IntToText(int64_t value);

}  // namespace platform

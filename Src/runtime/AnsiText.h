// Conversions between the library's text and bytes in the system's ANSI code
// page (UTF-8 on POSIX, the system's own on Windows).
#pragma once

#include <cstdint>
#include <span>

#include "platform/Text.h"

AnsiText UnicodeToAnsi(const Text& text);
Text AnsiToUnicode(const AnsiText& ansi);
int32_t AnsiByteLength(const Text& text);

// When the ANSI form of text fits into buffer: clears the whole buffer,
// copies the bytes to its start and answers true.  Otherwise answers false
// and leaves the buffer untouched.
bool CopyAnsiToBuffer(const Text& text, std::span<uint8_t> buffer);

// Copies every byte of ansi to the start of bytes, which has room for them.
void AnsiTextToBytes(const AnsiText& ansi, uint8_t* bytes);

// The text on one line: every byte of its ANSI form that is not CR or LF,
// each converted back on its own.
Text StripCrLf(const Text& text);

// The character that one byte stands for, converted on its own.
Text AnsiByteToText(uint8_t byte);

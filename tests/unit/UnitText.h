// Texts in test messages: the library's UTF-16 as UTF-8.
#pragma once

#include <string>

#include "platform/Text.h"

inline std::string U8(const Text& text) { return platform::TextToUtf8(text); }

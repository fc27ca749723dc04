#include "platform/Text.h"

#include <cstring>
#include <type_traits>

namespace platform {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

void AppendUtf16(Text& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 | (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
  }
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Whether a surrogate pair, high then low, starts at text[i].
bool PairAt(std::u16string_view text, size_t i) {
  return text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
         text[i + 1] <= 0xDFFF;
}

// The number of ASCII units text begins with (UTF-8 bytes or UTF-16 units),
// looked at eight bytes at a time.
template <class Unit>
size_t AsciiHead(std::basic_string_view<Unit> text) {
  using Unsigned = std::make_unsigned_t<Unit>;
  constexpr size_t kPerWord = sizeof(uint64_t) / sizeof(Unit);
  constexpr uint64_t kNotAscii = sizeof(Unit) == 1 ? 0x8080808080808080ull : 0xFF80FF80FF80FF80ull;
  size_t n = 0;
  for (; n + kPerWord <= text.size(); n += kPerWord) {
    uint64_t word;
    std::memcpy(&word, text.data() + n, sizeof word);
    if ((word & kNotAscii) != 0) break;
  }
  while (n < text.size() && static_cast<Unsigned>(text[n]) < 0x80) ++n;
  return n;
}

}  // namespace

std::string TextToUtf8(std::u16string_view text) {
  std::string out;
  AppendUtf8(out, text);
  return out;
}

namespace {

// What follows a text's ASCII head: sized exactly, then written.  Apart, so
// that the converters stay small for the texts that are ASCII throughout.
[[gnu::noinline]] void AppendUtf8Rest(std::string& out, std::u16string_view text) {
  size_t bytes = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 0x80) {
      bytes += 1;
    } else if (unit < 0x800) {
      bytes += 2;
    } else if (PairAt(text, i)) {
      bytes += 4;
      ++i;
    } else {
      bytes += 3;  // the rest of the plane, and a lone surrogate as U+FFFD
    }
  }
  const size_t start = out.size();
  out.resize(start + bytes);
  char* p = out.data() + start;
  auto put = [&p](char32_t cp) {
    if (cp < 0x80) {
      *p++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
      *p++ = static_cast<char>(0xC0 | (cp >> 6));
      *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *p++ = static_cast<char>(0xE0 | (cp >> 12));
      *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *p++ = static_cast<char>(0xF0 | (cp >> 18));
      *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    if (!IsSurrogate(text[i])) {
      put(unit);
    } else if (PairAt(text, i)) {
      put(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      put(kReplacement);
    }
  }
}

// Decodes bytes from i on, appending to out.
[[gnu::noinline]] void AppendDecodedRest(Text& out, std::string_view bytes, size_t i) {
  out.reserve(bytes.size());
  while (i < bytes.size()) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2, cp = b & 0x1F, minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3, cp = b & 0x0F, minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4, cp = b & 0x07, minimum = 0x10000;
    }
    bool ok = length != 0 && i + length <= bytes.size();
    for (size_t k = 1; ok && k < length; ++k) {
      unsigned char c = static_cast<unsigned char>(bytes[i + k]);
      if (!IsContinuation(c)) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok) {
      AppendUtf16(out, cp);
      i += length;
    } else {
      out.push_back(kReplacement);
      ++i;
    }
  }
}

}  // namespace

void AppendUtf8(std::string& out, std::u16string_view text) {
  // Statement texts run through here, and most of them are ASCII: that
  // part is copied as it is.
  const size_t ascii = AsciiHead(text);
  char bytes[64];
  if (ascii <= sizeof bytes) {
    for (size_t i = 0; i < ascii; ++i) bytes[i] = static_cast<char>(text[i]);
    out.append(bytes, ascii);
  } else {
    const size_t head = out.size();
    out.resize(head + ascii);
    for (size_t i = 0; i < ascii; ++i) out[head + i] = static_cast<char>(text[i]);
  }
  if (ascii < text.size()) AppendUtf8Rest(out, text.substr(ascii));
}

bool IsWellFormedUtf16(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsSurrogate(text[i])) continue;
    if (!PairAt(text, i)) return false;
    ++i;
  }
  return true;
}

std::optional<std::string> FileNameToUtf8(std::u16string_view name) {
  if (!IsWellFormedUtf16(name)) return std::nullopt;
  return TextToUtf8(name);
}

Text Utf8ToText(std::string_view bytes) {
  // Most texts that come back from the database are ASCII, copied as they are.
  const size_t ascii = AsciiHead(bytes);
  Text out(ascii, u'\0');
  for (size_t i = 0; i < ascii; ++i) out[i] = static_cast<unsigned char>(bytes[i]);
  if (ascii < bytes.size()) AppendDecodedRest(out, bytes, ascii);
  return out;
}

Text AsciiToText(std::string_view ascii) {
  Text out;
  out.reserve(ascii.size());
  for (char c : ascii) out.push_back(static_cast<unsigned char>(c));
  return out;
}

Text IntToText(int64_t value) { return AsciiToText(std::to_string(value)); }

}  // namespace platform

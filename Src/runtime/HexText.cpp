/*
 * Converts between bytes and spaced hexadecimal text. Counting and reading both trim the text and
 * walk it with NextToken, so they agree on where each pair starts. Digits are checked only when a
 * pair is about to be stored, so counting accepts any characters.
 */
#include "runtime/HexText.h"

#include "platform/Exceptions.h"
#include "platform/Trim.h"

namespace {

// One token step: the token and what remains after it.
std::u16string_view NextToken(std::u16string_view& rest) {
  std::u16string_view token;
  if (rest.size() <= 2) {
    token = rest;
    rest = {};
  } else {
    token = rest.substr(0, 2);
    // At least three characters remain here, so the removal stays in range. "1B1B00" gives "1B",
    // loses the next "1", then gives "B0" and is used up.
    rest.remove_prefix(3);  // the third character is skipped, whatever it is
  }
  return token;
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The token must have two characters, as both are read before any check. "1b" gives 1 * 16 + 11 =
// 27.
uint8_t TokenToByte(std::u16string_view token) {
  const int high = HexDigit(token[0]);
  const int low = HexDigit(token[1]);
  if (high < 0 || low < 0) {
    throw platform::EConvertError(u"'$" + Text(token) + u"' is not a valid integer value");
  }
  return static_cast<uint8_t>(high * 16 + low);
}

}  // namespace

int32_t HexTokenCount(const Text& text) {
  std::u16string_view rest = platform::Trimmed(text);
  int32_t steps = 0;
  do {
    NextToken(rest);
    ++steps;
  } while (!rest.empty());
  return steps;
}

void HexTextToBytes(const Text& text, int32_t count, std::span<uint8_t> bytes, int32_t start) {
  std::u16string_view rest = platform::Trimmed(text);
  for (int32_t i = 0;; ++i) {
    const std::u16string_view token = NextToken(rest);
    const int64_t index = static_cast<int64_t>(start) + i;
    // A short token or one that lands outside bytes is passed over unconverted, so it raises
    // nothing. The index still advances, and a skipped place inside bytes keeps its old value.
    if (token.size() == 2 && index >= 0 && index < static_cast<int64_t>(bytes.size())) {
      bytes[static_cast<size_t>(index)] = TokenToByte(token);
    }
    if (i + 1 >= count || rest.empty()) return;
  }
}

Text BytesToHexText(std::span<const uint8_t> bytes) {
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  Text out;
  out.reserve(bytes.size() * 3);
  for (uint8_t b : bytes) {
    if (!out.empty()) out.push_back(u' ');
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
  }
  return out;
}

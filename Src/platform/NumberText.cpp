/*
 * Converts reals to text, and amounts to and from text, without consulting the locale. Amounts
 * stay in integers throughout, so no decimal is lost to binary rounding. Both directions work on
 * an unsigned magnitude and treat the sign apart, because the smallest int64_t has no positive
 * counterpart.
 */
#include "platform/NumberText.h"

#include <charconv>
#include <limits>

#include "platform/Exceptions.h"

namespace platform {

namespace {

// Ten to the power of kDecimals; the two must change together.
constexpr uint64_t kScale = 10000;
constexpr int kDecimals = 4;

[[noreturn]] void FailCurrency(const Text& text) {
  throw EConvertError(u"'" + text + u"' is not a valid currency value");
}

}  // namespace

Text FloatToText(double value) {
  char digits[64];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return AsciiToText(std::string_view(digits, static_cast<size_t>(end - digits)));
}

Text CurrencyToText(int64_t scaled) {
  // Unsigned, so that the smallest amount has a magnitude too.
  const uint64_t magnitude = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  Text decimals = AsciiToText(std::to_string(magnitude % kScale));
  // Restores the leading zeros that the number lost: 50 gives "50", then "0050", and so "0.0050".
  decimals.insert(0, static_cast<size_t>(kDecimals) - decimals.size(), u'0');
  return (scaled < 0 ? u"-" : u"") + AsciiToText(std::to_string(magnitude / kScale)) + u"." + decimals;
}

int64_t TextToCurrency(const Text& text) {
  size_t pos = 0;
  const bool negative = pos < text.size() && text[pos] == u'-';
  if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) ++pos;
  uint64_t magnitude = 0;
  int digits = 0;
  auto addDigit = [&](char16_t c) {
    // Leaves room for the largest digit, so that times 10 plus 9 cannot wrap.
    if (magnitude > (std::numeric_limits<uint64_t>::max() - 9) / 10) FailCurrency(text);
    magnitude = magnitude * 10 + static_cast<uint64_t>(c - u'0');
    ++digits;
  };
  for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos) addDigit(text[pos]);
  int decimals = 0;
  if (pos < text.size() && text[pos] == u'.') {
    for (++pos; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos, ++decimals) {
      // A fifth decimal is refused rather than rounded, even a zero: "1.00000" fails.
      if (decimals == kDecimals) FailCurrency(text);
      addDigit(text[pos]);
    }
  }
  // Digits on either side of the point will do: ".5" and "5." pass, "." and "-" fail.
  if (pos != text.size() || digits == 0) FailCurrency(text);
  // Scales up for the decimals not written: "12.5" has collected 125 and becomes 125000.
  for (; decimals < kDecimals; ++decimals) {
    if (magnitude > std::numeric_limits<uint64_t>::max() / 10) FailCurrency(text);
    magnitude *= 10;
  }
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
  if (magnitude > limit) FailCurrency(text);
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

}  // namespace platform

// Reals and amounts written and read with "." whatever the process's locale.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "CommaLocale.h"
#include "RaisedMessage.h"
#include "platform/NumberText.h"

using platform::CurrencyToText;
using platform::FloatToText;
using platform::TextToCurrency;

namespace {

// Writes and reads the same sample numbers twice, first under the locale the process has and then
// under one with a decimal comma, so that only the locale differs between the runs. Reals are
// checked in writing only, amounts in both directions, and the looser amount texts in reading
// only. The last test covers the texts that must be refused.
struct FloatCase {
  double value;
  const char16_t* text;
};
// At most 15 significant digits are written: 91234567890.6594 has just that many, while the last
// sample has 17 and is rounded to two decimals.
constexpr FloatCase kFloats[] = {
    {587.6594, u"587.6594"},          {4758.3265, u"4758.3265"}, {91234567890.6594, u"91234567890.6594"},
    {0.11, u"0.11"},                  {-2.5, u"-2.5"},           {0, u"0"},
    // A real cannot hold the sample amount to its last decimal.
    {9871234567890.6789, u"9871234567890.68"},
};

// An amount is a whole number of ten-thousandths, so -12345 stands for -1.2345 and no binary
// fraction is involved.
struct AmountCase {
  int64_t scaled;
  const char16_t* text;
};
// Both ends of the 64-bit range are included because the lowest value has no positive counterpart,
// so code that negates first and then writes the digits would overflow.
constexpr AmountCase kAmounts[] = {
    {98712345678906789, u"9871234567890.6789"},
    {0, u"0.0000"},
    {5, u"0.0005"},
    {120000, u"12.0000"},
    {-12345, u"-1.2345"},
    {-5, u"-0.0005"},
    {std::numeric_limits<int64_t>::max(), u"922337203685477.5807"},
    {std::numeric_limits<int64_t>::min(), u"-922337203685477.5808"},
};

// Texts an amount is read from that are not the form CurrencyToText writes.
constexpr AmountCase kOtherAmountTexts[] = {
    {0, u"0.0"}, {0, u"0"}, {120000, u"12"}, {-15000, u"-1.5"}, {15000, u"+1.5"}, {5000, u".5"}, {10000, u"1."},
};

void ExpectWrittenAndReadWithPoint() {
  for (const FloatCase& c : kFloats) EXPECT_EQ(FloatToText(c.value), c.text);
  for (const AmountCase& c : kAmounts) {
    EXPECT_EQ(CurrencyToText(c.scaled), c.text);
    EXPECT_EQ(TextToCurrency(c.text), c.scaled) << platform::TextToUtf8(c.text);
  }
  for (const AmountCase& c : kOtherAmountTexts) {
    EXPECT_EQ(TextToCurrency(c.text), c.scaled) << platform::TextToUtf8(c.text);
  }
}

}  // namespace

TEST(NumberText, RealsAndAmountsAreWrittenAndReadWithAPoint) { ExpectWrittenAndReadWithPoint(); }

TEST(NumberText, UnderALocaleWithADecimalCommaNothingChanges) {
  ScopedCommaLocale comma;
  // Without such a locale on the system the checks would only repeat the test above, so the test
  // reports itself as skipped.
  if (!comma.Active()) GTEST_SKIP() << ScopedCommaLocale::kMissing;
  ExpectWrittenAndReadWithPoint();
  // The comma stays refused even where the locale uses it as its decimal sign.
  EXPECT_THROW(TextToCurrency(u"1,5"), platform::EConvertError);
}

TEST(NumberText, OtherTextsAreNoAmount) {
  // A fifth decimal is refused, not rounded. The two long texts with a point lie one
  // ten-thousandth outside the range on either side, so they must fail and not wrap round.
  for (const char16_t* text : {u"", u"-", u".", u"1,5", u"1.23456", u"abc", u"1e5", u" 1", u"1 ", u"1.2.3",
                               u"--1", u"922337203685477.5808", u"-922337203685477.5809",
                               u"99999999999999999999"}) {
    EXPECT_EQ(RaisedMessage<platform::EConvertError>([&] { TextToCurrency(text); }),
              u"'" + Text(text) + u"' is not a valid currency value");
  }
}

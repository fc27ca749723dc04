// Number texts that do not depend on the process's locale: reals and
// fixed-point amounts are written and read with "." as decimal separator,
// which is what SQL statements need, whatever separator the system uses.
#pragma once

#include <cstdint>

#include "platform/Text.h"

namespace platform {

// The shortest text that reads back as the same value, such as "587.6594",
// "0.11" or "1e+20".
Text FloatToText(double value);

// An amount is held as the run time's currency type holds it: to four
// decimal places, as the value times 10000 in 64 bits.

// The amount's text: an optional "-", the whole part, "." and always four
// decimals (98712345678906789 gives "9871234567890.6789", 0 gives "0.0000").
Text CurrencyToText(int64_t scaled);

// Reads an amount: an optional sign, digits, and optionally "." followed by
// at most four decimals (at least one digit in all).  Raises EConvertError
// for any other text and for an amount outside the 64-bit range.
int64_t TextToCurrency(const Text& text);

}  // namespace platform

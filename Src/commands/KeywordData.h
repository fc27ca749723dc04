// The words of the printer command protocol, in the orders that number them:
// the setting keys, the actions, the key numbers of the numeric getkey
// command and the framing texts.  The keyword tables are filled from these
// lists and the rest of the command layer takes every word from the tables.
#pragma once

#include <array>
#include <cstdint>

// Setting key i (1 to 136) at index i - 1.
extern const std::array<const char*, 136> kSettingKeys;

// Action i (1 to 24) at index i - 1.
extern const std::array<const char*, 24> kActions;

// The 61 key numbers of the numeric getkey command, in field order.
extern const std::array<int16_t, 61> kKeyNumbers;

// The 12 framing texts and verbs, in field order, as bytes.
extern const std::array<const char*, 12> kFraming;

// Small shared functions: job ids, date texts, enumeration texts, model lists,
// tick differences and the little-endian helpers of the commands.
#pragma once

#include <cstdint>

#include "platform/DateTime.h"
#include "platform/Text.h"

// 32 upper-case hexadecimal digits of a new GUID; different at every call.
Text NewJobId();

// "true" or "false".
Text BoolToText(bool value);

TDateTime GetNow();
// The null date: the date-time of "1900-01-01 00:00:00.000" under the
// process-wide formats.
TDateTime GetNullDateTime();
// Whole seconds between a and b, the fraction dropped.
int64_t SecondsBetweenTimes(TDateTime a, TDateTime b);

// End - Start in wrapping 32-bit arithmetic: the elapsed milliseconds also
// across a wrap of the tick counter.
uint32_t TickDiff(uint32_t start, uint32_t end);
void SleepMs(int32_t milliseconds);

// True when "," + name + "," occurs in list; exact and case-sensitive.
bool IsNameInList(const Text& name, const Text& list);

// Texts of printer kind, printer type and command language; empty for any
// other value.
Text PrtKindToText(int32_t value);
Text PrtTypeToText(int32_t value);
Text PrtProtToText(int32_t value);

// bytes[index] := value mod 256, bytes[index + 1] := value div 256.
void PutInt16LE(int16_t value, uint8_t* bytes, int32_t index);
inline uint8_t AsByte(int32_t value) { return static_cast<uint8_t>(value); }
inline int16_t AsSmallInt(int32_t value) { return static_cast<int16_t>(value); }

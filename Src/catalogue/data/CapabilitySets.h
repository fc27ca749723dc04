// The built-in capability sets: which value each model has for each
// permission number, as compiled into the library.
//
// These tables are only data. The capability-set classes fill their record
// slots from kCapabilityRecords, and the capability table script inserts the
// sets in the order of kCapabilitySets.
#pragma once

#include <cstdint>

#include "platform/Text.h"

inline constexpr int kFtnSlotCount = 68;
inline constexpr int kCapabilitySetCount = 27;

struct CapabilitySetData {
  int set;                    // 1..27, the order of insertion
  const char16_t* className;  // u"TConstFtn__VR_S740", ...
  Text (*prtDefName)();       // GetPrtDefName
  Text (*prtNo)();            // GetPrtNo
};
extern const CapabilitySetData kCapabilitySets[kCapabilitySetCount];

// Permission number that every set stores in a slot; a number with two slots
// has one slot per alternative value. nullptr marks the two slots that no
// set fills (22 and 57).
extern const char16_t* const kFtnSlotPmsNo[kFtnSlotCount];

// One record of a set, listed set by set and, within a set, in slot order.
struct CapabilityRecordData {
  int set;
  int slot;
  const char16_t* pmsNo;    // Ftn_PmsNo
  int32_t pmsRes;           // Ftn_PmsRes
  const char16_t* key;      // FtnNo = key + the set's display name
  const char16_t* addTime;  // SysAddDTime, as the text it is read from
  // The few records that differ from a plain record say so here.
  int32_t inUse = 1;                   // FtnInUse
  int32_t isLock = 1;                  // FtnIsLock
  const char16_t* lockTime = nullptr;  // FtnLockDTime; nullptr is the null date
  const char16_t* remark = u"";        // FtnRemarkS01
  bool xx01IsKeyLength = false;        // Xx_S_0064_01 := length of FtnNo, "%.2d"
  const char16_t* xx02 = u"";          // Xx_S_0064_02
};
extern const CapabilityRecordData kCapabilityRecords[90];

// Titles of the two numbers that have capability records but no permission
// row; every other number takes its title from the permission table.
struct PmsTitleData {
  const char16_t* pmsNo;
  const char16_t* title;
};
extern const PmsTitleData kFtnOnlyPmsTitles[2];

// Ftn_Redundant_PmsResTitle by number and value. The bracketed value inside a
// title does not always match the value; the titles are stored as they are.
struct PmsResTitleData {
  const char16_t* pmsNo;
  int32_t value;
  const char16_t* title;
};
extern const PmsResTitleData kPmsResTitles[];
extern const int kPmsResTitleCount;

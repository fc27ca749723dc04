// The permission rules: five numbers answered from built-in model lists on
// the printer base name, every other number by the catalogue's capability
// rows; and the two values that Cmds_DoAfterInitPara_SetPermission derives.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Text.h"

// The model lists, made at load and never changed: "," + names + ",".
extern const Text FTN_Ethernet_GetType01IsY;
extern const Text FTN_0101000001_01IsY;
extern const Text FTN_0102010001_01IsY;
extern const Text FTN_0102020001_02IsY;
extern const Text FTN_0301000001_01IsY;
extern const Text FTN_0301000001_02IsY;
extern const Text FTN_0301000001_03IsY;
extern const Text FTN_9901000001_01IsY;

// Atomic, since the exports that write and read them may run on different
// host threads.
// 1 (type 01) or 0 (unknown); written only by Cmds_DoAfterInitPara_SetPermission.
extern std::atomic<int32_t> Permission_Ethernet_GetType;
// 1 or 2 for the models of the first two "0301000001" lists, else 0; read by
// the configuration-page export, which prints only for 1.
extern std::atomic<int32_t> Permission_PrintConfigInfo_Type;

struct PermissionAnswer {
  int32_t value = 0;
  bool found = false;
  Text tip;
};

// The answer of a fixed rule for the base name, or false when number has no
// fixed rule (exact, case-sensitive comparison).  A fixed rule always finds.
bool AnswerFixedRule(const Text& number, const Text& baseName, PermissionAnswer& answer);

// The catalogue's answer: the Ftn_PmsRes of the single in-force capability
// row of number for the printer whose display name is baseName.  Not found
// without a catalogue, without such a printer row or capability row, and
// with several of either.  Raises nothing of its own.
PermissionAnswer LookupPermission(const Text& number, const Text& baseName);

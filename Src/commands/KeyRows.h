// The two keyword row lists: each name beside its quoted form, one row per
// entry, so that a name can be turned into what goes to the printer.  Both
// lists are held by TUtilityVar, filled by the constructor of TUtilityData
// and emptied by its destructor; in between they are only read.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Text.h"

// A key row.  New rows start with empty texts and zero numbers; no row is
// ever given a number.
class TObjKeyNameIS {
 public:
  virtual ~TObjKeyNameIS() = default;

  Text KeyName;        // "KN__" + key, from TConstKeyName
  AnsiText QuotedKey;  // the key between double-quote characters, from TConstKeyS
  int16_t KeyNo = 0;
  Text QuotedKeyW;     // the quoted key as UTF-16
  int32_t KeyNoW = 0;  // KeyNo, sign-extended
};

// An action row.
class TObjKeyNameDo {
 public:
  virtual ~TObjKeyNameDo() = default;

  Text ActionName;        // "KDoN__" + action, from TConstKeyDoName
  AnsiText QuotedAction;  // the action between double-quote characters, from TConstKeyDo
  Text QuotedActionW;     // the quoted action as UTF-16
};

// Ordered lists, indexed from 0, that own their rows.
using TKeyNameISList = std::vector<std::unique_ptr<TObjKeyNameIS>>;
using TKeyNameDoList = std::vector<std::unique_ptr<TObjKeyNameDo>>;

// The fill operations expect both lists of TUtilityVar to exist and to be
// empty, and the keyword tables to exist.

// Appends the 134 key rows: row j pairs TConstKeyName field j (j + 2 from 10
// on, so "KN__bt_need_pwd" and "KN__bt_small_app" get no row) with
// TConstKeyS field j.
void FillKeyNameIS();
// Appends the 24 action rows in action order, each through AddKeyNameDo.
void FillKeyNameDo();
// Appends row at the end of the action row list, which owns it from then on.
void AddKeyNameDo(std::unique_ptr<TObjKeyNameDo> row);
// Free and remove every row, the last first; an empty list stays empty.
void ClearKeyNameIS();
void ClearKeyNameDo();

// The quoted action of the first row whose action name equals actionName
// exactly (case and length must match); the empty text when none does.
// Runs on any thread without a lock.
AnsiText FindKeyNameDo(const Text& actionName);

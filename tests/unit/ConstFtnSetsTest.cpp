// The capability-set classes: the 68 default slots of the base, and each of
// the 27 classes naming its own model and filling its own slots.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "UnitText.h"
#include "catalogue/ConstFtnSets.h"
#include "catalogue/SqlForms.h"
#include "data/CapabilitySetRows.h"
#include "data/CatalogueModels.h"
#include "data/PermissionRows.h"

namespace {

using MakeSet = std::function<std::unique_ptr<TConstFtnVar>()>;

// Gives every set class the same signature, so that classes of different types fit one table. Each
// call constructs a new set, and the caller owns it.
template <class Set>
std::unique_ptr<TConstFtnVar> Make() {
  return std::make_unique<Set>();
}

// The name is the class name turned into text by the macro, so it must agree letter for letter
// with className in the expected sets.
struct SetClass {
  const char* className;
  MakeSet make;
};

// Each class under the name it has in the code, to be matched with the
// expected sets by that name.
#define TOLVANE_SET_CLASS(name) {#name, Make<name>}
// A set class named in the expected data needs an entry here; without one MakerOf gives null and
// the test of all sets stops there.
const SetClass kSetClasses[] = {
    TOLVANE_SET_CLASS(TConstFtn__VR_S740),         TOLVANE_SET_CLASS(TConstFtn__VR_S740__Xx01),
    TOLVANE_SET_CLASS(TConstFtn__E9),              TOLVANE_SET_CLASS(TConstFtn__VR_G580_P44),
    TOLVANE_SET_CLASS(TConstFtn__Q70),             TOLVANE_SET_CLASS(TConstFtn__Q70R),
    TOLVANE_SET_CLASS(TConstFtn__Q90__KQ_Q90),     TOLVANE_SET_CLASS(TConstFtn__Q95),
    TOLVANE_SET_CLASS(TConstFtn__H630),            TOLVANE_SET_CLASS(TConstFtn__Z6),
    TOLVANE_SET_CLASS(TConstFtn__Q70BT),           TOLVANE_SET_CLASS(TConstFtn__Q70__F83),
    TOLVANE_SET_CLASS(TConstFtn__Q70R_Pro),        TOLVANE_SET_CLASS(TConstFtn__VR_U460),
    TOLVANE_SET_CLASS(TConstFtn__S86Q),            TOLVANE_SET_CLASS(TConstFtn__VR_B860),
    TOLVANE_SET_CLASS(TConstFtn__VR_U470),         TOLVANE_SET_CLASS(TConstFtn__Q70__W2),
    TOLVANE_SET_CLASS(TConstFtn__KV919),           TOLVANE_SET_CLASS(TConstFtn__KV919M),
    TOLVANE_SET_CLASS(TConstFtn__VR_Y8),           TOLVANE_SET_CLASS(TConstFtn__GC6000),
    TOLVANE_SET_CLASS(TConstFtn_Cp__WS400),        TOLVANE_SET_CLASS(TConstFtn__oU7C_AlikeFtn_oU7T),
    TOLVANE_SET_CLASS(TConstFtn__PL500),           TOLVANE_SET_CLASS(TConstFtn__PL700),
    TOLVANE_SET_CLASS(TConstFtn__Lumen2900),
};
#undef TOLVANE_SET_CLASS

const MakeSet* MakerOf(std::string_view className) {
  for (const SetClass& c : kSetClasses) {
    // Comparing with a string_view compares the characters, not the pointers. The result points
    // into the static table and stays valid.
    if (className == c.className) return &c.make;
  }
  return nullptr;
}

// The row of a table of the test data that names that set and slot, if any.
template <class Row, size_t N>
const Row* RowAt(const Row (&rows)[N], int set, int slot) {
  // The rows need no particular order, but the first match wins, so a pair of set and slot should
  // occur once. Null is an ordinary answer: that table says nothing about the slot.
  for (const Row& r : rows) {
    if (r.set == set && r.slot == slot) return &r;
  }
  return nullptr;
}

const expected::CapabilityRecord* RecordAt(int set, int slot) {
  return RowAt(expected::kCapabilityRecords, set, slot);
}

std::string KeyOfModel(int remarkId) {
  for (const auto& m : expected::kCatalogueModels) {
    if (m.remarkId == remarkId) return m.key;
  }
  // ADD_FAILURE marks the test as failed and carries on, which a function with a return value
  // needs: the fatal FAIL() contains a plain return and would not compile here. The two title
  // lookups below do the same.
  ADD_FAILURE() << "no catalogue model " << remarkId;
  return {};
}

std::string PermissionTitle(std::string_view number) {
  // The permission rows are searched first, so their title wins if a number stands in both tables.
  for (const auto& row : expected::kPermissionRows) {
    if (number == row.number) return row.title;
  }
  for (const auto& row : expected::kCapabilityOnlyTitles) {
    if (number == row.number) return row.title;
  }
  ADD_FAILURE() << "no title for " << number;
  return {};
}

std::string ValueTitle(std::string_view number, int32_t value) {
  for (const auto& t : expected::kValueTitles) {
    // The same value has different titles under different numbers, so both must match.
    if (number == t.number && value == t.value) return t.title;
  }
  ADD_FAILURE() << "no value title for " << number << " " << value;
  return {};
}

// An empty text passes, which is why the caller checks the length of 32 separately.
bool IsUpperHex(const std::string& text) {
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// The texts of one record, one line per field, so a difference names the field.
struct RecordFields {
  // The initial values are those of a slot no set has filled: not in use, locked, lock time at the
  // null date, added at day 0. An untouched RecordFields is therefore already the expectation for
  // such a slot.
  int32_t inUse = 0;
  std::string ftnNo;
  int32_t isLock = 1;
  std::string lockTime = expected::kNullDateTime;
  std::string pmsNo;
  int32_t pmsRes = 0;
  std::string prtNo;
  std::string pmsTitle;
  std::string resTitle;
  std::string remark;
  int32_t dateY = 0, dateM = 0, dateD = 0;
  std::string added = "1899-12-30 00:00:00.000";
  int64_t theId = 0;
  std::string xx[5];

  std::string Lines() const {
    std::ostringstream out;
    out << "FtnInUse " << inUse << "\nFtnNo " << ftnNo << "\nFtnIsLock " << isLock << "\nFtnLockDTime " << lockTime
        << "\nFtn_PmsNo " << pmsNo << "\nFtn_PmsRes " << pmsRes << "\nFtn_PrtNo " << prtNo
        << "\nFtn_Redundant_PmsTitle " << pmsTitle << "\nFtn_Redundant_PmsResTitle " << resTitle
        << "\nFtnRemarkS01 " << remark << "\nSysAddDate " << dateY << "-" << dateM << "-" << dateD
        << "\nSysAddDTime " << added << "\nSysTheId " << theId;
    // The array counts from 0 and the field names from 1: xx[0] is Xx_S_0064_01.
    for (int i = 0; i < 5; ++i) out << "\nXx_S_0064_0" << i + 1 << " " << xx[i];
    return out.str();
  }
};

// Times are turned into text before comparing, so they must agree to the millisecond as printed
// and not in the last bits of a floating-point day count.
RecordFields FieldsOf(const TObjFunctn& f) {
  RecordFields r;
  r.inUse = f.FtnInUse;
  r.ftnNo = U8(f.FtnNo);
  r.isLock = f.FtnIsLock;
  r.lockTime = U8(DbDateTimeText(f.FtnLockDTime));
  r.pmsNo = U8(f.Ftn_PmsNo);
  r.pmsRes = f.Ftn_PmsRes;
  r.prtNo = U8(f.Ftn_PrtNo);
  r.pmsTitle = U8(f.Ftn_Redundant_PmsTitle);
  r.resTitle = U8(f.Ftn_Redundant_PmsResTitle);
  r.remark = U8(f.FtnRemarkS01);
  r.dateY = f.SysAddDateY;
  r.dateM = f.SysAddDateM;
  r.dateD = f.SysAddDateD;
  r.added = U8(DbDateTimeText(f.SysAddDTime));
  r.theId = f.SysTheId;
  const ::Text* xx[] = {&f.Xx_S_0064_01, &f.Xx_S_0064_02, &f.Xx_S_0064_03, &f.Xx_S_0064_04, &f.Xx_S_0064_05};
  for (int i = 0; i < 5; ++i) r.xx[i] = U8(*xx[i]);
  return r;
}

// What the set's constructor leaves in a slot: the defaults where the set
// fills nothing, else the record as written out, with the set's own name
// and printer number.  The date columns and the identifier stay 0 until
// the record is inserted.
RecordFields ExpectedFields(const expected::CapabilitySet& set, int slot, const std::string& prtNo) {
  RecordFields e;
  const expected::CapabilityRecord* r = RecordAt(set.set, slot);
  // No row means an unfilled slot, and even the printer number is expected to be empty there,
  // although the set itself has one.
  if (r == nullptr) return e;
  e.inUse = 1;
  // The display name is joined on with nothing in between; any separator has to be part of the
  // key.
  e.ftnNo = std::string(r->key) + set.displayName;
  e.pmsNo = r->number;
  e.pmsRes = r->value;
  e.prtNo = prtNo;
  e.pmsTitle = PermissionTitle(r->number);
  e.resTitle = ValueTitle(r->number, r->value);
  e.added = r->added;
  using namespace expected;
  // A row here replaces all five fields at once, so it must also state those that keep their
  // default. This has to follow the general values above, or they would overwrite inUse again.
  if (const auto* d = RowAt(kRecordDifferences, set.set, slot)) {
    e.inUse = d->inUse;
    e.isLock = d->isLock;
    e.lockTime = d->lockTime;
    e.remark = d->remark;
    e.xx[1] = d->xx02;
  }
  if (const auto* a = RowAt(kAddedReadOtherwise, set.set, slot)) {
    e.added = a->readAs;
  }
  // Must come after ftnNo is complete, since it is the length of key and display name together.
  // "0123000001__PrintSpeed_GetAndSet_01_IsY__E9" has 43 characters and gives "43"; the format
  // pads a length below 10 to two digits.
  if (RowAt(kRecordsKeepingKeyLength, set.set, slot)) {
    char length[16];
    std::snprintf(length, sizeof length, "%.2d", static_cast<int>(e.ftnNo.size()));
    e.xx[0] = length;
  }
  return e;
}

}  // namespace

TEST(ConstFtnVar, HoldsSixtyEightDefaultRecordsListedInSlotOrder) {
  TConstFtn__KV919 set;  // fills no slot
  ASSERT_EQ(set.List().size(), 68u);
  for (int slot = 0; slot < 68; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    TObjFunctn& ftn = set.Slot(slot);
    // The slot and the list entry must be the same object, not equal copies, so a change made
    // through Slot is seen by whoever walks the list.
    EXPECT_EQ(set.List()[static_cast<size_t>(slot)].get(), &ftn);
    EXPECT_EQ(ftn.FtnInUse, 0);
    EXPECT_EQ(ftn.FtnIsLock, 1);
    EXPECT_EQ(U8(DbDateTimeText(ftn.FtnLockDTime)), "1900-01-01 00:00:00.000");
    EXPECT_EQ(ftn.SysAddDTime, 0);
    EXPECT_EQ(ftn.SysTheId, 0);
    EXPECT_EQ(ftn.Ftn_PmsRes, 0);
    EXPECT_TRUE(ftn.FtnNo.empty() && ftn.Ftn_PmsNo.empty() && ftn.Xx_S_0064_01.empty());
  }
  set.ClearList();
  EXPECT_TRUE(set.List().empty());
}

TEST(ConstFtnSets, EachClassNamesItsModelAndFillsItsOwnSlots) {
  for (const expected::CapabilitySet& expectedSet : expected::kCapabilitySets) {
    SCOPED_TRACE(expectedSet.className);
    const MakeSet* make = MakerOf(expectedSet.className);
    // Stops before the null pointer is called. Being fatal, it also leaves the sets after this one
    // unchecked in that run.
    ASSERT_NE(make, nullptr);
    const std::unique_ptr<TConstFtnVar> set = (*make)();
    EXPECT_EQ(U8(set->GetPrtDefName()), expectedSet.displayName);

    // A catalogue model's printer number is its key, one blank and a GUID
    // of the library's own choosing.
    const std::string prtNo = U8(set->GetPrtNo());
    // A remarkId of 0 marks a set without a catalogue model; it carries the placeholder printer
    // number instead of a key with a GUID.
    if (expectedSet.remarkId == 0) {
      EXPECT_EQ(prtNo, expected::kPlaceholderPrtNo);
    } else {
      const std::string prefix = KeyOfModel(expectedSet.remarkId) + " ";
      EXPECT_EQ(prtNo.substr(0, prefix.size()), prefix);
      // The check above does not stop the test, and substr throws when its start lies past the
      // end, so a number that is too short becomes an empty GUID and fails on its length.
      const std::string guid = prtNo.size() > prefix.size() ? prtNo.substr(prefix.size()) : "";
      EXPECT_EQ(guid.size(), 32u) << prtNo;
      EXPECT_TRUE(IsUpperHex(guid)) << prtNo;
    }

    // Fatal, because the loop below indexes the list up to kSlotCount.
    ASSERT_EQ(set->List().size(), static_cast<size_t>(expected::kSlotCount));
    for (int slot = 0; slot < expected::kSlotCount; ++slot) {
      SCOPED_TRACE("slot " + std::to_string(slot));
      // Checks the test data against itself before it is used: the number in the row must be the
      // one assigned to the slot. The null check comes first because comparing a string_view with
      // a null pointer is undefined.
      if (const expected::CapabilityRecord* r = RecordAt(expectedSet.set, slot)) {
        ASSERT_NE(expected::kSlotNumbers[slot], nullptr);
        ASSERT_EQ(std::string_view(r->number), expected::kSlotNumbers[slot]) << "the expected rows disagree";
      }
      const TObjFunctn& ftn = *set->List()[static_cast<size_t>(slot)];
      // The printer number is the one read from the set, since the tables do not hold its GUID.
      // The comparison thereby also shows that each filled record carries its set's own number.
      EXPECT_EQ(FieldsOf(ftn).Lines(), ExpectedFields(expectedSet, slot, prtNo).Lines());
    }
  }
}

TEST(ConstFtnSets, ARecordTakesItsKeyTitlesAndTimeAsTheSetFillsIt) {
  TConstFtn__E9 e9;
  const TObjFunctn& speed = e9.Slot(25);
  // Written out in full, so that this test does not lean on ExpectedFields and the tables, which
  // put the same texts together from parts.
  EXPECT_EQ(U8(speed.FtnNo), "0123000001__PrintSpeed_GetAndSet_01_IsY__E9");
  EXPECT_EQ(speed.Ftn_PmsRes, 3);
  EXPECT_EQ(U8(speed.Ftn_Redundant_PmsTitle), "设置 - 打印速度 - 01(读取或设置类型,比如 可以读取 可以设置 或 ...)");
  EXPECT_EQ(U8(speed.Ftn_Redundant_PmsResTitle), "[3]表示[打印速度 读取或设置类型,比如 可以设置]");
  EXPECT_EQ(U8(DbDateTimeText(speed.SysAddDTime)), "2020-08-11 00:00:00.001");
  // The length of the FtnNo above, kept as text.
  EXPECT_EQ(U8(speed.Xx_S_0064_01), "43");
  EXPECT_EQ(speed.SysAddDateY, 0) << "the date columns are set only at insertion";

  TConstFtn__KV919M kv919m;
  EXPECT_EQ(U8(kv919m.Slot(42).Ftn_Redundant_PmsTitle), "0131000001设置 - 起始页打印位置 - (是否支持 类型)");
  // A filled slot does not always keep the length of its key; only those listed in
  // kRecordsKeepingKeyLength do.
  EXPECT_TRUE(kv919m.Slot(42).Xx_S_0064_01.empty());
}

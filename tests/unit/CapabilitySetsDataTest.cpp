// Guards the transcription of the built-in capability sets: a wrong slot, a
// swapped value or a lost character here changes what the permission
// look-up answers for a printer model.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "UnitText.h"
#include "catalogue/data/CapabilitySets.h"
#include "platform/Text.h"

namespace {


// One expected set. Both tables are walked by position, so entry i has to describe set i + 1, and
// its slots have to ascend because they are compared as a whole list with the slots gathered in
// record order.
struct ExpectedSet {
  int set;
  const char16_t* className;
  const char16_t* displayName;
  // Text before the last blank of the printer number. For set 15 it contains a blank itself, so a
  // printer number cannot be split at its first blank.
  const char16_t* prtNoKey;  // nullptr: the set's own placeholder number
  // An empty list is a statement too: set 19 must have no record at all.
  std::vector<int> slots;
};

// Class, display name, key of the printer number and the filled slots of
// every set, in the order of insertion.
const std::vector<ExpectedSet> kExpectedSets = {
    { 1, u"TConstFtn__VR_S740", u"VR-S740", u"VR_S740__01", {1, 2}},
    { 2, u"TConstFtn__VR_S740__Xx01", u"VR_S740__Xx01", nullptr, {1, 2}},
    { 3, u"TConstFtn__E9", u"E9", u"E9__01", {6, 7, 10, 12, 15, 17, 19, 21, 24, 25, 27, 28, 38, 40, 59}},
    { 4, u"TConstFtn__VR_G580_P44", u"VR-G580(P44)", u"VR_G580_P44__01", {7, 9, 11, 16, 18, 20, 23, 26, 37, 39}},
    { 5, u"TConstFtn__Q70", u"Q70", u"Q70__01", {31, 32, 50, 53, 60}},
    { 6, u"TConstFtn__Q70R", u"Q70R", u"Q70R__01", {32, 53, 60}},
    { 7, u"TConstFtn__Q90__KQ_Q90", u"KQ-Q90", u"Q90__KQ_Q90__01", {53}},
    { 8, u"TConstFtn__Q95", u"Q95", u"Q95__01", {53}},
    { 9, u"TConstFtn__H630", u"H630", u"H630__01", {53}},
    {10, u"TConstFtn__Z6", u"Z6", u"Z6__01", {53}},
    {11, u"TConstFtn__Q70BT", u"Q70BT", u"Q70BT__01", {53, 60}},
    {12, u"TConstFtn__Q70__F83", u"F83", u"Q70__F83__01", {53}},
    {13, u"TConstFtn__Q70R_Pro", u"Q70R Pro", u"Q70R_Pro__01", {53}},
    {14, u"TConstFtn__VR_U460", u"VR-U460", u"VR_U460__01", {54}},
    {15, u"TConstFtn__S86Q", u"S86Q", u"S86Q__01 20200623_171901_0001", {6, 33, 55, 56}},
    {16, u"TConstFtn__VR_B860", u"VR-B860", u"VR_B860__01", {41, 63, 64, 65}},
    {17, u"TConstFtn__VR_U470", u"VR-U470", u"VR_U470__01", {3, 13, 14, 34, 35, 36}},
    {18, u"TConstFtn__Q70__W2", u"W2", u"Q70__W2__01", {29, 30}},
    {19, u"TConstFtn__KV919", u"KV919", u"KV919__01", {}},
    {20, u"TConstFtn__KV919M", u"KV919M", u"KV919M__01", {42, 43, 44, 45, 49, 60, 61, 66}},
    {21, u"TConstFtn__VR_Y8", u"VR-Y8", u"VR_Y8__01", {0}},
    {22, u"TConstFtn__GC6000", u"GC6000", u"GC6000__01", {46, 47, 48, 61}},
    {23, u"TConstFtn_Cp__WS400", u"WS400", u"WS400__01", {4, 5, 8, 52, 58, 62}},
    {24, u"TConstFtn__oU7C_AlikeFtn_oU7T", u"oU7C", u"oU7C__01", {67}},
    {25, u"TConstFtn__PL500", u"PL500", u"PL500__01", {46, 48, 61}},
    {26, u"TConstFtn__PL700", u"PL700", u"PL700__01", {46, 48, 61}},
    {27, u"TConstFtn__Lumen2900", u"Lumen2900", u"Lumen2900__01", {51, 61}},
};

// Set numbers start at 1 and the array at 0. The argument has to lie in 1 to kCapabilitySetCount,
// a range that EachSetFillsExactlyItsSlotsInSlotOrder asserts for the records.
Text DisplayNameOfSet(int set) { return kCapabilitySets[set - 1].prtDefName(); }

// The set's display name completes the key, so sets may share a key and still get different
// numbers. Set 3 slot 25 gives "0123000001__PrintSpeed_GetAndSet_01_IsY__E9".
Text FtnNoOf(const CapabilityRecordData& r) { return Text(r.key) + DisplayNameOfSet(r.set); }

std::string Where(const CapabilityRecordData& r) {
  return "set " + std::to_string(r.set) + " slot " + std::to_string(r.slot);
}

const CapabilityRecordData& RecordAt(int set, int slot) {
  for (const auto& r : kCapabilityRecords) {
    if (r.set == set && r.slot == slot) return r;
  }
  // ADD_FAILURE is used because an ASSERT macro returns void and cannot stand in a function with a
  // result. The first record is returned only to have a valid reference; the test has failed by
  // then.
  ADD_FAILURE() << "no record for set " << set << " slot " << slot;
  return kCapabilityRecords[0];
}

// A title belongs to a number and a value together, as one number can have several values. The
// first match wins and nullptr means no title.
const char16_t* ResTitleOf(const Text& pmsNo, int32_t value) {
  for (int i = 0; i < kPmsResTitleCount; ++i) {
    if (kPmsResTitles[i].pmsNo == pmsNo && kPmsResTitles[i].value == value) return kPmsResTitles[i].title;
  }
  return nullptr;
}

// The first "_dd_" after the number and its two underscores.
int TwoDigitCode(const Text& key) {
  // The search starts behind the ten digits and "__". In
  // "0123000001__PrintSpeed_GetAndSet_01_IsY__" it stops at i = 32 and returns 1. Writing the
  // bound as i + 3 < size keeps the last index in range and avoids an unsigned wrap for short
  // keys.
  for (size_t i = 12; i + 3 < key.size(); ++i) {
    auto digit = [&](size_t at) { return key[at] >= u'0' && key[at] <= u'9'; };
    if (key[i] == u'_' && digit(i + 1) && digit(i + 2) && key[i + 3] == u'_') {
      return (key[i + 1] - u'0') * 10 + (key[i + 2] - u'0');
    }
  }
  return -1;
}

TEST(CapabilitySetsData, SetsAreInInsertionOrderWithTheirModels) {
  // A fatal check, because the loop indexes kExpectedSets with the bounds of the other table.
  ASSERT_EQ(kExpectedSets.size(), static_cast<size_t>(kCapabilitySetCount));
  std::set<Text> prtNos;
  for (int i = 0; i < kCapabilitySetCount; ++i) {
    const CapabilitySetData& s = kCapabilitySets[i];
    const ExpectedSet& e = kExpectedSets[i];
    SCOPED_TRACE("set " + std::to_string(e.set));
    EXPECT_EQ(s.set, e.set);
    EXPECT_EQ(Text(s.className), Text(e.className));
    // The two members are functions that are called below, so a null pointer has to end the test
    // here.
    ASSERT_NE(s.prtDefName, nullptr);
    ASSERT_NE(s.prtNo, nullptr);
    EXPECT_EQ(U8(s.prtDefName()), U8(e.displayName));
    const Text prtNo = s.prtNo();
    if (e.prtNoKey == nullptr) {
      EXPECT_EQ(U8(prtNo), "Xx_PrtNo_20200816_104601");
    } else {
      // A printer number is its model's key, one blank and a GUID.
      const Text prefix = Text(e.prtNoKey) + u" ";
      // substr shortens its count for a number that is too short, so the comparison fails instead
      // of throwing. The next check then demands at least one character after the blank; the GUID
      // itself is not compared.
      EXPECT_EQ(U8(prtNo.substr(0, prefix.size())), U8(prefix));
      EXPECT_GT(prtNo.size(), prefix.size());
    }
    EXPECT_TRUE(prtNos.insert(prtNo).second) << "printer number shared with another set";
  }
}

// One pass checks the order of the records and gathers the slots per set; the second loop compares
// each gathered list with the expected one.
TEST(CapabilitySetsData, EachSetFillsExactlyItsSlotsInSlotOrder) {
  std::map<int, std::vector<int>> filled;
  // Set 0 lies below the first valid set, so the first record passes the order check and skips the
  // slot comparison.
  int previousSet = 0;
  int previousSlot = -1;
  for (const auto& r : kCapabilityRecords) {
    SCOPED_TRACE(Where(r));
    // Sets and slots serve as array indexes in the other tests, so their ranges are asserted
    // rather than merely expected.
    ASSERT_GE(r.set, 1);
    ASSERT_LE(r.set, kCapabilitySetCount);
    ASSERT_GE(r.slot, 0);
    ASSERT_LT(r.slot, kFtnSlotCount);
    EXPECT_GE(r.set, previousSet) << "sets out of order";
    // Strictly ascending within a set, so no set fills a slot twice.
    if (r.set == previousSet) {
      EXPECT_GT(r.slot, previousSlot) << "slots out of order or repeated";
    }
    previousSet = r.set;
    previousSlot = r.slot;
    filled[r.set].push_back(r.slot);
  }
  for (const auto& e : kExpectedSets) {
    // operator[] creates an empty list for a set without records, which is what set 19 expects.
    EXPECT_EQ(filled[e.set], e.slots) << "set " << e.set;
  }
}

TEST(CapabilitySetsData, SlotMapAgreesWithEveryRecord) {
  std::set<int> usedSlots;
  for (const auto& r : kCapabilityRecords) {
    SCOPED_TRACE(Where(r));
    // Building a Text from a null pointer is undefined, so this has to come before the comparison.
    ASSERT_NE(kFtnSlotPmsNo[r.slot], nullptr);
    EXPECT_EQ(Text(r.pmsNo), Text(kFtnSlotPmsNo[r.slot]));
    // Ten digits and two underscores make the 12 characters compared here. They tie the key to the
    // record's own number, which was just tied to the slot.
    EXPECT_EQ(U8(Text(r.key).substr(0, 12)), U8(Text(r.pmsNo) + u"__")) << "key names another number";
    usedSlots.insert(r.slot);
  }
  for (int slot = 0; slot < kFtnSlotCount; ++slot) {
    // Slots 22 and 57 are the gaps: they have neither a number nor a record. Each of the other
    // slots needs both, so a number entered without a record is noticed as well.
    const bool unfilled = slot == 22 || slot == 57;
    EXPECT_EQ(kFtnSlotPmsNo[slot] == nullptr, unfilled) << "slot " << slot;
    EXPECT_EQ(usedSlots.count(slot) == 0, unfilled) << "slot " << slot;
    if (kFtnSlotPmsNo[slot] != nullptr) {
      EXPECT_EQ(Text(kFtnSlotPmsNo[slot]).size(), 10u) << "slot " << slot;
    }
  }

  // Only these numbers hold two alternative values, each in a pair of
  // neighbouring slots.
  std::map<Text, std::vector<int>> slotsOfNumber;
  for (int slot = 0; slot < kFtnSlotCount; ++slot) {
    // Slots are added in ascending order, so the lists can be compared directly with the pairs
    // below.
    if (kFtnSlotPmsNo[slot] != nullptr) slotsOfNumber[kFtnSlotPmsNo[slot]].push_back(slot);
  }
  const std::set<std::vector<int>> expectedPairs = {{7, 8},   {9, 10},  {11, 12}, {16, 17}, {18, 19}, {20, 21},
                                                    {23, 24}, {25, 26}, {37, 38}, {39, 40}, {55, 56}};
  std::set<std::vector<int>> pairs;
  for (const auto& [number, slots] : slotsOfNumber) {
    // A number with three slots would enter as a list of three and break the comparison, so this
    // also proves that no number has more than two.
    if (slots.size() > 1) pairs.insert(slots);
  }
  EXPECT_EQ(pairs, expectedPairs);
  // With 11 numbers in pairs, 44 have a single slot: 44 + 22 = 66 filled slots, and the two gaps
  // bring the total to 68.
  EXPECT_EQ(slotsOfNumber.size(), 55u);
}

TEST(CapabilitySetsData, PrimaryKeysAreUniqueAndOneLockedRowPerModelAndNumber) {
  std::set<Text> ftnNos;
  std::set<std::pair<Text, Text>> locked;
  for (const auto& r : kCapabilityRecords) {
    SCOPED_TRACE(Where(r));
    const Text ftnNo = FtnNoOf(r);
    EXPECT_TRUE(ftnNos.insert(ftnNo).second) << "repeated FtnNo " << U8(ftnNo);
    EXPECT_LE(ftnNo.size(), 128u);
    // Set 15 fills both slots of the pair 55 and 56, which share one number. That is allowed
    // because slot 56 has isLock 3, so only slot 55 counts as in force.
    if (r.inUse == 1 && r.isLock == 1) {
      EXPECT_TRUE(locked.insert({kCapabilitySets[r.set - 1].prtNo(), r.pmsNo}).second)
          << "two rows in force for one model and number";
    }
  }
}

TEST(CapabilitySetsData, OnlySet2Slot1IsLeftOutOfTheTable) {
  int inUse = 0;
  for (const auto& r : kCapabilityRecords) {
    SCOPED_TRACE(Where(r));
    const bool leftOut = r.set == 2 && r.slot == 1;
    EXPECT_EQ(r.inUse, leftOut ? 0 : 1);
    if (r.inUse == 1) ++inUse;
  }
  // 90 is also the sum of the slot lists in kExpectedSets. A new record therefore needs its slot
  // there and both totals here adjusted.
  EXPECT_EQ(std::size(kCapabilityRecords), 90u);
  EXPECT_EQ(inUse, 89);
}

TEST(CapabilitySetsData, ExceptionFieldsAndDefaults) {
  // A record that departs from the common values, which are isLock 1, a null lockTime and empty
  // remark and xx02. A new exception needs an entry here, or the default branch below rejects it.
  struct Case {
    int set, slot;
    int32_t isLock;
    // nullptr demands a null pointer in the record; an empty text would not do.
    const char16_t* lockTime;
    const char16_t* remark;
    const char16_t* xx02;
  };
  const Case cases[] = {
      {15, 55, 1, nullptr, u"old:Hex1B2152____x ,ID:20200815_185101,in ToolLabel____x", u""},
      {15, 56, 3, u"2020-08-15 19:15:01.000", u"Hex1B2152____x ,ID:20200815_185101,in ToolLabel____x", u""},
      {3, 7, 1, nullptr, u"", u"xxxx20200816_115701"},
  };
  for (const auto& r : kCapabilityRecords) {
    SCOPED_TRACE(Where(r));
    const auto* c = std::find_if(std::begin(cases), std::end(cases),
                                 [&](const Case& k) { return k.set == r.set && k.slot == r.slot; });
    if (c == std::end(cases)) {
      EXPECT_EQ(r.isLock, 1);
      EXPECT_EQ(r.lockTime, nullptr);
      EXPECT_EQ(Text(r.remark), u"");
      EXPECT_EQ(Text(r.xx02), u"");
      continue;
    }
    EXPECT_EQ(r.isLock, c->isLock);
    if (c->lockTime == nullptr) {
      EXPECT_EQ(r.lockTime, nullptr);
    } else {
      ASSERT_NE(r.lockTime, nullptr);
      EXPECT_EQ(Text(r.lockTime), Text(c->lockTime));
    }
    EXPECT_EQ(Text(r.remark), Text(c->remark));
    EXPECT_EQ(Text(r.xx02), Text(c->xx02));
  }
  // Slots 55 and 56 share one number, so the value is what tells the two alternatives apart.
  EXPECT_EQ(RecordAt(15, 56).pmsRes, 2);
  EXPECT_EQ(RecordAt(15, 55).pmsRes, 1);
}

TEST(CapabilitySetsData, KeyLengthIsKeptInExactlyTheListedRecords) {
  std::set<std::pair<int, int>> expected = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 7}, {3, 15}, {3, 25},
                                            {11, 53}, {11, 60}, {14, 54}, {15, 33}, {15, 55}, {15, 56}};
  // Set 6 is flagged in all its slots, but set 5 also fills slots 31 and 50, which must stay
  // unflagged.
  for (int set : {5, 6}) {
    for (int slot : {32, 53, 60}) expected.insert({set, slot});
  }
  for (int set : {7, 8, 9, 10, 12, 13}) expected.insert({set, 53});
  // The list above has 13 pairs and the loops add 6 each, which makes 25. The set swallows a
  // repeated pair, so a duplicate in the list would show up here.
  ASSERT_EQ(expected.size(), 25u);

  std::set<std::pair<int, int>> actual;
  for (const auto& r : kCapabilityRecords) {
    if (r.xx01IsKeyLength) actual.insert({r.set, r.slot});
  }
  EXPECT_EQ(actual, expected);
}

TEST(CapabilitySetsData, KeysCarryTheirValueAndEndAsListed) {
  const std::set<std::pair<int, int>> functnState = {{3, 21}, {3, 24}, {4, 18}, {4, 20}, {4, 23}};
  for (const auto& r : kCapabilityRecords) {
    SCOPED_TRACE(Where(r) + " " + U8(r.key));
    const Text key = r.key;
    // The two digits in a key repeat the record's value, except in set 3 slot 25, whose key says
    // 01 while its value is 3. The value therefore has to be read from pmsRes and not parsed out
    // of the key.
    const int expectedCode = (r.set == 3 && r.slot == 25) ? 1 : r.pmsRes;
    EXPECT_EQ(TwoDigitCode(key), expectedCode);
    const auto endsWith = [&](std::u16string_view tail) {
      // The length test comes first; otherwise the subtraction would wrap for a short key and
      // compare would throw.
      return key.size() >= tail.size() && key.compare(key.size() - tail.size(), tail.size(), tail) == 0;
    };
    // These keys end in "__" as well, so they have to be sorted out before the general rule, which
    // forbids the ".FunctnState__" ending for the others.
    if (functnState.count({r.set, r.slot}) != 0) {
      EXPECT_TRUE(endsWith(u"_IsY.FunctnState__"));
    } else if (r.set == 5 && r.slot == 60) {
      // This key has no closing "__", so its display name follows "IsY" directly in the FtnNo. It
      // is compared whole to keep it that way.
      EXPECT_EQ(U8(key), "9902010001__FormSetting_TabFactoryVisible_01_IsY");
    } else {
      EXPECT_TRUE(endsWith(u"__"));
      EXPECT_FALSE(endsWith(u".FunctnState__"));
    }
  }
  EXPECT_EQ(U8(RecordAt(3, 25).key), "0123000001__PrintSpeed_GetAndSet_01_IsY__");
  EXPECT_EQ(RecordAt(3, 25).pmsRes, 3);
}

TEST(CapabilitySetsData, AddTimesAreFullDateTimesButOne) {
  for (const auto& r : kCapabilityRecords) {
    SCOPED_TRACE(Where(r));
    const std::string t = U8(r.addTime);
    // This time has one field fewer than the others, so it is compared literally and skips the
    // shape check.
    if (r.set == 15 && r.slot == 33) {
      EXPECT_EQ(t, "2020-08-18 09:10.001");
      continue;
    }
    ASSERT_EQ(t.size(), 23u) << t;
    for (size_t i = 0; i < t.size(); ++i) {
      // Separators sit at 4 and 7, 10, 13 and 16, and 19, as in "2020-08-15 19:15:01.000"; 0 marks
      // a place where a digit is due.
      const char sep = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : i == 19 ? '.' : 0;
      if (sep != 0) {
        EXPECT_EQ(t[i], sep) << t;
      } else {
        EXPECT_TRUE(t[i] >= '0' && t[i] <= '9') << t;
      }
    }
    EXPECT_EQ(t.substr(0, 5), "2020-") << t;
  }
}

TEST(CapabilitySetsData, EveryRecordHasExactlyOneValueTitleAndEveryTitleIsUsed) {
  std::set<std::pair<Text, int32_t>> titled;
  for (int i = 0; i < kPmsResTitleCount; ++i) {
    const Text title = kPmsResTitles[i].title;
    SCOPED_TRACE(U8(kPmsResTitles[i].pmsNo) + " " + std::to_string(kPmsResTitles[i].value));
    EXPECT_TRUE(titled.insert({kPmsResTitles[i].pmsNo, kPmsResTitles[i].value}).second) << "title listed twice";
    EXPECT_EQ(title.substr(0, 1), u"[");
    EXPECT_NE(title.find(u"]表示["), Text::npos);
    EXPECT_EQ(title.back(), u']');
  }
  std::set<std::pair<Text, int32_t>> used;
  for (const auto& r : kCapabilityRecords) {
    SCOPED_TRACE(Where(r));
    EXPECT_NE(ResTitleOf(r.pmsNo, r.pmsRes), nullptr);
    used.insert({r.pmsNo, r.pmsRes});
  }
  // Equality works in both directions: a record's pair without a title and a title without a
  // record each break it. The 90 records share 66 pairs of number and value.
  EXPECT_EQ(used, titled);
  EXPECT_EQ(kPmsResTitleCount, 66);
}

TEST(CapabilitySetsData, TitlesKeepTheirExactCharacters) {
  struct Case {
    const char16_t* pmsNo;
    int32_t value;
    const char* title;
  };
  // The number in the first brackets is not always the value: 0121000003 with value 5 starts with
  // "[1]". Titles are therefore found through the value field, and their text is not to be
  // generated or parsed.
  const Case cases[] = {
      {u"9999020101", 2, "[2]表示[某些总的开关(不是细化的开关) - 切刀 -  不带切刀]"},
      {u"0302000001", 1, "[1]表示[要提示][请确保打印机处于无纸状态，再进行前侦测学习操作！{0}继续吗？]"},
      {u"0121000003", 2, "[1]表示[纸张类型 - 指令 类型 - (02_StrKey_VR_G580_P44)]"},
      {u"0121000003", 5, "[1]表示[纸张类型 - 指令 类型 - (05_Cmd01Key_E9_Hex1B1273)]"},
      {u"0123000005", 5, "[5]表示[打印浓度 - 指令 类型 - 设置指令类型 - (05_Cmd01Key_E9_Hex1d73657473XX)]"},
      {u"0304000001", 2, "[1]表示[还原出厂设置 - 指令 类型 - Hex1B2152]"},
      {u"0121000001", 1, "[1]表示[纸张类型 读取或设置类型,比如 可以读取 可以设置 或 ...]"},
      {u"0306000001", 2, "[2]表示[...等 - 模块测试 - (是否支持 类型) - 不支持]"},
      {u"0301000001", 3, "[3]表示[1b 1b 00]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.pmsNo) + " " + std::to_string(c.value));
    const char16_t* title = ResTitleOf(c.pmsNo, c.value);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(U8(title), c.title);
  }

  // Checked by position. The blanks belong to the texts: the first title ends in one, and the
  // second has none between its number and the next word.
  ASSERT_EQ(U8(kFtnOnlyPmsTitles[0].pmsNo), "0102080001");
  EXPECT_EQ(U8(kFtnOnlyPmsTitles[0].title), "0102080001 设置 - 蓝牙 - 获取蓝牙程序版本号 - 读取或设置类型 ");
  ASSERT_EQ(U8(kFtnOnlyPmsTitles[1].pmsNo), "0131000001");
  EXPECT_EQ(U8(kFtnOnlyPmsTitles[1].title), "0131000001设置 - 起始页打印位置 - (是否支持 类型)");
}

}  // namespace

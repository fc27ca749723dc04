// The capability-set classes: the 68 default slots of the base, and each of
// the 27 classes naming its own model and filling its own slots.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "UnitText.h"
#include "catalogue/ConstFtnSets.h"
#include "catalogue/data/CapabilitySets.h"
#include "catalogue/SqlForms.h"

namespace {


template <class Set>
std::unique_ptr<TConstFtnVar> Make() {
  return std::make_unique<Set>();
}

struct NamedSet {
  std::function<std::unique_ptr<TConstFtnVar>()> make;
  const char* displayName;
};

// Class and display name of the sets, in the order of insertion.
const NamedSet kNamedSets[] = {
    {Make<TConstFtn__VR_S740>, "VR-S740"},
    {Make<TConstFtn__VR_S740__Xx01>, "VR_S740__Xx01"},
    {Make<TConstFtn__E9>, "E9"},
    {Make<TConstFtn__VR_G580_P44>, "VR-G580(P44)"},
    {Make<TConstFtn__Q70>, "Q70"},
    {Make<TConstFtn__Q70R>, "Q70R"},
    {Make<TConstFtn__Q90__KQ_Q90>, "KQ-Q90"},
    {Make<TConstFtn__Q95>, "Q95"},
    {Make<TConstFtn__H630>, "H630"},
    {Make<TConstFtn__Z6>, "Z6"},
    {Make<TConstFtn__Q70BT>, "Q70BT"},
    {Make<TConstFtn__Q70__F83>, "F83"},
    {Make<TConstFtn__Q70R_Pro>, "Q70R Pro"},
    {Make<TConstFtn__VR_U460>, "VR-U460"},
    {Make<TConstFtn__S86Q>, "S86Q"},
    {Make<TConstFtn__VR_B860>, "VR-B860"},
    {Make<TConstFtn__VR_U470>, "VR-U470"},
    {Make<TConstFtn__Q70__W2>, "W2"},
    {Make<TConstFtn__KV919>, "KV919"},
    {Make<TConstFtn__KV919M>, "KV919M"},
    {Make<TConstFtn__VR_Y8>, "VR-Y8"},
    {Make<TConstFtn__GC6000>, "GC6000"},
    {Make<TConstFtn_Cp__WS400>, "WS400"},
    {Make<TConstFtn__oU7C_AlikeFtn_oU7T>, "oU7C"},
    {Make<TConstFtn__PL500>, "PL500"},
    {Make<TConstFtn__PL700>, "PL700"},
    {Make<TConstFtn__Lumen2900>, "Lumen2900"},
};

}  // namespace

TEST(ConstFtnVar, HoldsSixtyEightDefaultRecordsListedInSlotOrder) {
  TConstFtn__KV919 set;  // fills no slot
  ASSERT_EQ(set.List().size(), 68u);
  for (int slot = 0; slot < 68; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    TObjFunctn& ftn = set.Slot(slot);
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
  ASSERT_EQ(std::size(kNamedSets), static_cast<size_t>(kCapabilitySetCount));
  for (int i = 0; i < kCapabilitySetCount; ++i) {
    const NamedSet& named = kNamedSets[i];
    SCOPED_TRACE(named.displayName);
    const std::unique_ptr<TConstFtnVar> set = named.make();
    EXPECT_EQ(U8(set->GetPrtDefName()), named.displayName);
    EXPECT_EQ(U8(set->GetPrtNo()), U8(kCapabilitySets[i].prtNo()));

    std::set<int> expectedSlots;
    for (const CapabilityRecordData& r : kCapabilityRecords) {
      if (r.set == i + 1) expectedSlots.insert(r.slot);
    }
    std::set<int> filled;
    for (size_t slot = 0; slot < set->List().size(); ++slot) {
      const TObjFunctn& ftn = *set->List()[slot];
      if (ftn.FtnNo.empty()) {
        EXPECT_EQ(ftn.FtnInUse, 0) << "slot " << slot;
        continue;
      }
      filled.insert(static_cast<int>(slot));
      const Text name = set->GetPrtDefName();
      EXPECT_EQ(U8(ftn.FtnNo.substr(ftn.FtnNo.size() - name.size())), U8(name)) << "slot " << slot;
      EXPECT_EQ(U8(ftn.Ftn_PrtNo), U8(set->GetPrtNo())) << "slot " << slot;
      EXPECT_EQ(U8(ftn.Ftn_PmsNo), U8(kFtnSlotPmsNo[slot])) << "slot " << slot;
      EXPECT_EQ(ftn.FtnInUse, (i + 1 == 2 && slot == 1) ? 0 : 1) << "slot " << slot;
    }
    EXPECT_EQ(filled, expectedSlots);
  }
}

TEST(ConstFtnSets, ARecordTakesItsKeyTitlesAndTimeAsTheSetFillsIt) {
  TConstFtn__E9 e9;
  const TObjFunctn& speed = e9.Slot(25);
  EXPECT_EQ(U8(speed.FtnNo), "0123000001__PrintSpeed_GetAndSet_01_IsY__E9");
  EXPECT_EQ(speed.Ftn_PmsRes, 3);
  EXPECT_EQ(U8(speed.Ftn_Redundant_PmsTitle), "设置 - 打印速度 - 01(读取或设置类型,比如 可以读取 可以设置 或 ...)");
  EXPECT_EQ(U8(speed.Ftn_Redundant_PmsResTitle), "[3]表示[打印速度 读取或设置类型,比如 可以设置]");
  EXPECT_EQ(U8(DbDateTimeText(speed.SysAddDTime)), "2020-08-11 00:00:00.001");
  EXPECT_EQ(U8(speed.Xx_S_0064_01), "43");
  EXPECT_EQ(speed.SysAddDateY, 0) << "the date columns are set only at insertion";

  TConstFtn__KV919M kv919m;
  EXPECT_EQ(U8(kv919m.Slot(42).Ftn_Redundant_PmsTitle), "0131000001设置 - 起始页打印位置 - (是否支持 类型)");
  EXPECT_TRUE(kv919m.Slot(42).Xx_S_0064_01.empty());
}

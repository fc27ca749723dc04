/*
 * Turns the static rows of kCapabilityRecords into the filled slots of one capability set.
 * FillRecord joins each row with the model names that the set itself supplies and looks up the
 * titles in the permission tables. A slot that no row names keeps its defaults, so its FtnInUse
 * stays 0 and it is not written.
 */
#include "catalogue/ConstFtnSets.h"

#include "catalogue/data/PermissionRows.h"
#include "platform/DateTime.h"

namespace {

// The title of the permission row of the number; the two numbers without a
// row have titles of their own.
Text PmsTitleOf(const Text& pmsNo) {
  for (const PermissionRowData& row : kPermissionRows) {
    if (row.pmsNo == pmsNo) return row.title;
  }
  for (const PmsTitleData& own : kFtnOnlyPmsTitles) {
    if (own.pmsNo == pmsNo) return own.title;
  }
  return Text();
}

// Number and value must both match; an unlisted pair gives an empty title, not an error.
Text PmsResTitleOf(const Text& pmsNo, int32_t value) {
  for (int i = 0; i < kPmsResTitleCount; ++i) {
    if (kPmsResTitles[i].pmsNo == pmsNo && kPmsResTitles[i].value == value) return kPmsResTitles[i].title;
  }
  return Text();
}

// At least two decimal digits, as "%.2d" writes them.
Text TwoDigits(size_t value) {
  Text digits = platform::IntToText(static_cast<int64_t>(value));
  if (digits.size() < 2) digits.insert(digits.begin(), u'0');
  return digits;
}

void FillRecord(TObjFunctn& ftn, const CapabilityRecordData& row, const TConstFtnVar& set) {
  ftn.FtnInUse = row.inUse;
  ftn.FtnNo = row.key + set.GetPrtDefName();
  ftn.Ftn_PmsNo = row.pmsNo;
  ftn.Ftn_PmsRes = row.pmsRes;
  ftn.Ftn_PrtNo = set.GetPrtNo();
  ftn.Ftn_Redundant_PmsTitle = PmsTitleOf(ftn.Ftn_PmsNo);
  ftn.Ftn_Redundant_PmsResTitle = PmsResTitleOf(ftn.Ftn_PmsNo, ftn.Ftn_PmsRes);
  ftn.SysAddDTime = platform::StrToDateTime(row.addTime);
  ftn.FtnIsLock = row.isLock;
  // Without a lock time the null date from the record's constructor stays.
  if (row.lockTime != nullptr) ftn.FtnLockDTime = platform::StrToDateTime(row.lockTime);
  ftn.FtnRemarkS01 = row.remark;
  // FtnNo must be complete by now, since its length is stored: 7 characters give "07", 41 give
  // "41".
  if (row.xx01IsKeyLength) ftn.Xx_S_0064_01 = TwoDigits(ftn.FtnNo.size());
  ftn.Xx_S_0064_02 = row.xx02;
}

}  // namespace

void FillCapabilityRecords(TConstFtnVar& target, int set) {
  for (const CapabilityRecordData& row : kCapabilityRecords) {
    if (row.set == set) FillRecord(target.Slot(row.slot), row, target);
  }
}

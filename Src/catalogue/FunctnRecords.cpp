#include "catalogue/FunctnRecords.h"

#include "catalogue/DbCmn.h"
#include "platform/Exceptions.h"
#include "runtime/CommonFunctions.h"

TObjFunctn::TObjFunctn() : FtnLockDTime(GetNullDateTime()) {}

TObjFunctn::~TObjFunctn() = default;

void TObjFunctn::PrepareInsert() {
  SetSysTheId();
  SetAddDate();
}

void TObjFunctn::SetSysTheId() {
  TObjDbCmn* next = G_DbCmn.Get();
  // Without the object a record could not be numbered at all; the insert
  // reports this as its own failure instead of dereferencing nothing.
  if (next == nullptr) throw platform::Exception(u"The next-identifier object does not exist");
  SysTheId = next->NextId(u"Prt_Functn", u"SysTheId");
}

void TObjFunctn::SetAddDate() {
  const platform::DateTimeParts parts = platform::DecodeDateTime(SysAddDTime);
  SysAddDateY = parts.Year;
  SysAddDateM = parts.Month;
  SysAddDateD = parts.Day;
}

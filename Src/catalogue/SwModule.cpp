/*
 * Maintains a module's owned printer records, searching the list from the front before each append
 * so that AddSupportPrt adds no PrtNo twice.
 */
#include "catalogue/SwModule.h"

#include "platform/Exceptions.h"

TObjSwModule::~TObjSwModule() { ClearSupportPrts(); }

bool TObjSwModule::AddSupportPrt(const Text& prtNo) {
  int32_t index = -1;
  if (FindSupportPrt(prtNo, index)) {
    throw platform::Exception(u"(ERROR)(Tolvane)20200323_182501 (ThePrtIsInSwmSupportPrts)");
  }
  auto prt = std::make_unique<TObjPrt>();
  prt->PrtNo = prtNo;
  SupportPrts.push_back(std::move(prt));
  return true;
}

bool TObjSwModule::FindSupportPrt(const Text& prtNo, int32_t& index) const {
  for (size_t i = 0; i < SupportPrts.size(); ++i) {
    if (SupportPrts[i]->PrtNo == prtNo) {
      index = static_cast<int32_t>(i);
      return true;
    }
  }
  index = -1;
  return false;
}

// Popping from the back fixes the order of destruction, which vector's clear() does not promise.
void TObjSwModule::ClearSupportPrts() {
  while (!SupportPrts.empty()) SupportPrts.pop_back();
}

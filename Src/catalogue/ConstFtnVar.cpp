/*
 * Makes one default record per slot up front, so a set only overwrites fields and never appends.
 */
#include "catalogue/ConstFtnVar.h"

TConstFtnVar::TConstFtnVar() {
  FList.reserve(kFtnSlotCount);
  for (int slot = 0; slot < kFtnSlotCount; ++slot) FList.push_back(std::make_unique<TObjFunctn>());
}

TConstFtnVar::~TConstFtnVar() { ClearList(); }

void TConstFtnVar::ClearList() {
  while (!FList.empty()) FList.pop_back();
}

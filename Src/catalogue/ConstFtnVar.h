// TConstFtnVar: the base of the built-in capability sets.  A set owns 68
// capability records, one per slot; a slot always stands for the same
// permission number, whichever set fills it.  Each set names its model
// through IConstFtnVar.
#pragma once

#include <memory>
#include <vector>

#include "catalogue/FunctnRecords.h"
#include "catalogue/data/CapabilitySets.h"
#include "platform/Text.h"

class IConstFtnVar {
 public:
  virtual ~IConstFtnVar() = default;
  // The printer number of the set's model, the same text at every call.
  virtual Text GetPrtNo() const = 0;
  // The display name of the set's model, the same text at every call.
  virtual Text GetPrtDefName() const = 0;
};

class TConstFtnVar : public IConstFtnVar {
 public:
  // The 68 records, each at the defaults of TObjFunctn, list entry i being
  // slot i.
  TConstFtnVar();
  ~TConstFtnVar() override;
  TConstFtnVar(const TConstFtnVar&) = delete;
  TConstFtnVar& operator=(const TConstFtnVar&) = delete;

  // Frees the records from the last slot down to slot 0, emptying the list.
  void ClearList();

  // The records in slot order; empty after ClearList.
  const std::vector<std::unique_ptr<TObjFunctn>>& List() const { return FList; }
  // The record of slot index (0 to 67); std::out_of_range after ClearList.
  TObjFunctn& Slot(int index) { return *FList.at(static_cast<size_t>(index)); }

 private:
  std::vector<std::unique_ptr<TObjFunctn>> FList;
};

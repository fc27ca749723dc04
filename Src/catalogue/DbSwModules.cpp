/*
 * Builds the module list from kSwModules when the singleton is created. The constructor adds each
 * module and then attaches its printers, finding the module again by Id through FindModule. An
 * exception while filling leaves the constructor, so no half-filled object remains.
 */
#include "catalogue/DbSwModules.h"

#include "catalogue/data/BuiltInLists.h"
#include "platform/Exceptions.h"
#include "runtime/Singletons.h"

GlobalSingleton<TDbSwModules> G_DbSwModules("TDbSwModules");

void CreateDbSwModules() { G_DbSwModules.Create(); }
void FreeDbSwModules() { G_DbSwModules.Free(); }
bool DbSwModulesCreated() { return G_DbSwModules.Created(); }

TDbSwModules::TDbSwModules() { FillBuiltInModules(); }

TDbSwModules::~TDbSwModules() { Clear(); }

bool TDbSwModules::AddModule(const Text& id, const Text& name, const Text& remark, int32_t index,
                             const Text& controlName) {
  auto module = std::make_unique<TObjSwModule>();
  module->Id = id;
  module->Name = name;
  module->Remark = remark;
  module->Index = index;
  module->ControlName = controlName;
  Modules.push_back(std::move(module));
  return true;
}

bool TDbSwModules::FindModule(const Text& id, int32_t& index) const {
  for (size_t i = 0; i < Modules.size(); ++i) {
    // The first match wins, so a later module with the same Id cannot be reached by Id.
    if (Modules[i]->Id == id) {
      index = static_cast<int32_t>(i);
      return true;
    }
  }
  index = -1;
  return false;
}

bool TDbSwModules::AddPrtToModule(const Text& id, const Text& prtNo) {
  int32_t index = -1;
  if (!FindModule(id, index)) throw platform::Exception(u"(ERROR)(Tolvane)20200324_084001 (SwmNotExists)");
  return Modules[static_cast<size_t>(index)]->AddSupportPrt(prtNo);
}

void TDbSwModules::Clear() {
  while (!Modules.empty()) Modules.pop_back();
}

void TDbSwModules::FillBuiltInModules() {
  for (const SwModuleData& m : kSwModules) {
    // The module must be in the list before its printers are added, because AddPrtToModule
    // searches for it and raises when it is absent. Ids in the table must be unique, or the
    // printers of the second module would go to the first.
    AddModule(m.id, m.name, m.remark, m.index, m.controlName);
    for (Text (*prtNo)() : m.printers) {
      // Unused places in the printer array are null and are skipped.
      if (prtNo != nullptr) AddPrtToModule(m.id, prtNo());
    }
  }
}

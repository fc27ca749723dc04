// TDbSwModules: the built-in list of the host's setting modules, each with
// the printers that support it, made when the library becomes ready.  The
// list owns its modules.  Nothing in the library reads it after it is made.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "catalogue/SwModule.h"
#include "platform/Text.h"
#include "runtime/Singleton.h"

class TDbSwModules {
 public:
  // The ten built-in modules in index order, with their printers.
  TDbSwModules();
  virtual ~TDbSwModules();
  TDbSwModules(const TDbSwModules&) = delete;
  TDbSwModules& operator=(const TDbSwModules&) = delete;

  // Appends a module with these values and answers true; an Id already used
  // is not refused.
  bool AddModule(const Text& id, const Text& name, const Text& remark, int32_t index,
                 const Text& controlName);
  // True with the index of the first module whose Id equals id exactly
  // (case-sensitive); else false with index -1.
  bool FindModule(const Text& id, int32_t& index) const;
  // Adds the printer to the first module with that Id and answers true.  No
  // such module raises platform::Exception
  // "(ERROR)(Tolvane)20200324_084001 (SwmNotExists)"; a printer already in
  // the module raises as TObjSwModule::AddSupportPrt.
  bool AddPrtToModule(const Text& id, const Text& prtNo);
  // Frees the modules from the last to the first.
  void Clear();

  std::vector<std::unique_ptr<TObjSwModule>> Modules;

 private:
  void FillBuiltInModules();
};

extern GlobalSingleton<TDbSwModules> G_DbSwModules;

// TObjSwModule: one setting module of the host tool (a printer setting such
// as the print density) with the printers that support it.  The module owns
// its printer records; in each only PrtNo is set.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "catalogue/PrtRecords.h"
#include "platform/Text.h"

class TObjSwModule {
 public:
  TObjSwModule() = default;
  virtual ~TObjSwModule();
  TObjSwModule(const TObjSwModule&) = delete;
  TObjSwModule& operator=(const TObjSwModule&) = delete;

  // Appends a record with that PrtNo and answers true.  A printer number
  // already listed raises platform::Exception
  // "(ERROR)(Tolvane)20200323_182501 (ThePrtIsInSwmSupportPrts)" and leaves
  // the list unchanged.
  bool AddSupportPrt(const Text& prtNo);
  // True with the index of the first record whose PrtNo equals prtNo exactly
  // (case-sensitive); else false with index -1.
  bool FindSupportPrt(const Text& prtNo, int32_t& index) const;
  // Frees the printer records from the last to the first.
  void ClearSupportPrts();

  Text Id;           // 32 upper-case hexadecimal digits
  Text Name;
  Text Remark;
  int32_t Index = 0; // position of the module, from 1
  Text ControlName;  // a control of the host's window
  std::vector<std::unique_ptr<TObjPrt>> SupportPrts;
};

// TDbPrts: the built-in list of eight printer records, made when the library
// becomes ready.  The list owns its records.  Nothing in the library reads it
// after it is made.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "catalogue/PrtRecords.h"
#include "platform/Text.h"
#include "runtime/Singleton.h"

class TDbPrts {
 public:
  // The eight built-in printers, in their order.
  TDbPrts();
  virtual ~TDbPrts();
  TDbPrts(const TDbPrts&) = delete;
  TDbPrts& operator=(const TDbPrts&) = delete;

  // Appends a record with these fields (all others empty or zero) and
  // answers true.
  bool AddPrt(const Text& prtNo, const Text& prtDefName, const Text& prtBasName, const Text& prtTitle,
              const Text& prtDesc, int32_t prtRemarkId, const Text& prtRemarkS01, int32_t prtType);

  std::vector<std::unique_ptr<TObjPrt>> Prts;
};

extern GlobalSingleton<TDbPrts> G_DbPrts;

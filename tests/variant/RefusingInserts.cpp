// What the Windows test build adds to the library's own objects to make
// TolvaneRefusingInserts.dll: exports through which a host test makes the
// SQLite compiled into the library refuse chosen inserts (InsertRefusal.h).
#include "InsertRefusal.h"

extern "C" {

void TOLVANE_STDCALL TolvaneTest_RefuseInserts(const char* table, int32_t allowedInserts, int32_t connections) {
  insert_refusal::Begin(table, allowedInserts, connections);
}

int32_t TOLVANE_STDCALL TolvaneTest_RefusedInserts() { return insert_refusal::Refused(); }

void TOLVANE_STDCALL TolvaneTest_EndRefusals() { insert_refusal::End(); }

}  // extern "C"

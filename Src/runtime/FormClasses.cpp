/*
 * Ties the name "TfrmUltPrinter" to one static class object; both functions must spell the name
 * alike for removal to find it.
 */
#include "runtime/FormClasses.h"

#include "platform/ClassRegistry.h"
#include "platform/Form.h"
#include "runtime/FrmUltPrinter.h"

namespace {

const platform::TFormClassOf<TfrmUltPrinter> kFrmUltPrinterClass;

}  // namespace

void RegisterFrmUltPrinter() { platform::RegisterClass(u"TfrmUltPrinter", &kFrmUltPrinterClass); }

void UnRegisterFrmUltPrinter() { platform::UnRegisterClass(u"TfrmUltPrinter"); }

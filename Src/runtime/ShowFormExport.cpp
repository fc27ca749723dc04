// Cmds_ShowForm: a registered window class shown by name as a modal dialog.
#include <memory>

#include "platform/ClassRegistry.h"
#include "platform/Form.h"
#include "runtime/CmnException.h"
#include "runtime/ExportFrame.h"

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_ShowForm(const TolvaneChar* Name) try {
  const Text name = WideCharToText(Name);
  return Guarded(u"ERRNO:20200727_180001,Msg:", [&]() -> TolvaneBool {
    // The prefix is added here, so "UltPrinter" looks up "TfrmUltPrinter"; a nil Name reads as
    // empty and looks up plain "Tfrm".
    const platform::RegisteredClass* found = platform::FindClass(u"Tfrm" + name);
    if (found == nullptr || !found->IsFormClass()) return 0;
    const auto* formClass = dynamic_cast<const platform::TFormClass*>(found);
    if (formClass == nullptr) return 0;
    // Owned by this scope, so the form is destroyed after a normal close and also when ShowModal
    // raises, before Guarded rewords the failure.
    const std::unique_ptr<platform::TForm> form = formClass->Create();
    form->ShowModal();
    return 1;
  });
} EXPORT_BOUNDARY

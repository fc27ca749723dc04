/*
 * Loads comctl32 at run time, finds its functions by name and registers the list view class. The
 * first call that gets through all of these steps fixes the result for the later ones.
 */
#include "platform/win32/CommonControls.h"

#include "platform/Exceptions.h"
#include "platform/win32/SystemLibrary.h"

namespace platform::win32 {

namespace {

template <class Fn>
void Resolve(HMODULE module, Fn& fn, const char* name) {
  if (!FindFunction(module, name, fn)) throw Exception(u"The common controls lack " + AsciiToText(name));
}

CommonControls Load() {
  // Never freed: see the header.
  const HMODULE module = LoadSystemLibrary(L"comctl32.dll");
  if (module == nullptr) {
    throw Exception(u"The common controls cannot be loaded: " + SystemErrorText(GetLastError()));
  }
  // Each step from here on may raise. The handler below then gives the module back, so that a
  // failed attempt leaves no reference behind for the next one to add to.
  try {
    decltype(&InitCommonControlsEx) init = nullptr;
    CommonControls controls;
    Resolve(module, init, "InitCommonControlsEx");
    Resolve(module, controls.imageListCreate, "ImageList_Create");
    Resolve(module, controls.imageListDestroy, "ImageList_Destroy");
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
    if (!init(&classes)) throw Exception(u"The common controls cannot register the list view");
    return controls;
  } catch (...) {
    FreeLibrary(module);
    throw;
  }
}

}  // namespace

const CommonControls& LoadCommonControls() {
  // A load that raises leaves the static unmade; the next window tries again.
  static const CommonControls controls = Load();
  return controls;
}

}  // namespace platform::win32

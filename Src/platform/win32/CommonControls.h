// The system's common controls (comctl32), which draw the grid of a form.
//
// They are loaded with the first window that shows a grid, not with the
// library, so that hosts that never show one do not load them; once loaded
// they stay for the life of the process, because the system may still hold
// messages and timers of theirs after the window has gone.
#pragma once

#include "platform/win32/Win32.h"

#include <commctrl.h>

namespace platform::win32 {

struct CommonControls {
  decltype(&ImageList_Create) imageListCreate = nullptr;
  decltype(&ImageList_Destroy) imageListDestroy = nullptr;
};

// The common controls, loaded and with their list view class registered.
// Raises Exception when they cannot be loaded; the next call tries again.
const CommonControls& LoadCommonControls();

}  // namespace platform::win32

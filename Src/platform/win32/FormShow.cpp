// TForm::ShowModal: the form in a native window of its own.  The window
// needs no module of its own: it is drawn by the system, and only the common
// controls of its grid are loaded with the first one (CommonControls.h).
#include "platform/Form.h"
#include "platform/win32/FormWindow.h"

namespace platform {

void TForm::ShowModal() {
  win32::FormWindow window(*this);
  window.ShowModal();
}

}  // namespace platform

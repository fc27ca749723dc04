// The Windows build has no window view yet: showing a form fails at once,
// before anything is drawn.
#include "platform/Exceptions.h"
#include "platform/Form.h"

namespace platform {

void TForm::ShowModal() {
  throw Exception(u"The diagnostic window is not available in the Windows build of the library");
}

}  // namespace platform

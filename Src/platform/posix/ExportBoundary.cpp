#include "platform/ExportBoundary.h"

namespace platform {

// Every host of the POSIX library catches C++ exceptions.
void RethrowFromExport(Text (*)()) { throw; }

}  // namespace platform

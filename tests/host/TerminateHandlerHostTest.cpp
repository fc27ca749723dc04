// On Windows the library's failures reach hosts without GCC's C++ run time
// through a terminate handler that the library installs while it is loaded:
// it must hand every other case to the handler it found, and give that
// handler back when it is unloaded, or a C++ host that set its own would be
// left with one inside an unloaded library.
#include <exception>

#include "HostFixture.h"

#if defined(_WIN32)

namespace {

[[noreturn]] void HostsOwnHandler() { std::abort(); }

}  // namespace

TEST_F(HostTest, TheLibrarysTerminateHandlerStandsOnlyWhileItIsLoaded) {
  lib.Unload();
  const std::terminate_handler before = std::set_terminate(HostsOwnHandler);
  lib.Load();
  EXPECT_NE(std::get_terminate(), HostsOwnHandler);
  // A C++ host of the shared run time still catches the failure by type.
  EXPECT_EQ(CmnMessageOf([&] { TOLVANE_FN(lib, Cmds_SetIsDebug)(1); }),
            "CmnException:ERRNO:20200711_134901");
  lib.Unload();
  EXPECT_EQ(std::get_terminate(), HostsOwnHandler);
  std::set_terminate(before);
}

#endif

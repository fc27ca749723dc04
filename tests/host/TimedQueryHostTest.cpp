// The timed version query as a host sees it before readiness: the tick runs
// on the thread that called CmdsInit while it dispatches messages, renames
// the marker, and its port calls reach nothing yet.
#include <chrono>
#include <thread>

#include "HostFixture.h"
#include "PrinterSimulator.h"

TEST_F(HostTest, TheTimedQueryRunsWhileTheHostDispatchesMessages) {
  TempFolder folder;
  StartWithLog(folder.File("host.log"));
  PrinterSimulator sim;
  sim.Register(RegistrationsOf(lib));
  const HostText debugFolder = U(folder.Prefix());
  TOLVANE_FN(lib, Cmds_SetBaseDbgPath)(debugFolder.c_str());
  WriteFile(folder.File("Test01Falg.txt"), "");
  const std::string renamed = folder.File("Test01Falg --RenameByExe.txt");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!Exists(renamed) && std::chrono::steady_clock::now() < deadline) {
    TOLVANE_FN(lib, TolvaneProcessMessages)();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(Exists(renamed));
  EXPECT_FALSE(Exists(folder.File("Test01Falg.txt")));
  EXPECT_TRUE(sim.Records().empty()) << "port calls wait for readiness";
  EXPECT_EQ(HostLogMessages(folder.File("host.log")), std::vector<std::string>{"...FTmA_Timer..."});
  TOLVANE_FN(lib, CmdsUnInit)();
}

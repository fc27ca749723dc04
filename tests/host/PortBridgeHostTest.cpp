// The port and event bridge as a host sees it before readiness (the library
// cannot become ready yet: readiness needs the catalogue).
#include "HostFixture.h"
#include "PrinterSimulator.h"

// Registers a simulated printer's callbacks with the library and then calls the port exports while
// it is not ready, expecting false answers and an empty call record in the simulator. The tests
// cover a library that was never started and one that has run CmdsInit only. Registration comes
// first in each, so an empty record means that the library held the calls back and not that it had
// nothing to call.
TEST_F(HostTest, RegistrationsNeedNoStartAndOnlyTheEventOneAnswers) {
  PrinterSimulator sim;
  sim.Register(RegistrationsOf(lib));
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_RegCommunicationED)(nullptr), 1);
  TOLVANE_FN(lib, Cmds_RegIoWriteData)(nullptr);
  EXPECT_TRUE(sim.Records().empty());
}

TEST_F(HostTest, PortCallsBeforeReadinessCallNothingAndLogNothing) {
  TempFolder folder;
  StartWithLog(folder.File("host.log"));
  PrinterSimulator sim;
  sim.Register(RegistrationsOf(lib));
  // 7 is a marker: reading 0 afterwards proves that the export wrote State.
  int32_t state = 7;
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_OpenPort)(&state), 0);
  EXPECT_EQ(state, 0) << "State is cleared also when nothing is called";
  state = 7;
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_ClosePort)(&state), 0);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_IsPortOpen)(), 0);
  const uint8_t data[3] = {0x1B, 0x1B, 0x00};
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_WriteData)(data, 3), 0);
  uint8_t buf[4] = {};
  int32_t actual = 5;
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_ReadData)(buf, 4, &actual), 0);
  // Unlike State, the count of bytes read keeps the caller's value when the read is refused.
  EXPECT_EQ(actual, 5);
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_ReadBuf)(1, 2, 3, 4, 5, 6), 0);
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_ReadDataEOF)(1, 2, 3, 4), 0);
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_ReadBufEOF)(1, 2, 3, 4, 5, 6, 7, 8), 0);
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_OpenPort)(nullptr), 0);
  EXPECT_TRUE(sim.Records().empty());
  EXPECT_FALSE(Exists(folder.File("host.log"))) << "no line was written";
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(HostTest, PortCallsBeforeCmdsInitAnswerFalse) {
  PrinterSimulator sim;
  sim.Register(RegistrationsOf(lib));
  // Even without CmdsInit the refused open clears State.
  int32_t state = 3;
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_OpenPort)(&state), 0);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_IsPortOpen)(), 0);
  EXPECT_TRUE(sim.Records().empty());
}

// A started library whose port calls reach the printer simulator.
//
// These tests are linked with the static core, so they set G_AppIsReady
// themselves to reach the paths behind the ready gate without building the
// catalogue; every test starts from the load state again (LoadStateReset.cpp).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostLog.h"
#include "PrinterSimulator.h"
#include "TestSupport.h"
#include "platform/Text.h"
#include "runtime/Globals.h"
#include "runtime/Tolvane.h"

// The registration exports of the statically linked library.
inline PortRegistrations StaticRegistrations() {
  return {&Cmds_RegIoIsPortOpen,  &Cmds_RegIoOpenPort,   &Cmds_RegIoClosePort,
          &Cmds_RegIoWriteData,   &Cmds_RegIoReadData,   &Cmds_RegIoReadBuf,
          &Cmds_RegIoReadDataEOF, &Cmds_RegIoReadBufEOF, &Cmds_RegCommunicationED};
}

class ReadyLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    CmdsInit();
    sim.Register(StaticRegistrations());
    G_AppIsReady = true;
  }
  void TearDown() override { CmdsUnInit(); }

  // Turns the host log on, into a file of the test's folder.
  void LogToFile() {
    const Text path = platform::Utf8ToText(LogFile());
    Cmds_SetLogFile(reinterpret_cast<const TolvaneChar*>(path.c_str()));
    Cmds_SetIsDebug(1);
  }
  std::string LogFile() const { return folder.File("host.log"); }
  std::vector<std::string> LogMessages() const { return HostLogMessages(LogFile()); }

  // The bytes of a hexadecimal text such as "1B 1C 26".
  static std::vector<uint8_t> HexBytes(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 3) {
      bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
  }

  TempFolder folder;
  PrinterSimulator sim;
};

// Reading back a host log that a worker may still be writing.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostLog.h"
#include "TestSupport.h"

namespace {

const char kWhole[] = "2026-12-28 03:40:51.123:(UtilityFlag)(Tolvane):Down Begin\r\n";
// A line whose write was under way when the log was read.
const char kUnfinished[] = "2026-12-28 03:40:5";

}  // namespace

TEST(HostLogReading, AnUnfinishedLastLineIsLeftOutOnlyWhileAWorkerMayWrite) {
  TempFolder folder;
  const std::string log = folder.File("host.log");
  WriteFile(log, std::string(kWhole) + kUnfinished);
  EXPECT_EQ(HostLogMessages(log, LogLines::WholeOnly), std::vector<std::string>{"Down Begin"});
  EXPECT_NONFATAL_FAILURE(HostLogMessages(log, LogLines::All), "host-log line out of layout");

  WriteFile(log, kUnfinished);
  EXPECT_TRUE(HostLogMessages(log, LogLines::WholeOnly).empty());
  WriteFile(log, std::string(kWhole) + kWhole);
  EXPECT_EQ(HostLogMessages(log, LogLines::WholeOnly),
            (std::vector<std::string>{"Down Begin", "Down Begin"}));
}

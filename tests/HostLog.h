// Reading the host log back in tests.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "TestSupport.h"

// The messages of the host-log lines (after the time stamp and the tags),
// checking the layout of every line.
inline std::vector<std::string> HostLogMessages(const std::string& logFile) {
  static const std::regex kLine(
      R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}:\(UtilityFlag\)\(Tolvane\):(.*)$)");
  std::vector<std::string> messages;
  for (const std::string& line : CrLfLines(ReadFile(logFile))) {
    std::smatch m;
    if (std::regex_match(line, m, kLine)) {
      messages.push_back(m[1]);
    } else {
      ADD_FAILURE() << "host-log line out of layout: " << line;
    }
  }
  return messages;
}

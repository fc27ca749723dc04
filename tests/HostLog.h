// Reading the host log back in tests.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "TestSupport.h"

// Which lines of a host log to read. Once every writer has stopped, the log
// is read whole. While a worker may still be writing, a reader can meet the
// last line part-way through its write, so only the lines that already end
// in CR LF are read.
enum class LogLines { All, WholeOnly };

// The messages of the host-log lines (after the time stamp and the tags),
// checking the layout of every line read.
inline std::vector<std::string> HostLogMessages(const std::string& logFile,
                                                LogLines which = LogLines::All) {
  static const std::regex kLine(
      R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}:\(UtilityFlag\)\(Tolvane\):(.*)$)");
  std::string content = ReadFile(logFile);
  if (which == LogLines::WholeOnly) {
    const size_t lastEnd = content.rfind("\r\n");
    content.erase(lastEnd == std::string::npos ? 0 : lastEnd + 2);
  }
  std::vector<std::string> messages;
  for (const std::string& line : CrLfLines(content)) {
    std::smatch m;
    if (std::regex_match(line, m, kLine)) {
      messages.push_back(m[1]);
    } else {
      ADD_FAILURE() << "host-log line out of layout: " << line;
    }
  }
  return messages;
}

// The events of font downloads as the host received them, one line each.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventLine.h"
#include "PrinterSimulator.h"

// The events as lines (EventLine).  Checks on the way what every event of a
// download carries: codes A 2 and B 1, and the fixed integers.
inline std::vector<std::string> EventLines(const std::vector<PrinterSimulator::Event>& events) {
  std::vector<std::string> lines;
  for (const PrinterSimulator::Event& e : events) {
    EXPECT_EQ(e.codeA, 2);
    EXPECT_EQ(e.codeB, 1);
    EXPECT_EQ(e.one, 1);
    EXPECT_EQ(e.oneViaPtr, 1);
    EXPECT_EQ(e.zero1, 0);
    EXPECT_EQ(e.zero2, 0);
    for (const PrinterSimulator::EventText& text : e.texts) {
      EXPECT_EQ(text.count, static_cast<int32_t>(text.bytes.size()));
    }
    lines.push_back(EventLine(e));
  }
  return lines;
}

// The events of a download up to "proA.Max:" + total: the opening events
// and the port's state.
inline std::vector<std::string> OpeningEventLines(int total) {
  return {"3 LblPInfo.Visible:1", "3 proA.Visible:1", "1", "3 proA.Position:0",
          "4 OpenPortState:1",    "3 proA.Max:" + std::to_string(total)};
}

// The two events of a package accepted at the first read of its answer.
inline std::vector<std::string> AcceptedPackageLines(int total, int index, int size, int sent) {
  const std::string t = std::to_string(total), i = std::to_string(index),
                    s = std::to_string(size), d = std::to_string(sent);
  return {"4 DownPkgResponseState:1", "2 " + t + "," + i + "," + s + "," + d + " TotalPackage:" + t +
                                          " CurrPkgIdx:" + i + " TotalSize:" + s +
                                          " DownedSizeNum:" + d};
}

// The closing events of a whole download.
inline std::vector<std::string> SuccessEndLines() {
  return {"4 DownResState:1", "4 DownResState_2:1 Res_DownSeconds:#", "4 ThdFinished:1"};
}

template <class T>
std::vector<T> Joined(std::initializer_list<std::vector<T>> parts) {
  std::vector<T> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

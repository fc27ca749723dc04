// One event of a font download as a line: the kind, then every text that is
// not empty, each after one blank ("4 ThdFinished:1", "1",
// "2 3,0,2500,1024 TotalPackage:3 ...").  The seconds of "Res_DownSeconds:"
// read as "#", as they depend on the machine's speed.  Shared by the tests
// and the probes that print what their downloads received.
#pragma once

#include <regex>
#include <string>

#include "PrinterSimulator.h"

inline std::string EventLine(const PrinterSimulator::Event& e) {
  static const std::regex kSeconds("Res_DownSeconds:[0-9]+");
  std::string line = std::to_string(e.kind);
  for (const PrinterSimulator::EventText& text : e.texts) {
    if (!text.bytes.empty()) line += " " + text.bytes;
  }
  return std::regex_replace(line, kSeconds, "Res_DownSeconds:#");
}

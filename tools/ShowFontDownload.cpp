/*
 * Runs one download against the simulated printer and compares the bytes that arrive with those
 * generated here. The font stays in memory as the reference, while the library is given only the
 * path of the copy on disk. Progress is read back from the simulator's recorded events, and the
 * folder is deleted only after the wait and the printing.
 */
#include "ShowFontDownload.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TempFolders.h"

namespace {

constexpr size_t kSampleSize = 2500;

// The kind, then every text that is not empty.
std::string EventLine(const PrinterSimulator::Event& e) {
  std::string line = std::to_string(e.kind);
  for (const PrinterSimulator::EventText& text : e.texts) {
    if (!text.bytes.empty()) line += " " + text.bytes;
  }
  return line;
}

// Needs an exact match in the second text of an event, so every recorded event must carry at least
// two texts.
bool Finished(const PrinterSimulator& printer) {
  for (const PrinterSimulator::Event& e : printer.Events()) {
    if (e.texts[1].bytes == "ThdFinished:1") return true;
  }
  return false;
}

}  // namespace

void ShowFontDownload(const HostLibrary& lib, PrinterSimulator& printer, std::ostream& out) {
  // The wait below searches all recorded events, so a finish event from an earlier download would
  // end it at once.
  printer.Clear();
  const std::string folder = NewTempFolder("tolvane-sample-font-");
  if (folder.empty()) {
    out << "Font download: no temporary folder\n";
    return;
  }
  const std::string path = folder + kHostDelimiter + "sample.fnt";
  std::vector<uint8_t> font(kSampleSize);
  // The cast keeps the low byte: index 0 gives 3, index 36 gives 255, and index 37 gives 262,
  // stored as 6.
  for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<uint8_t>(i * 7 + 3);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the library is given its path.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));

  const HostText file = FromUtf8(path);
  TolvaneChar msg[64] = {};
  uint8_t id[64] = {};
  int32_t msgLen = 0, idLen = 0;
  const TolvaneBool result =
      TOLVANE_FN(lib, Cmds_PrtDown_FontLib_font_download)(file.c_str(), msg, &msgLen, id, &idLen);
  out << "Font download of a " << kSampleSize << "-byte file:\n"
      << "  Cmds_PrtDown_FontLib_font_download " << (result ? "true" : "false") << ", message \""
      << ToUtf8(HostText(msg)) << "\" (" << msgLen << "), job id \""
      << std::string(reinterpret_cast<const char*>(id), idLen > 0 ? idLen : 0) << "\" (" << idLen
      << ")\n";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Without a job id there is nothing to wait for. After the deadline the code carries on and
  // prints whatever was recorded by then.
  while (idLen > 0 && !Finished(printer) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  out << "  events:\n";
  for (const PrinterSimulator::Event& e : printer.Events()) out << "    " << EventLine(e) << "\n";
  const auto packets = printer.FontPackets();
  out << "  the printer received " << packets.size() << " packet(s):\n";
  for (const PrinterSimulator::FontPacket& p : packets) {
    out << "    offset " << p.offset << ", " << p.length << " data bytes, " << p.size
        << " bytes in all, " << (p.Valid() ? "valid" : "invalid") << ", "
        << (p.kept ? "accepted" : "refused") << "\n";
  }
  out << "  the font the printer put together is the file: "
      << (printer.ReceivedFont() == font ? "true" : "false") << "\n";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

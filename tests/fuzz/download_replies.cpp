// The printer's replies to a font download, read through the host's read
// callback: the read that empties the port, the package size (4 bytes) and
// the 8-byte answer to every packet, with the transfer that the package size
// shapes.  Input: one byte whose bits 0 and 1 choose the font file sent
// (empty, 1, 1024 or 2500 bytes), whose bit 2 turns the host log on and
// whose bits 3 to 5 are the worker's retry count (0 to 7; above 6 counts as
// 6), then the read steps of FuzzPort.  With the log on, every log line that
// shows a reply is formatted too.
//
// When the input is used up the download is stopped: a printer that says
// nothing more would otherwise be read up to 76 times for every attempt of
// every package, the same for every input, and most of the run would go on
// that.  Silence is still reached through read steps that answer false.
//
// The worker may fail in one way only here: a package size of 0, which
// nothing can be divided by.  The font files are there and readable, so no
// file error is allowed, and every other reply (a size below 0, say) must end
// the download without a raise.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "commands/ThdPrtDown_FontLib_font_download.h"
#include "commands/UtilityData.h"
#include "platform/Exceptions.h"
#include "support/FuzzLibrary.h"

namespace {

const size_t kFontSizes[] = {0, 1, 1024, 2500};
std::string g_fonts[std::size(kFontSizes)];

void WriteFonts() {
  char folder[] = "/tmp/tolvane-fuzz-XXXXXX";
  if (mkdtemp(folder) == nullptr) fuzz::Broken("no folder for the font files");
  static const std::string kFolder = folder;
  for (size_t i = 0; i < std::size(kFontSizes); ++i) {
    g_fonts[i] = kFolder + "/font" + std::to_string(kFontSizes[i]) + ".bin";
    std::FILE* file = std::fopen(g_fonts[i].c_str(), "wb");
    if (file == nullptr) fuzz::Broken("a font file cannot be written");
    for (size_t b = 0; b < kFontSizes[i]; ++b) std::fputc(static_cast<int>(b * 13 + 1), file);
    std::fclose(file);
  }
  std::atexit([] {
    for (const std::string& font : g_fonts) std::remove(font.c_str());
    std::remove(kFolder.c_str());
  });
}

// The package size the worker must use: the printer's answer to the read
// that follows the query (the port's first write), when that read answered
// true with exactly 4 bytes; else the default 1024.
int32_t ReportedPackageSize() {
  for (const fuzz::PortRead& read : fuzz::FuzzPort::Reads()) {
    if (read.writesBefore == 0) continue;
    if (!read.result || read.count != 4 || read.buffer.size() != 4) break;
    uint32_t size = 0;
    for (int i = 3; i >= 0; --i) size = (size << 8) | static_cast<uint8_t>(read.buffer[i]);
    return static_cast<int32_t>(size);
  }
  return 1024;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartReadyLibrary(true);
  WriteFonts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TThdPrtDown_FontLib_font_download worker(*G_UtilityData.Get());
  fuzz::FuzzPort::Begin(data + 1, size - 1, [&worker] { worker.Stop(); });
  Cmds_SetIsDebug((data[0] & 4) != 0 ? 1 : 0);
  worker.FileName = platform::Utf8ToText(g_fonts[data[0] & 3]);
  worker.PkgRetryNum = (data[0] >> 3) & 7;
  std::string failure;
  bool raised = false;
  try {
    worker.Execute_PrtDownFontLibFontDownload();
  } catch (const platform::Exception& e) {
    // Execute logs what its steps raise and ends the thread; whether it may
    // raise at all is judged below.
    raised = true;
    failure = e.what();
  }
  const int32_t packageSize = ReportedPackageSize();
  if (raised && packageSize != 0) {
    const std::string what = "the worker raised with a package size of " + std::to_string(packageSize) +
                             ": " + failure;
    fuzz::Broken(what.c_str());
  }
  if (!raised && packageSize == 0) fuzz::Broken("a package size of 0 did not fail the download");
  return 0;
}

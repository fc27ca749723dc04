// The printer's replies to a font download, read through the host's read
// callback: the read that empties the port, the package size (4 bytes) and
// the 8-byte answer to every packet, with the transfer that the package size
// shapes.  Input: one byte whose bits 0 and 1 choose the font file sent
// (empty, 1, 1024 or 2500 bytes), whose bit 2 turns the host log on and
// whose bits 3 to 5 are the worker's retry count (0 to 7; above 6 counts as
// 6), then the read steps of FuzzPort.  With the log off, or fewer retries,
// an input whose answers run out ends several times sooner; with the log on,
// every log line that shows a reply is formatted too.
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartReadyLibrary(true);
  WriteFonts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::FuzzPort::Begin(data + 1, size - 1);
  Cmds_SetIsDebug((data[0] & 4) != 0 ? 1 : 0);
  TThdPrtDown_FontLib_font_download worker(*G_UtilityData.Get());
  worker.FileName = platform::Utf8ToText(g_fonts[data[0] & 3]);
  worker.PkgRetryNum = (data[0] >> 3) & 7;
  try {
    worker.Execute_PrtDownFontLibFontDownload();
  } catch (const platform::Exception&) {
    // The worker's own failures (a package size of 0, say): Execute logs them
    // and ends the thread.
  }
  return 0;
}

// What the sample host's font-download step shows.
#include <sstream>

#include "FontDownloadHost.h"
#include "ShowFontDownload.h"

// Sends the sample's output to a string stream and looks for each expected piece on its own, so
// neither their order nor the text between them is checked. The job id is left out between two
// pieces, and the last packet completes the file: 2048 + 452 = 2500.
TEST_F(FontDownloadHost, TheShownDownloadGoesWhole) {
  std::ostringstream out;
  ShowFontDownload(lib, sim, out);
  const std::string text = out.str();
  for (const char* line : {
           "Font download of a 2500-byte file:\n",
           "  Cmds_PrtDown_FontLib_font_download false, message \"\" (0), job id \"",
           "\" (32)\n",
           "    2 3,2,2500,2500 TotalPackage:3 CurrPkgIdx:2 TotalSize:2500 DownedSizeNum:2500\n",
           "    4 DownResState:1\n",
           "    4 ThdFinished:1\n",
           "  the printer received 3 packet(s):\n",
           "    offset 2048, 452 data bytes, 491 bytes in all, valid, accepted\n",
           "  the font the printer put together is the file: true\n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
  }
}

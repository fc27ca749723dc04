// Shows a font download as a host sees it.
#pragma once

#include <ostream>

#include "HostLibrary.h"
#include "PrinterSimulator.h"

// On a ready library whose callbacks lead to printer: forgets what printer
// recorded so far, writes a 2500-byte sample font into a temporary folder,
// starts its download, waits (at most 30 s) for "ThdFinished:1", and prints
// the start's results, every event, the packets the printer received and
// whether the font it put together is the file.  Removes the folder again.
void ShowFontDownload(const HostLibrary& lib, PrinterSimulator& printer, std::ostream& out);

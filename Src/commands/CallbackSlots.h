// The nine process-wide slots of the host's callbacks, nil at load.  Only the
// registration exports write them; nothing clears them.  Atomic, because
// host threads register while the library's threads may be calling.
#pragma once

#include <atomic>

#include "runtime/Tolvane.h"

extern std::atomic<TIoIsPortOpen> G_IoIsPortOpen;
extern std::atomic<TIoOpenPort> G_IoOpenPort;
extern std::atomic<TIoClosePort> G_IoClosePort;
extern std::atomic<TIoWriteData> G_IoWriteData;
extern std::atomic<TIoReadData> G_IoReadData;
extern std::atomic<TIoReadBuf> G_IoReadBuf;
extern std::atomic<TIoReadDataEOF> G_IoReadDataEOF;
extern std::atomic<TIoReadBufEOF> G_IoReadBufEOF;
extern std::atomic<TCommunicationED> G_CommunicationED;

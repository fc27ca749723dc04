/*
 * Defines the callback slots with constant initialisation, so they are already null before any
 * dynamic initialiser runs and a caller can test them at any time.
 */
#include "commands/CallbackSlots.h"

std::atomic<TIoIsPortOpen> G_IoIsPortOpen{nullptr};
std::atomic<TIoOpenPort> G_IoOpenPort{nullptr};
std::atomic<TIoClosePort> G_IoClosePort{nullptr};
std::atomic<TIoWriteData> G_IoWriteData{nullptr};
std::atomic<TIoReadData> G_IoReadData{nullptr};
std::atomic<TIoReadBuf> G_IoReadBuf{nullptr};
std::atomic<TIoReadDataEOF> G_IoReadDataEOF{nullptr};
std::atomic<TIoReadBufEOF> G_IoReadBufEOF{nullptr};
std::atomic<TCommunicationED> G_CommunicationED{nullptr};

// A Windows host that unloads Tolvane.dll without CmdsUnInit, as a careless
// host does, and then goes on: the library's threads must not run on in a
// freed image, nor its timer's window procedure, nor may the process's exit
// hang on what they left behind.  Its one argument says when it unloads:
//
//   idle      after CmdsInit
//   download  while a font download to the printer simulator runs
//
// It then dispatches its messages for a moment, as a host's loop does, and
// ends with status 0.  A fault anywhere in the process ends it with status 3
// instead of the system's crash report, and a step that fails with 1.
#include <windows.h>

#include <cstdio>
#include <string>

#include "HostLibrary.h"
#include "PrinterSimulator.h"
#include "TempFolders.h"

namespace {

LONG WINAPI EndOnFault(EXCEPTION_POINTERS* pointers) {
  std::fprintf(stderr, "unload-probe: fault %08lX at %p\n", pointers->ExceptionRecord->ExceptionCode,
               pointers->ExceptionRecord->ExceptionAddress);
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), 3);
  return EXCEPTION_EXECUTE_HANDLER;
}

int Fail(const char* what) {
  std::fprintf(stderr, "unload-probe: %s\n", what);
  return 1;
}

// Dispatches the thread's messages for milliseconds, the timer's among them.
void RunMessageLoop(DWORD milliseconds) {
  const ULONGLONG until = GetTickCount64() + milliseconds;
  while (GetTickCount64() < until) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

// A font file that takes the simulator long enough to outlast the unload.
std::string WriteFontFile() {
  const std::string folder = NewTempFolder("tolvane-unload-");
  if (folder.empty()) return {};
  const std::string path = folder + kHostDelimiter + "font.bin";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return {};
  std::string bytes(4 << 20, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written ? path : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(&EndOnFault);
  const std::string when = argc > 1 ? argv[1] : "";
  if (when != "idle" && when != "download") return Fail("say idle or download");

  // Never freed: the library's worker may still call into it when the process ends.
  auto* sim = new PrinterSimulator;
  HostLibrary lib;
  TOLVANE_FN(lib, CmdsInit)();
  std::string font;
  if (when == "download") {
    font = WriteFontFile();
    if (font.empty()) return Fail("cannot write the font file");
    sim->Register(RegistrationsOf(lib));
    TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
    if (TOLVANE_FN(lib, Cmds_GetAppIsReady)() != 1) return Fail("the library is not ready");
    const HostText path = FromUtf8(font);
    TolvaneChar msg[64] = {};
    int32_t msgLen = 0;
    uint8_t id[64] = {};
    int32_t idLen = 0;
    if (TOLVANE_FN(lib, Cmds_PrtDown_FontLib_font_download)(path.c_str(), msg, &msgLen, id, &idLen) != 0 ||
        idLen != 32) {
      return Fail("the download did not start");
    }
    // Well into its packets, so that the worker runs when the image goes.
    const ULONGLONG giveUpAt = GetTickCount64() + 60000;
    while (sim->FontPackets().size() < 3) {
      if (GetTickCount64() > giveUpAt) return Fail("no packet arrived");
      Sleep(1);
    }
  }
  lib.Unload();
  RunMessageLoop(1500);
  if (when == "download" && sim->FontPackets().empty()) return Fail("no packet arrived");
  // Left behind when the worker still has it open.
  if (!font.empty() && DeleteFileA(font.c_str())) RemoveDirectoryA(font.substr(0, font.rfind(kHostDelimiter)).c_str());
  std::printf("unload-probe: %s: ended normally\n", when.c_str());
  return 0;
}

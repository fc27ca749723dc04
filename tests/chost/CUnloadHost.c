/*
** A C host that loads Tolvane.dll at run time and unloads it without
** CmdsUnInit: right after CmdsInit ("unload"), or while a font download
** runs ("unload-download").  Then it goes on dispatching its messages, as a
** host's loop does, while the library's timer would have ticked and its
** download ends.  Built with the C test host (CHost.c), for the MSVC ABI and
** by mingw-w64; the exit code is the number of failed checks, and a crash
** inside the unloaded library fails the test.
*/
#include "HostChecks.h"
#include "HostPrinter.h"

typedef void (*Function)(void);

static Function Resolve(HMODULE library, const char* name) {
  Function f = (Function)GetProcAddress(library, name);
  Check(f != NULL, name);
  return f;
}

/* The export name of the library, as the type its declaration gives it. */
#define EXPORT(name) ((__typeof__(&name))Resolve(library, #name))

/* Dispatches the thread's messages for about ms milliseconds. */
static void DispatchFor(DWORD ms) {
  const DWORD start = GetTickCount();
  MSG msg;
  while (GetTickCount() - start < ms) {
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  }
}

static int Run(int duringDownload) {
  TolvaneChar message[16];
  uint8_t id[32];
  int32_t messageLength = -1, idLength = -1;
  const TolvaneChar* file = NULL;
  HMODULE library = LoadLibraryW(L"Tolvane.dll");
  Check(library != NULL, "Tolvane.dll loads");
  if (library == NULL) return FailedChecks();
  EXPORT(CmdsInit)();
  if (duringDownload) {
    file = WriteFontFile(L"tolvane-unload-host.font", 64 * 1024);
    EXPORT(Cmds_RegIoIsPortOpen)(PrinterIsPortOpen);
    EXPORT(Cmds_RegIoOpenPort)(PrinterOpenPort);
    EXPORT(Cmds_RegIoClosePort)(PrinterClosePort);
    EXPORT(Cmds_RegIoWriteData)(PrinterWrite);
    EXPORT(Cmds_RegIoReadData)(PrinterRead);
    EXPORT(Cmds_RegCommunicationED)(HostEvent);
    EXPORT(Cmds_TrySetAppToReady)();
    g_readPauseMs = 20;
    EXPORT(Cmds_PrtDown_FontLib_font_download)(file, message, &messageLength, id, &idLength);
    Check(idLength == 32, "the download starts");
    Check(WaitForEvent("proA.Max:64", 30000), "the download runs");
  }
  Check(FreeLibrary(library) != 0, "FreeLibrary");
  DispatchFor(2500);
  if (duringDownload) {
    Check(WaitForEvent("ThdFinished:1", 60000), "the download ends after the unload");
    DispatchFor(500);
    DeleteFileW((const wchar_t*)file);
  }
  /* The library's supervisor goes on running in the library it keeps
  ** loaded, so there are threads to leave behind: this host does not wait. */
  if (FailedChecks() == 0) Say("all checks passed\n");
  return FailedChecks();
}

static int RunCommandLine(void) {
  const wchar_t* p = GetCommandLineW();
  const wchar_t* word = p;
  for (; *p != 0; ++p) {
    if (*p == L' ' && p[1] != 0 && p[1] != L' ') word = p + 1;
  }
  for (p = word; *p != 0 && *p != L'-'; ++p) {
  }
  return Run(*p == L'-');
}

#if defined(__MINGW32__)
int main(void) { return RunCommandLine(); }
#else
void __cdecl HostEntry(void) { ExitProcess((UINT)RunCommandLine()); }
#endif

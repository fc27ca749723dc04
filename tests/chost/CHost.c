/*
** A C host of Tolvane.dll, as a configuration tool that is not a C++
** program of GCC's run time uses it: it links the import library, calls
** the library inside structured-exception frames of its own, and its
** callbacks fail by raising structured exceptions.  Built twice: for the
** MSVC ABI by clang and lld-link, without any C run time (the stand-in for
** MSVC, Delphi and .NET hosts), and by mingw-w64's GCC as a C program.
**
** One scenario per run, named by the last word of the command line; the
** exit code is the number of failed checks.
*/
#include "HostChecks.h"
#include "HostPrinter.h"

static const TolvaneChar* const kNotHexadecimal = L"1B ZZ";

static void SetDebugBeforeInit(void* context) {
  (void)context;
  Cmds_SetIsDebug(1);
}

static void ConvertNotHexadecimal(void* context) {
  uint8_t bytes[4];
  (void)context;
  Cmn_HexadecimalStrToBytes(kNotHexadecimal, 2, bytes, 0, 4);
}

static void StopBeforeInit(void* context) {
  (void)context;
  Cmds_PrtDown_FontLib_font_download__Stop(L"0123456789ABCDEF0123456789ABCDEF");
}

static void FailingLibraryCall(void) { ConvertNotHexadecimal(NULL); }

static void StartLibrary(void) {
  CmdsInit();
  Cmds_SetPrinterBasName(L"E9");
  Cmds_RegIoIsPortOpen(PrinterIsPortOpen);
  Cmds_RegIoOpenPort(PrinterOpenPort);
  Cmds_RegIoClosePort(PrinterClosePort);
  Cmds_RegIoWriteData(PrinterWrite);
  Cmds_RegIoReadData(PrinterRead);
  Check(Cmds_RegCommunicationED(HostEvent) == 1, "Cmds_RegCommunicationED answers true");
  Cmds_TrySetAppToReady();
  Check(Cmds_GetAppIsReady() == 1, "ready after Cmds_TrySetAppToReady");
}

static void CheckPermission(void) {
  TolvaneBool found = 9;
  TolvaneChar tip[82];
  const int32_t value = Cmds_GetPermissionByNo(L"0121000003", &found, tip);
  Check(found == 1 && value == 5, "0121000003 answers 5 for E9");
}

/* Cmds_PrtExecuteCmd_GetVal of "KN__bt_need_pwd"; its answer and text. */
static int GetValue(TolvaneChar* text, int32_t* length) {
  TolvaneBool done = 9;
  const TolvaneBool answer =
      Cmds_PrtExecuteCmd_GetVal(&done, 1, 1, L"KN__bt_need_pwd", 0, 0, 0, 2, 1, text, length);
  return answer == 1 && done == 1;
}

/* Downloads a font file of size bytes and waits for its last event. */
static int DownloadFont(DWORD size) {
  TolvaneChar message[16];
  uint8_t id[32];
  int32_t messageLength = -1, idLength = -1;
  const TolvaneChar* file = WriteFontFile(L"tolvane-c-host.font", size);
  Check(file != NULL, "the font file is written");
  if (file == NULL) return 0;
  ForgetEvents();
  Cmds_PrtDown_FontLib_font_download(file, message, &messageLength, id, &idLength);
  Check(messageLength == 0 && idLength == 32, "a download starts with a 32-byte job id");
  if (!WaitForEvent("ThdFinished:1", 60000)) return 0;
  DeleteFileW((const wchar_t*)file);
  return 1;
}

/* The structured exceptions of failures, with their exact texts, and a
** library that works afterwards. */
static void Failures(void) {
  HostFailure failure;
  Check(HostCall(SetDebugBeforeInit, NULL, &failure) == 1, "Cmds_SetIsDebug before CmdsInit raises");
  CheckLibraryFailure(&failure, "CmnException:ERRNO:20200711_134901",
                      "Cmds_SetIsDebug before CmdsInit");
  Check(HostCall(StopBeforeInit, NULL, &failure) == 1, "a stop before CmdsInit raises");
  CheckLibraryFailurePrefix(&failure, "CmnException:ERRNO:20200718_180001,Msg:",
                            "a stop before CmdsInit");
  Check(HostCall(ConvertNotHexadecimal, NULL, &failure) == 1, "\"ZZ\" raises");
  CheckLibraryFailure(&failure,
                      "CmnException:ERRNO:20200714_100501,Msg:'$ZZ' is not a valid integer value",
                      "Cmn_HexadecimalStrToBytes of \"1B ZZ\"");
  StartLibrary();
  CheckPermission();
  Check(HostCall(ConvertNotHexadecimal, NULL, &failure) == 1, "\"ZZ\" raises when ready");
  CheckLibraryFailurePrefix(&failure, "CmnException:ERRNO:20200714_100501,Msg:",
                            "Cmn_HexadecimalStrToBytes when ready");
  CheckPermission();
  CmdsUnInit();
}

/* The main paths: permissions, a command text, a printer value, a font
** download with its events. */
static void MainPaths(void) {
  TolvaneChar hex[128], value[16];
  int32_t length = -1;
  static char events[16384];
  StartLibrary();
  CheckPermission();
  Check(Cmds_GetCommandHexStr_ByKey(2, L"KN__manu_id", hex, &length) == 1 && length == 74,
        "the getval command for manu_id");
  CheckWide(hex, "1B 1C 26 20 56 31 20 67 65 74 76 61 6C 20 22 6D 61 6E 75 5F 69 64 22 0D 0A",
            "its hexadecimal text");
  Check(GetValue(value, &length) && length == 1, "the printer's value of bt_need_pwd");
  CheckWide(value, "7", "the value as text");
  Check(DownloadFont(2500), "the download ends with ThdFinished:1");
  CopyEvents(events, sizeof events);
  Check(Contains(events, "OpenPortState:1\nproA.Max:3\n"), "the port opened, three packages");
  Check(Contains(events, "DownResState:1\nDownResState_2:1\nThdFinished:1\n"),
        "the download went through");
  CmdsUnInit();
}

/* The host log's text, ANSI. */
static void ReadLog(const wchar_t* path, char* out, DWORD size) {
  DWORD got = 0;
  HANDLE file = CreateFileW(path, 0x80000000UL /* GENERIC_READ */, 3, NULL, 3 /* OPEN_EXISTING */,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  out[0] = 0;
  if (file == INVALID_HANDLE_VALUE) return;
  ReadFile(file, out, size - 1, &got, NULL);
  out[got] = 0;
  CloseHandle(file);
}

/* Callbacks that raise structured exceptions: each is that callback's
** failure, and the next call works. */
static void RaisingCallbacks(void) {
  static char log[200000];
  static const uint8_t bytes[3] = {0x1B, 0x1B, 0x00};
  static wchar_t logPath[300];
  TolvaneChar value[16];
  int32_t length = -1;
  static char events[16384];
  TemporaryPath(L"tolvane-c-host.log", logPath, sizeof logPath / sizeof logPath[0]);
  DeleteFileW(logPath);
  g_failingLibraryCall = FailingLibraryCall;
  StartLibrary();
  Cmds_SetLogFile((const TolvaneChar*)logPath);
  Cmds_SetIsDebug(1);

  g_writeFault = kFaultRaise;
  Check(Cmds_WriteData(bytes, 3) == 0, "a write whose callback raises answers false");
  g_writeFault = kFaultAccessViolation;
  Check(Cmds_WriteData(bytes, 3) == 0, "a write whose callback faults answers false");
  g_writeFault = kFaultNestedFailure;
  Check(Cmds_WriteData(bytes, 3) == 0, "a write whose callback's library call fails answers false");
  g_writeFault = kFaultNone;
  Check(Cmds_WriteData(bytes, 3) == 1, "the next write works");
  ReadLog(logPath, log, sizeof log);
  Check(Contains(log, "Cmds_WriteData,...except,when WriteData,Msg:External exception 0EEDFADE\r\n"),
        "the raising write's line");
  Check(Contains(log, "Cmds_WriteData,...except,when WriteData,Msg:External exception C0000005\r\n"),
        "the faulting write's line");
  Check(Contains(log, "Cmds_WriteData,...except,when WriteData,Msg:CmnException:ERRNO:20200714_100501,"
                      "Msg:'$ZZ' is not a valid integer value\r\n"),
        "the line of the write whose library call failed");
  Check(Contains(log, "WData(Succ):,DataHex:1B 1B 00\r\n"), "the working write's line");

  g_readFault = kFaultRaise;
  Check(!GetValue(value, &length) && length == 0, "a value whose read raises is not read");
  g_readFault = kFaultNone;
  Check(GetValue(value, &length) && length == 1, "the next value is read");
  CheckWide(value, "7", "the value as text");

  g_raiseOnEvent = "OpenPortState:1";
  Check(DownloadFont(2500), "a download whose event callback raises ends with ThdFinished:1");
  g_raiseOnEvent = NULL;
  CopyEvents(events, sizeof events);
  Check(!Contains(events, "DownResState"), "it ended without a result");
  Check(DownloadFont(2500), "the next download ends with ThdFinished:1");
  CopyEvents(events, sizeof events);
  Check(Contains(events, "DownResState:1\nDownResState_2:1\nThdFinished:1\n"),
        "the next download went through");
  Cmds_SetIsDebug(0);
  CmdsUnInit();
  DeleteFileW(logPath);
}

/* The bytes in use on the heap of msvcrt.dll, whose malloc the library's
** C++ run time (libstdc++'s operator new) allocates from; -1 when it cannot
** be walked. */
static long RunTimeHeapBytes(void) {
  typedef intptr_t(__cdecl * HeapHandleOf)(void);
  const HMODULE runTime = GetModuleHandleW(L"msvcrt.dll");
  const HeapHandleOf heapHandle =
      runTime == NULL ? NULL : (HeapHandleOf)GetProcAddress(runTime, "_get_heap_handle");
  PROCESS_HEAP_ENTRY entry;
  HANDLE heap;
  long bytes = 0;
  if (heapHandle == NULL) return -1;
  heap = (HANDLE)heapHandle();
  if (!HeapLock(heap)) return -1;
  entry.lpData = NULL;
  while (HeapWalk(heap, &entry)) {
    if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) bytes += (long)entry.cbData;
  }
  HeapUnlock(heap);
  return bytes;
}

/* One failure of the library that reaches the host as its structured
** exception. */
static int FailOnce(void) {
  HostFailure failure;
  return HostCall(ConvertNotHexadecimal, NULL, &failure) == 1 && failure.code == TOLVANE_EXCEPTION_CODE;
}

static DWORD WINAPI FailOnceOnThread(void* failed) {
  if (!FailOnce()) ++*(volatile long*)failed;
  return 0;
}

/* Threads that each fail once, one after the other; how many did not see
** their failure. */
static long FailOnNewThreads(long threads) {
  volatile long failed = 0;
  long i;
  for (i = 0; i < threads; ++i) {
    const HANDLE thread = CreateThread(NULL, 0, FailOnceOnThread, (void*)&failed, 0, NULL);
    if (thread == NULL) return threads - i + failed;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  return failed;
}

/* Checks that the run time's heap grew by at most allowed bytes since
** before, and says how much it grew. */
static void CheckHeapGrowth(long before, long allowed, const char* what) {
  const long after = RunTimeHeapBytes();
  Check(after >= 0 && after - before <= allowed, what);
  Say("  msvcrt's heap grew by ");
  SayNumber(after - before);
  Say(" bytes: ");
  Say(what);
  Say("\n");
}

/* A failure that leaves through the structured exception leaves nothing
** allocated on the run time's heap (the thread's message lies on the
** system's heap), neither on one thread nor on many.  The first failures of
** the process and of threads let the run time make what it keeps; beyond
** that a few bytes are allowed, far fewer than one failure in ten would
** leave if it left its message. */
static void FailuresLeaveTheHeapAsItWas(void) {
  enum { kFailures = 3000, kThreads = 300, kAllowed = 1024 };
  long i, before, failed = 0;
  for (i = 0; i < 20; ++i) failed += !FailOnce();
  failed += FailOnNewThreads(20);
  before = RunTimeHeapBytes();
  Check(before > 0, "msvcrt's heap can be walked");
  for (i = 0; i < kFailures; ++i) failed += !FailOnce();
  CheckHeapGrowth(before, kAllowed, "failures on one thread");
  before = RunTimeHeapBytes();
  failed += FailOnNewThreads(kThreads);
  CheckHeapGrowth(before, kAllowed, "threads that each failed once");
  Check(failed == 0, "every failure reached the host as the structured exception");
}

/* Whether another thread holds the machine-wide event mutex. */
static int EventMutexHeldElsewhere(void) {
  const HANDLE mutex = OpenMutexW(SYNCHRONIZE, 0, L"CED_Mutex_EAB51DB13819401C8A286A5ACFB36558");
  DWORD got;
  if (mutex == NULL) return 0;
  got = WaitForSingleObject(mutex, 0);
  if (got == WAIT_OBJECT_0 || got == WAIT_ABANDONED) ReleaseMutex(mutex);
  CloseHandle(mutex);
  return got == WAIT_TIMEOUT;
}

/* The first host of a pair that a driver starts (tests/probe): it ends by
** returning from its main, without CmdsUnInit, while a download's worker is
** inside its event callback, which the worker entered holding the event
** mutex.  The system ends the worker with the process, so the mutex is left
** abandoned, for the next host to take over.  The font file is the one
** that TOLVANE_END_HOST_FONT names; the driver removes it. */
static void EndInsideAnEvent(void) {
  static wchar_t file[300];
  TolvaneChar message[16];
  uint8_t id[32];
  int32_t messageLength = -1, idLength = -1;
  const DWORD start = GetTickCount();
  const DWORD length = GetEnvironmentVariableW(L"TOLVANE_END_HOST_FONT", file, sizeof file / sizeof file[0]);
  Check(length > 0 && length < sizeof file / sizeof file[0], "TOLVANE_END_HOST_FONT names the font file");
  StartLibrary();
  g_stayOnEvent = "OpenPortState:1";
  Cmds_PrtDown_FontLib_font_download((const TolvaneChar*)file, message, &messageLength, id, &idLength);
  Check(messageLength == 0 && idLength == 32, "the download starts");
  while (!g_inStayingEvent && GetTickCount() - start < 30000) Sleep(1);
  Check(g_inStayingEvent, "the worker is inside the event callback");
  Check(EventMutexHeldElsewhere(), "the worker holds the event mutex");
}

/* Whether the zero-terminated word is name. */
static int IsWord(const wchar_t* word, const char* name) {
  while (*name != 0 && *word == (wchar_t)*name) ++word, ++name;
  return *name == 0 && (*word == 0 || *word == L' ' || *word == L'"');
}

static int Run(void) {
  const long threadsBefore = OtherThreads();
  const wchar_t* line = GetCommandLineW();
  const wchar_t* word = line;
  const wchar_t* p;
  for (p = line; *p != 0; ++p) {
    if (*p == L' ' && p[1] != 0 && p[1] != L' ') word = p + 1;
  }
  if (IsWord(word, "failures")) {
    Failures();
  } else if (IsWord(word, "main")) {
    MainPaths();
  } else if (IsWord(word, "raising")) {
    RaisingCallbacks();
  } else if (IsWord(word, "heap")) {
    FailuresLeaveTheHeapAsItWas();
  } else if (IsWord(word, "end-in-event")) {
    EndInsideAnEvent();
    if (FailedChecks() == 0) Say("all checks passed, ending inside the event callback\n");
    return FailedChecks();
  } else {
    Say("usage: tolvane_c_host failures|main|raising|heap|end-in-event\n");
    return 100;
  }
  WaitForOtherThreads(threadsBefore);
  if (FailedChecks() == 0) Say("all checks passed\n");
  return FailedChecks();
}

#if defined(__MINGW32__)
int main(void) { return Run(); }
#else
void __cdecl HostEntry(void) { ExitProcess((UINT)Run()); }
#endif

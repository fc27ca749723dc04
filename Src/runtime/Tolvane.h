/*
** Tolvane: the printer-command library.
**
** A host printer-configuration tool loads the library (libtolvane.so with
** dlopen, or the 32-bit Tolvane.dll with LoadLibraryW), resolves these
** functions by name (dlsym, GetProcAddress: every export under its plain
** name, undecorated, also the stdcall ones) and drives them in this order:
**
**   load; CmdsInit; the setters (tool type, OEM company, printer names, debug
**   switch, log file, debug folder) and the callback registrations;
**   Cmds_TrySetAppToReady, as often as it likes, until Cmds_GetAppIsReady
**   answers true; every other function; CmdsUnInit; unload.
**
** Conventions shared by every function:
**
**   - Texts are zero-terminated UTF-16 (TolvaneChar).  A nil text argument
**     reads as the empty text unless a function says otherwise.
**   - A text result is copied with its terminating zero into a buffer that the
**     caller passes.  No capacity is passed: the caller provides room for the
**     longest result.  The library never truncates.
**   - Booleans are one byte (TolvaneBool): 0 false, 1 true.
**   - Integers are 32-bit signed unless a function says otherwise.
**   - Failures leave the library as exceptions.  The library's own is
**     TObjCmnException: a function marked "guarded" turns any failure
**     inside it into TObjCmnException with the message
**     "CmnException:ERRNO:" + the function's identifier + ",Msg:" + the
**     caught message.  Other functions let a failure pass as raised; it is
**     always a std::exception.
**       On POSIX a failure arrives as that C++ exception.
**       On Windows it arrives as the C++ exception when a handler of the
**     shared GCC run time (mingw-w64, dw2: libgcc_s_dw2-1.dll,
**     libstdc++-6.dll) above the call will catch it, so C++ hosts of that
**     run time catch TObjCmnException by type.  Every other host (MSVC,
**     Delphi, .NET, C, a GCC host that links its run time statically) gets
**     a structured exception raised with RaiseException: code
**     TOLVANE_EXCEPTION_CODE (E0544C56), EXCEPTION_NONCONTINUABLE, and two
**     parameters: ExceptionInformation[TOLVANE_EXCEPTION_MESSAGE] is the
**     address of the message as zero-terminated UTF-16 (the exact text of
**     Message() below, "CmnException:ERRNO:20200711_134901" say; what() as
**     UTF-16 for another std::exception), and
**     ExceptionInformation[TOLVANE_EXCEPTION_LENGTH] its length in
**     characters.  The text stays valid until the same thread calls into
**     the library again: it lies in one buffer that the library keeps for
**     each thread, on the system's heap, until the thread's next failure,
**     its end or the library's unload; nothing else of the failure stays
**     allocated.  The library, its locks and its objects stay usable after
**     such a failure.
**   - A host callback's failure is whatever the callback raises: a C++
**     exception, or on Windows a structured exception (a Delphi, Free
**     Pascal or .NET exception, an MSVC C++ exception, RaiseException).
**     The library calls every callback inside a frame of its own that takes
**     either, and handles it where it handles a failing callback (see the
**     port calls, the font download and the event callback).  The
**     callback's own frames are unwound first, so its clean-up runs.  On
**     Windows every such foreign exception is that callback's failure with
**     the message "External exception " + its code in eight hexadecimal
**     digits: "External exception 0EEDFADE" for a Delphi exception,
**     "External exception E06D7363" for an MSVC C++ exception.  The library
**     does not free the exception's object (a Delphi or .NET exception
**     object, the object an MSVC program threw): the handler of the host's
**     language, which would free it, never runs, and freeing it belongs to
**     that language; a host that must not lose it catches its own
**     exceptions inside the callback.  A hardware fault inside a callback
**     (an access violation, a division by zero, a stack overflow) is taken
**     the same way ("External exception C0000005"): the library stays
**     sound, but what the fault did to the host's own state is the host's
**     to judge.  Of the structured exceptions only the library's own keeps
**     its message: a callback that calls a function of the library that
**     fails, and lets that failure leave the callback, fails with the
**     failure's own message.
**   - On 32-bit Windows every function and every callback is stdcall
**     (TOLVANE_STDCALL), and TolvaneChar is wchar_t.
**   - "Ready" means Cmds_TrySetAppToReady has made the library ready.  The
**     functions that wait for readiness say so; they do nothing before it.
**   - Every function may be called from any thread, in the order above,
**     unless it says otherwise (CmdsInit, CmdsUnInit, TolvaneProcessMessages
**     and Cmds_ShowForm do).  Those that use the catalogue take turns, each
**     waiting while another thread is in one of them: Cmds_TrySetAppToReady
**     while it builds the catalogue, Cmds_GetPermissionByNo for the numbers
**     that the catalogue answers, Cmds_TransformPrtName when it asks the
**     catalogue, and the diagnostic window while it fills its grid.
**   - A host may end its process at any moment, also without CmdsUnInit,
**     during a download and inside one of its callbacks: by exit(), a
**     return from main, or a signal.  The machine-wide mutexes are then
**     left free or marked abandoned for the next process that takes them,
**     and the library's threads, which the process's end stops wherever
**     they are, find what they use in place until then.
**   - The library stays loaded from CmdsInit to the end of CmdsUnInit: a
**     host that unloads it meanwhile (dlclose or FreeLibrary without
**     CmdsUnInit, during a download, inside a callback) leaves it loaded
**     for the rest of the process, its threads running to their ends,
**     instead of crashing.  After CmdsUnInit an unload unloads it, and a
**     new load starts afresh.
**   - POSIX: a host callback may end its thread (pthread_exit, or a
**     cancellation acted upon inside it).  The library lets that thread end,
**     releasing its locks on the way, and calls nothing more on it: a
**     download's worker so ended sends no further event ("ThdFinished:1"
**     neither) and leaves the port as it is, and is freed as a worker that
**     has ended; CmdsUnInit returns as ever.
**   - POSIX: a child that fork() makes from a host with the library loaded
**     calls nothing of the library's until it execs; it may end with exit()
**     or _exit() wherever the parent stood, and its end leaves the parent's
**     threads, mutexes and handles alone.
*/
#ifndef TOLVANE_H
#define TOLVANE_H

#include <stddef.h> /* wchar_t, in C */
#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define TOLVANE_STDCALL __stdcall
#else
#define TOLVANE_STDCALL
#endif

#ifdef __cplusplus
#define TOLVANE_EXTERN_C extern "C"
#else
#define TOLVANE_EXTERN_C extern
#endif

/*
** TOLVANE_EXPORTS is defined only where the library itself is built.  A
** Windows host imports every function; Tolvane.lib (MSVC's linker, lld-link)
** and Tolvane.dll.a (GNU ld) resolve them, or the host loads the library
** and resolves them by name.
*/
#if defined(_WIN32)
#if defined(TOLVANE_EXPORTS)
#define TOLVANE_API TOLVANE_EXTERN_C __declspec(dllexport)
#else
#define TOLVANE_API TOLVANE_EXTERN_C __declspec(dllimport)
#endif
#define TOLVANE_CLASS
typedef wchar_t TolvaneChar;
#else
#define TOLVANE_API TOLVANE_EXTERN_C __attribute__((visibility("default")))
#define TOLVANE_CLASS __attribute__((visibility("default")))
#ifdef __cplusplus
typedef char16_t TolvaneChar;
#else
typedef uint_least16_t TolvaneChar;
#endif
#endif

typedef uint8_t TolvaneBool;

/*
** The structured exception of a failure leaving a function, on Windows for
** hosts that are not C++ programs of the shared GCC run time (above): its
** code, and the indexes of its two parameters in ExceptionInformation.
*/
#define TOLVANE_EXCEPTION_CODE 0xE0544C56u
#define TOLVANE_EXCEPTION_MESSAGE 0 /* address of the zero-terminated UTF-16 message */
#define TOLVANE_EXCEPTION_LENGTH 1  /* its length in characters */

/*
** The library's exception, where it can reach the host as a C++ exception:
** C++ on POSIX, and C++ with mingw-w64's GCC run time on Windows.  Its
** message is "CmnException:" followed by the text it was raised with;
** Message() gives it as UTF-16 and what() as UTF-8.  The class is defined
** here whole, so a host catches it by type.
*/
#if defined(__cplusplus) && (!defined(_WIN32) || defined(__MINGW32__))
#include <exception>
#include <string>

class TOLVANE_CLASS TObjCmnException : public std::exception {
 public:
  TObjCmnException(std::u16string message, std::string utf8Message)
      : message_(std::move(message)), utf8_(std::move(utf8Message)) {}
  const std::u16string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  std::u16string message_;
  std::string utf8_;
};
#endif

/* ---------------------------------------------------------------- life cycle */

/*
** Starts the library: fixes the process-wide date and time formats
** ("yyyy-MM-dd", "hh:nn:ss"), opens or creates the log mutex and makes the
** library's service objects.  A second call makes nothing anew.  The thread
** that calls it owns the library's timer (see TolvaneProcessMessages).  From
** here to the end of CmdsUnInit the library keeps itself loaded (above).
*/
TOLVANE_API void TOLVANE_STDCALL CmdsInit(void);

/*
** Makes the built-in lists, chooses the OEM variant (once, from the tool type
** and OEM company set so far) and, while the library is not ready, builds the
** catalogue and decides readiness.  Repeatable: each call makes only what is
** still missing; once ready, further calls change nothing.  Not guarded: a
** failed catalogue build raises to the caller and can be tried again.
*/
TOLVANE_API void TOLVANE_STDCALL Cmds_TrySetAppToReady(void);

/* Whether the library is ready.  Works at any time, before CmdsInit too. */
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_GetAppIsReady(void);

/*
** Shuts the library down: stops its threads and timer and frees every object,
** in the reverse order of their making; closes the log mutex.  The ready flag
** and the settings keep their values.  The host calls it only after every
** other call has returned, and afterwards nothing but unloading; it comes
** before the host's own dlclose or FreeLibrary.  On
** Windows it waits for the library's threads to finish their work, so it
** must not be called from the host's DllMain; each thread keeps Tolvane.dll
** loaded until it has ended, a moment after CmdsUnInit returns, and a host
** that unloads the library without CmdsUnInit, or during a download, leaves
** it loaded instead of crashing.
*/
TOLVANE_API void TOLVANE_STDCALL CmdsUnInit(void);

/* ------------------------------------------------------------------ settings */

/*
** The seven setters.  Each may be called at any time after load, from any
** thread, also while downloads run and other threads ask permissions: every
** reader of a setting sees its old value or its new one, whole.  A nil text
** keeps the previous value.  None is guarded.
**
** Cmds_SetPrinterDefName and Cmds_SetPrinterBasName write a host-log line
** (while debugging); the base name selects the model whose permissions
** Cmds_GetPermissionByNo answers.  The tool type ("Label", "POS") and the OEM
** company choose the OEM variant at the first Cmds_TrySetAppToReady.
** Cmds_SetLogFile names the host log; when the file exists and debugging is
** on, it appends a start line.  Cmds_SetBaseDbgPath names the debug folder,
** to which file names are appended directly, so pass it with a trailing "/".
** Cmds_SetIsDebug turns the host log on or off; before CmdsInit or after
** CmdsUnInit it raises TObjCmnException "CmnException:ERRNO:20200711_134901"
** (the switch is set nevertheless).
**
** A host-log line that cannot be written (no access, missing folder) raises
** an input/output exception to the caller of the function that wrote it.
*/
TOLVANE_API void TOLVANE_STDCALL Cmds_SetPrinterDefName(const TolvaneChar* Name);
TOLVANE_API void TOLVANE_STDCALL Cmds_SetPrinterBasName(const TolvaneChar* Name);
TOLVANE_API void TOLVANE_STDCALL Cmds_SetToolType(const TolvaneChar* ToolType);
TOLVANE_API void TOLVANE_STDCALL Cmds_SetOemCo(const TolvaneChar* OemCo);
TOLVANE_API void TOLVANE_STDCALL Cmds_SetBaseDbgPath(const TolvaneChar* Path);
TOLVANE_API void TOLVANE_STDCALL Cmds_SetLogFile(const TolvaneChar* Path);
TOLVANE_API void TOLVANE_STDCALL Cmds_SetIsDebug(TolvaneBool Value);

/* --------------------------------------------------------------- conversions */

/*
** Number of byte tokens in a hexadecimal text: the trimmed text is read two
** characters at a time with one separator skipped after each pair, so
** "1B 1B 00" gives 3 and the empty text 1.  Guarded: "ERRNO:20200714_091301".
*/
TOLVANE_API int32_t TOLVANE_STDCALL Cmn_GetHexadecimalStrNum(const TolvaneChar* Hex);

/*
** Converts up to Count tokens of a hexadecimal text (either case) into bytes
** and writes exactly Size bytes at Buf + Offset: the converted bytes first,
** zeros after them.  The first token is converted whatever Count is.  Tokens
** that are not two characters long store nothing in their place.  The caller
** provides room for Offset + Size bytes.  Guarded: "ERRNO:20200714_100501";
** a token that is not hexadecimal, a negative Size or Offset, or a nil Buf
** with a Size above zero raise, and nothing is written to Buf then.
*/
TOLVANE_API void TOLVANE_STDCALL Cmn_HexadecimalStrToBytes(const TolvaneChar* Hex, int32_t Count,
                                                           uint8_t* Buf, int32_t Offset,
                                                           int32_t Size);

/*
** Reads the bytes Buf[Start .. Start + Count - 1] up to the first zero byte,
** turns each into the character it stands for in the ANSI code page (UTF-8
** on POSIX: a byte of 80 hexadecimal or above gives U+FFFD; on Windows the
** system's code page, Windows-1252 in much of the world), and writes the
** text with its terminating zero to Out (room for Count + 1 characters).
** A Count of 0 or less gives the empty text; a nil Out is not written.
** Guarded: "ERRNO:20200714_105601"; a negative Start raises, and nothing is
** read or written then.
*/
TOLVANE_API void TOLVANE_STDCALL Cmn_BytesToStrByCharUntilZero(const uint8_t* Buf, int32_t Start,
                                                               int32_t Count, TolvaneChar* Out);

/* --------------------------------------------------------------- OEM folders */

/*
** The data folders of the factory-tool OEM variant (tool type "POS", company
** "Pos_FactoryTool"), under the folder named by the environment variable
** LOCALAPPDATA: base LOCALAPPDATA/PO10001Fty/, user data .../OcUserData/,
** user-defined .../OcUserDefined01/ (each ending with the delimiter).
** Each writes *Ok and copies the path (or the empty text) into Buf.
**
** Cmds_GetOcBasePath and Cmds_GetOcBaseUserDataPath answer true only while
** the tool type and company still name the factory tool, the variant has been
** chosen and the folder exists.  Cmds_GetOcBaseUserDefined01Path answers true
** when the variant has been chosen and its base folder exists.  Not guarded;
** before the first Cmds_TrySetAppToReady all three answer false.
*/
TOLVANE_API void TOLVANE_STDCALL Cmds_GetOcBasePath(TolvaneBool* Ok, TolvaneChar* Buf);
TOLVANE_API void TOLVANE_STDCALL Cmds_GetOcBaseUserDataPath(TolvaneBool* Ok, TolvaneChar* Buf);
TOLVANE_API void TOLVANE_STDCALL Cmds_GetOcBaseUserDefined01Path(TolvaneBool* Ok, TolvaneChar* Buf);

/* ---------------------------------------------------------- host callbacks */

/*
** The host's port and event callbacks.  The library owns no port: it reaches
** the printer only through these, registered with the Cmds_Reg* functions
** below.  Of every callback's Boolean result only the low byte counts
** (zero false, anything else true).
**
** TIoIsPortOpen   whether the host's port is open.
** TIoOpenPort     opens it; State is 0 on entry and the host writes its
**                 result code: 0 "00_Unknown", 1 "01_Succ", 2 "02_Fail",
**                 3 "03_OriginalIsOk".
** TIoClosePort    closes it; State as for TIoOpenPort.
** TIoWriteData    sends the Len bytes at Data; true when they went out.
** TIoReadData     places at most ExpectLen bytes at Buf and writes the number
**                 placed into *ActualLen; true when the read call worked,
**                 also when fewer bytes, or none, arrived.
** TIoReadBuf, TIoReadDataEOF, TIoReadBufEOF
**                 further read variants whose six, four and eight values are
**                 the host's own; the library only forwards them
**                 (pointer-sized, so a host may pass addresses).
*/
typedef TolvaneBool(TOLVANE_STDCALL* TIoIsPortOpen)(void);
typedef TolvaneBool(TOLVANE_STDCALL* TIoOpenPort)(int32_t* State);
typedef TolvaneBool(TOLVANE_STDCALL* TIoClosePort)(int32_t* State);
typedef TolvaneBool(TOLVANE_STDCALL* TIoWriteData)(const uint8_t* Data, int32_t Len);
typedef TolvaneBool(TOLVANE_STDCALL* TIoReadData)(uint8_t* Buf, int32_t ExpectLen,
                                                  int32_t* ActualLen);
typedef TolvaneBool(TOLVANE_STDCALL* TIoReadBuf)(intptr_t V1, intptr_t V2, intptr_t V3, intptr_t V4,
                                                 intptr_t V5, intptr_t V6);
typedef TolvaneBool(TOLVANE_STDCALL* TIoReadDataEOF)(intptr_t V1, intptr_t V2, intptr_t V3,
                                                     intptr_t V4);
typedef TolvaneBool(TOLVANE_STDCALL* TIoReadBufEOF)(intptr_t V1, intptr_t V2, intptr_t V3,
                                                    intptr_t V4, intptr_t V5, intptr_t V6,
                                                    intptr_t V7, intptr_t V8);

/*
** The event callback: an event kind (1 a signal without text, 2 progress,
** 3 a property text for a control of the host's window, 4 a state text), two
** codes A and B (every event of the library has A = 2 and B = 1) and seven
** texts numbered 0 to 6.  Each text comes as its ANSI bytes (UTF-8 on POSIX,
** the system's code page on Windows, where a character it lacks comes as "?")
** without a terminating zero, with a pointer to its byte count and the count
** itself; an empty text comes as a nil pointer and a count of 0 (its count
** pointer still points at a 0).  The buffers and integers live only for the
** duration of the call, and what the host writes through the pointers is
** ignored, as is the result.  Arguments in order:
**
**    1- 3  text 0: bytes, pointer to its count, count
**    4     a one-byte field (0)        5  pointer to 1       6  1
**    7     code A                      8  pointer to code B
**    9     pointer to the event kind  10  pointer to 0      11  pointer to 0
**   12-14  text 1    15-17 text 2    18-20 text 3    21-23 text 4
**   24-26  text 5    27-29 text 6    (each: bytes, pointer to count, count)
**
** Events are sent one at a time across all threads and processes that use
** the library (the event mutex "CED_Mutex_EAB51DB13819401C8A286A5ACFB36558").
*/
typedef TolvaneBool(TOLVANE_STDCALL* TCommunicationED)(
    uint8_t* Text0, int32_t* Text0LenPtr, int32_t Text0Len, uint8_t* Field, int32_t* OnePtr,
    int32_t One, int32_t CodeA, int32_t* CodeBPtr, int32_t* KindPtr, int32_t* ZeroPtr1,
    int32_t* ZeroPtr2, uint8_t* Text1, int32_t* Text1LenPtr, int32_t Text1Len, uint8_t* Text2,
    int32_t* Text2LenPtr, int32_t Text2Len, uint8_t* Text3, int32_t* Text3LenPtr, int32_t Text3Len,
    uint8_t* Text4, int32_t* Text4LenPtr, int32_t Text4Len, uint8_t* Text5, int32_t* Text5LenPtr,
    int32_t Text5Len, uint8_t* Text6, int32_t* Text6LenPtr, int32_t Text6Len);

/* ------------------------------------------------------------ registrations */

/*
** Each stores its callback in a process-wide slot; a later registration
** replaces the earlier one, and nil empties the slot.  They work at any time
** after load (no CmdsInit, no readiness needed) and nothing ever clears the
** slots, CmdsUnInit neither.  Cmds_RegCommunicationED answers true.
** Guarded with fixed texts: Cmds_RegIoWriteData "ERRNO:20200711_111801",
** Cmds_RegIoReadData "ERRNO:20200712_131401", Cmds_RegIoReadBuf
** "ERRNO:20200712_131701", Cmds_RegIoReadDataEOF "ERRNO:20200712_153301",
** Cmds_RegIoReadBufEOF "ERRNO:20200712_153101"; Cmds_RegCommunicationED
** "ERRNO:20200717_092801" with the caught message.
*/
TOLVANE_API void TOLVANE_STDCALL Cmds_RegIoIsPortOpen(TIoIsPortOpen Callback);
TOLVANE_API void TOLVANE_STDCALL Cmds_RegIoOpenPort(TIoOpenPort Callback);
TOLVANE_API void TOLVANE_STDCALL Cmds_RegIoClosePort(TIoClosePort Callback);
TOLVANE_API void TOLVANE_STDCALL Cmds_RegIoWriteData(TIoWriteData Callback);
TOLVANE_API void TOLVANE_STDCALL Cmds_RegIoReadData(TIoReadData Callback);
TOLVANE_API void TOLVANE_STDCALL Cmds_RegIoReadBuf(TIoReadBuf Callback);
TOLVANE_API void TOLVANE_STDCALL Cmds_RegIoReadDataEOF(TIoReadDataEOF Callback);
TOLVANE_API void TOLVANE_STDCALL Cmds_RegIoReadBufEOF(TIoReadBufEOF Callback);
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_RegCommunicationED(TCommunicationED Callback);

/* ---------------------------------------------------------------- port calls */

/*
** The port calls: each forwards its arguments unchanged to the registered
** callback of its kind and returns the callback's answer.  Every port access
** of the library goes through them; the host may call them too.
**
** They wait for readiness: before it they return false at once, call nothing
** and log nothing (Cmds_OpenPort and Cmds_ClosePort still set *State to 0,
** which they do first in any case).  With an empty slot they return false.
** A failure inside the host's callback is caught: the call returns false.
** Any other failure (a host-log line that cannot be written) is raised as
** TObjCmnException with the call's identifier and the caught message:
**   Cmds_IsPortOpen "ERRNO:20200713_085001"    Cmds_OpenPort "ERRNO:20200711_161901"
**   Cmds_ClosePort "ERRNO:20200711_170001"     Cmds_WriteData "ERRNO:20200711_113501"
**   Cmds_ReadData, Cmds_ReadBuf "ERRNO:20200712_131601"
**   Cmds_ReadDataEOF "ERRNO:20200712_153302"   Cmds_ReadBufEOF "ERRNO:20200712_153101"
**
** While debugging, Cmds_WriteData and Cmds_ReadData write host-log lines
** before and after the call, with the bytes as hexadecimal text when there
** are fewer than 100.  Cmds_ReadData hands *ActualLen to the host as the
** caller left it.  No lock keeps concurrent port calls apart: serialising
** port access is the host's concern.
*/
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_IsPortOpen(void);
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_OpenPort(int32_t* State);
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_ClosePort(int32_t* State);
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_WriteData(const uint8_t* Data, int32_t Len);
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_ReadData(uint8_t* Buf, int32_t ExpectLen,
                                                      int32_t* ActualLen);
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_ReadBuf(intptr_t V1, intptr_t V2, intptr_t V3,
                                                     intptr_t V4, intptr_t V5, intptr_t V6);
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_ReadDataEOF(intptr_t V1, intptr_t V2, intptr_t V3,
                                                         intptr_t V4);
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_ReadBufEOF(intptr_t V1, intptr_t V2, intptr_t V3,
                                                        intptr_t V4, intptr_t V5, intptr_t V6,
                                                        intptr_t V7, intptr_t V8);

/* ------------------------------------------------------------- font download */

/*
** Starts copying the font file FileName to the printer on a worker thread and
** returns at once.  Waits for readiness: before it nothing is started.
** MsgBuf (room for 16 characters) receives the message with its terminating
** zero and *MsgLen its length: "File Not Exists" (15) for a missing file,
** else empty (0).  IdBuf (room for 32 bytes) receives the job id, 32
** upper-case hexadecimal digits without terminator, and *IdLen its length:
** 32 when a download was started, else 0.  Always returns false.
**
** The worker reopens the port, asks the printer's package size, sends the
** file in checksummed packets (a refused one up to 3 more times), resets the
** printer after a whole download and closes the port.  It reports on its own
** thread through the event callback: kind 3 "LblPInfo.Visible:1",
** "proA.Visible:1", kind 1, kind 3 "proA.Position:0", kind 4
** "OpenPortState:1" (or 0: nothing is sent), kind 3 "proA.Max:" + packages;
** per packet "DownPkgResponseReadTimeNum:" + n from the second answer read
** on, "DownPkgResponseState:1" (or 0) and for an accepted one kind 2, text 0
** "total,index,size,sent" and texts 1 to 4 "TotalPackage:", "CurrPkgIdx:",
** "TotalSize:", "DownedSizeNum:" + each number; "DownResState:1" (whole) or
** 0 (an empty file); "DownResState_2:1" with "Res_DownSeconds:" + seconds
** after a whole download; "ThdFinished:1" always, alone when the file was
** missing when the worker started.  A stop, a failure, a port that did not
** open or a packet refused too often send no "DownResState".
** Guarded: "ERRNO:20200714_152001".
*/
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_PrtDown_FontLib_font_download(
    const TolvaneChar* FileName, TolvaneChar* MsgBuf, int32_t* MsgLen, uint8_t* IdBuf,
    int32_t* IdLen);

/*
** Stops the download whose job id is JobId (exact, case-sensitive) and waits
** until its worker has ended: when it returns true, the worker has closed the
** port and the host has received "ThdFinished:1", on the worker's thread, so
** the event callback must not wait for the thread that calls this.  False for
** an id never given out and for a download that has ended and been freed
** already (the library frees ended downloads shortly after their end).  No
** readiness test.  Guarded: "ERRNO:20200718_180001"; before CmdsInit it
** raises.
** Called from inside a callback that the library is running (the event
** callback, of any download, or a port callback), it does not wait: it asks
** the download to stop and returns true at once.  The download then ends
** after that callback has returned, as for any stop: no "DownResState"
** follows, and "ThdFinished:1" is its last event.  A download is stopped
** once: every later stop of its id answers false at once, also while it is
** still ending.
*/
TOLVANE_API TolvaneBool TOLVANE_STDCALL
Cmds_PrtDown_FontLib_font_download__Stop(const TolvaneChar* JobId);

/* ---------------------------------------------------------- message dispatch */

/*
** Runs the library's timer ticks that are due for the calling thread and
** returns.  The library's timer belongs to the thread that called CmdsInit
** and ticks (every 1000 ms) only while that thread dispatches messages.  On
** POSIX that means calling this function: it stands in for the host's
** window-message loop, so a host calls it from its own loop or idle handler.
** On Windows the timer is a window timer of that thread and also ticks in
** the host's own message loop; this function dispatches every waiting
** message of the thread (leaving WM_QUIT to the host), for hosts without a
** loop.  Called on any other thread it runs no tick of the library's.  A
** failure raised by a tick passes to the caller of this function as raised;
** in the host's own loop it is dropped, since no caller could take it.
**
** The timer serves debugging: while the debug switch is on and the debug
** folder holds "Test01Falg.txt", a tick opens the port, sends the printer the
** getval command for "version", reads up to 9 bytes (they show in the host
** log), closes the port and renames the file to
** "Test01Falg --RenameByExe.txt".  When that name exists already the rename
** fails and the query does not run again until the library is restarted.
*/
TOLVANE_API void TOLVANE_STDCALL TolvaneProcessMessages(void);

/* --------------------------------------------------------- diagnostic window */

/*
** Shows the library's window of class "Tfrm" + Name as a modal dialog and
** returns 1 once the user has closed it; returns 0 and shows nothing when no
** window class has that name (registered by CmdsInit, removed by
** CmdsUnInit).  The one window is "UltPrinter" ("Printer"): the catalogue's
** printers in a grid, numbered from 1, with their count ("RCount:55"), and a
** find box that keeps only the printer of that display name.  Before
** readiness the grid has its header row alone and "RCount:0".
**
** The window needs a display (DISPLAY on POSIX).  While it is open the
** calling thread dispatches its messages, so on the thread that called
** CmdsInit the library's timer ticks (see TolvaneProcessMessages), and on
** Windows the thread's other windows take no input.  Call it from one thread
** at a time.  Not gated on readiness.  Guarded: "ERRNO:20200727_180001";
** without a display it raises
** "CmnException:ERRNO:20200727_180001,Msg:Cannot open display \"<name>\"",
** on Windows a window that the system refuses raises
** "CmnException:ERRNO:20200727_180001,Msg:Cannot create the window" (with
** ": " and the system's reason when it gives one), and a failure while the
** window is open (in a click or a timer tick) closes the window and is
** raised the same way.  On Windows a quit message closes the window too and
** is posted again for the host's own loop.
*/
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_ShowForm(const TolvaneChar* Name);

/* --------------------------------------------------------------- permissions */

/*
** The permission value of a ten-digit permission number No for the model
** whose base name the host last set (Cmds_SetPrinterBasName).  Writes *Found
** (1 when the number was answered) and copies a Tip text (at most 81
** characters: give room for 82) into Tip; returns the value, 0 when not found.
** Five numbers ("0101000001", "0102010001", "0102020001", "0301000001",
** "9901000001") are answered at any time by built-in rules and carry a Tip;
** every other number is answered from the catalogue once the library is
** ready, with an empty Tip, and is not found before.  Not guarded; nil No
** reads as the empty text.
*/
TOLVANE_API int32_t TOLVANE_STDCALL Cmds_GetPermissionByNo(const TolvaneChar* No, TolvaneBool* Found,
                                                           TolvaneChar* Tip);

/*
** Derives, for the current base name, the Ethernet get-type (read back with
** Cmds_GetPermission_Ethernet_GetType) and the configuration-print method.
** Call it after setting the base name; the values stay until the next call.
*/
TOLVANE_API void TOLVANE_STDCALL Cmds_DoAfterInitPara_SetPermission(void);

/* The Ethernet get-type: 1 (type 01) or 0 (unknown); 0 from load. */
TOLVANE_API int32_t TOLVANE_STDCALL Cmds_GetPermission_Ethernet_GetType(void);

/* ------------------------------------------- commands and name transforms */

/*
** Command texts for the host to send itself.  Both wait for readiness: before
** it, and with a nil Key, they return 0 and write neither HexOut nor *LenOut.
** Otherwise they write the command's hexadecimal text (two upper-case digits
** per byte, one blank between bytes) into HexOut and its character count into
** *LenOut, and return 1; a Kind, Key or Switch they do not serve gives the
** empty text, 0 and the result 0.  Keys are compared exactly (case-sensitive).
**
** Cmds_GetCommandHexStr_ByKey serves Kind 2 with "KN__manu_id": the getval
** command for "manu_id" (25 bytes, 74 characters).
** Cmds_GetCommandHexStr_ByKey_WithArea serves the same, and Kind 1 with
** "KN__bt_need_pwd" and Switch 1: the numeric getkey command for key 106 in
** Area (only its low 8 bits count; 19 bytes, 56 characters).  The third
** argument is not read.  Not guarded.
*/
TOLVANE_API int32_t TOLVANE_STDCALL Cmds_GetCommandHexStr_ByKey(int32_t Kind, const TolvaneChar* Key,
                                                                TolvaneChar* HexOut, int32_t* LenOut);
TOLVANE_API int32_t TOLVANE_STDCALL Cmds_GetCommandHexStr_ByKey_WithArea(
    int32_t Kind, const TolvaneChar* Key, intptr_t Unused, int32_t Area, int32_t Switch,
    TolvaneChar* HexOut, int32_t* LenOut);

/*
** The network-settings query "12 43 45 52" (4 bytes) as hexadecimal text:
** written into HexOut with 11 into *LenOut; returns 11.  A nil HexOut gives 0
** and writes nothing.  The two middle arguments are not read.  Works at any
** time; not guarded.
*/
TOLVANE_API int32_t TOLVANE_STDCALL Cmds_GetCommandHexStr_Ethernet_Get(TolvaneChar* HexOut,
                                                                       intptr_t Unused1,
                                                                       intptr_t Unused2,
                                                                       int32_t* LenOut);

/*
** Decodes the printer's answer to the network-settings query, given as
** hexadecimal text (either case).  Bytes 0-3, 4-7, 8-11 and 12-15 are four
** addresses, each stored last number first: the bytes 04 03 02 01 give
** "1.2.3.4".  Bytes 16-21 are the hardware address, last pair first, as
** upper-case pairs joined by "." ("0F.0E.0D.0C.0B.0A").  *FlagOut is 1 when
** byte 22 is 2, else 0.  Bytes from 23 on are ignored.  Writes *FlagOut, then
** the five texts, and returns true; a nil Reply or fewer than 23 bytes give
** false and write nothing.  Works at any time; not guarded: a token that is
** not hexadecimal raises the conversion error ("'$ZZ' is not a valid integer
** value") and nothing is written.
*/
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_GetCommandResult_Ethernet_Get(
    const TolvaneChar* Reply, TolvaneChar* Address1Out, TolvaneChar* Address2Out,
    TolvaneChar* Address3Out, TolvaneChar* Address4Out, TolvaneChar* MacOut, uint8_t* FlagOut);

/*
** The printer operations.  Each reaches the printer only through the port
** calls, so before readiness nothing is sent or read.  Each writes *Done :=
** false (Cmds_PrtExecuteCmdByNo also *State := -1) at once, and its other
** outputs at the end.  The port is closed again (Cmds_ClosePort, then
** Cmds_IsPortOpen) whatever happened in between, when the export opened it.
** Guarded: any failure inside (a host-log line that cannot be written)
** raises TObjCmnException with the export's identifier and the caught
** message, after the closing step, and leaves *Done false.  A port callback
** that fails is no such failure: the port call catches it and answers false.
**
** Cmds_PrtExecuteCmd_PrintConfigInfo prints the configuration page when the
** configuration-print method of Cmds_DoAfterInitPara_SetPermission is 1 (the
** base name "VR-U750"; 0 until that export ran): it opens the port whatever
** its state, writes "! UTILITIES" CR LF "R-SELFPRINT" CR LF "PRINT" CR LF
** (33 bytes), closes the port and answers true with *Done true, whatever the
** write answered.  Any other method touches no port and answers false.  Then
** it writes the host-log line "xxx Cmds_PrtExecuteCmd_PrintConfigInfo____x
** ,IsDone:true" (or false).  Guard "ERRNO:20200724_112501".
**
** Cmds_PrtExecuteCmd_GetVal reads one value by a numeric getkey command:
** Kind 1 with "KN__bt_need_pwd" (key 106) or "KN__bt_small_app" (key 115) in
** Area.  It writes the 19-byte command, pauses 10 ms and reads one byte with
** at most MaxRetries + 1 reads, pausing SleepMs after each empty one; a
** read callback that fails counts as an empty read and is retried.  When
** the byte came, ValText receives it as a decimal number ("255") with its
** length in *ValLen, and *Done and the result are true; otherwise the empty
** text, 0 and false.  Other kinds and keys send nothing.  With OpenClose true
** it opens the port before and closes it after.  The fifth and seventh
** arguments are not read.  Guard "ERRNO:20200729_102601".
**
** Cmds_PrtExecuteCmdByNo runs a numbered command; it serves "CMD9999030101"
** (print the configuration page by 1B 1B 00) for a model whose capability
** row for "0301000001" in the catalogue is 3 (the fixed rule of
** Cmds_GetPermissionByNo plays no part).  Then it writes the 3 bytes and sets
** *Done true, *State 1 and Text1 "1B 1B 00" with *Len1 8.  Text2 to Text5 are
** always empty with lengths 0; otherwise Text1 is too.  OpenClose as above.
** It always returns false: the outcome is *Done and *State.
** Guard "ERRNO:20200930_093801".
*/
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_PrtExecuteCmd_PrintConfigInfo(TolvaneBool* Done);
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_PrtExecuteCmd_GetVal(
    TolvaneBool* Done, TolvaneBool OpenClose, int32_t Kind, const TolvaneChar* Key,
    intptr_t Unused1, int32_t Area, intptr_t Unused2, int32_t MaxRetries, int32_t SleepMs,
    TolvaneChar* ValText, int32_t* ValLen);
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_PrtExecuteCmdByNo(
    const TolvaneChar* CmdNo, TolvaneBool OpenClose, TolvaneBool* Done, int32_t* State,
    TolvaneChar* Text1, int32_t* Len1, TolvaneChar* Text2, int32_t* Len2, TolvaneChar* Text3,
    int32_t* Len3, TolvaneChar* Text4, int32_t* Len4, TolvaneChar* Text5, int32_t* Len5);

/* Does nothing; callable at any time. */
TOLVANE_API void TOLVANE_STDCALL Cmds_DoTest(void);

/*
** The base model name for a printer name, copied into OutBuf.  First a fixed
** alias table (exact, case-sensitive: "F83" gives "Q70", "ZLZ505" "PL500",
** ...), at any time and without a log line.  Otherwise it writes the host-log
** line "xxxx_ID:20200727_171201,G_AppIsReady:true" (or false) and, once the
** library is ready, asks the catalogue for a derivative model of that display
** name, whose base name it gives.  Answers true when a base name was found;
** otherwise OutBuf receives Name itself and the answer is false.  A nil Name
** gives false and writes nothing.  Not guarded.
*/
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_TransformPrtName(const TolvaneChar* Name,
                                                              TolvaneChar* OutBuf);

/*
** The mapped model for a name: "NTB9" gives "F57" and true; any other name is
** copied unchanged into OutBuf with false.  A nil Name gives false and writes
** nothing.  Works at any time, logs nothing; not guarded.
*/
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_TransformPrtMapModel(const TolvaneChar* Name,
                                                                  TolvaneChar* OutBuf);

/* Reads none of its arguments, writes nothing and returns false. */
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_Bytes_To_HexadecimalStr(intptr_t V1, intptr_t V2,
                                                                     intptr_t V3, intptr_t V4);

/* ------------------------------------------------------------ firmware query */

/*
** Asks the web service at BaseUrl which firmware is the latest for the model
** Name: one HTTP GET of BaseUrl + "?name=" + Name, joined as they are, with
** no encoding (so "&" or "#" in Name change the query, and a blank or a
** control character makes the request fail), redirects followed, the
** content type "application/json" sent.  No data for 5000 ms ends the request.  Runs on
** the calling thread and blocks it until then.
**
** Returns true when the reply is a JSON object whose "code" is 200 (number
** or text) and whose "data" array has an element; Ver and Addr receive that
** first element's "bd_name" and "bd_fileaddress".  The five outputs are
** written with a terminating zero (empty when not set): Ver, Addr, Err (the
** error text), Url (the address requested) and Reply (the reply as
** received).  Another "code", or "data" missing or empty, gives false with
** Err empty; a reply that cannot be read so (a "bd_name" or
** "bd_fileaddress" that is missing or null among them) gives false with the
** reason in Err.  A failed request (no connection, the time-out, an HTTP
** status of 400 or above) gives false with the HTTP client's message in Err
** and Reply empty; while debugging, Ver and Addr then hold a built-in
** sample's values.
** The HTTP client is libcurl on POSIX and WinHTTP on Windows; their
** messages differ (on Windows an error status gives the reply's status line,
** "HTTP/1.1 404 Not Found"), and WinHTTP sends the characters of Name beyond
** ASCII percent-encoded in UTF-8.
**
** The reply comes from outside, so its length is bounded: Ver, Addr, Err and
** Reply hold at most 65536 characters each, and buffers of 65537 suffice.  A
** reply of more than 65536 bytes fails as a failed request does ("The reply
** is longer than 65536 bytes"); a longer version name or file address fails
** as an unreadable reply.  Url is BaseUrl + "?name=" + Name.
**
** Waits for readiness: before it (and after CmdsUnInit), returns false and
** writes no output.  Nil
** texts read as empty.  Not guarded; while debugging it writes host-log
** lines, and a line that cannot be written raises to the caller.
*/
TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_GetPrtFirmwareLastOutputInfo(
    const TolvaneChar* BaseUrl, const TolvaneChar* Name, TolvaneChar* Ver, TolvaneChar* Addr,
    TolvaneChar* Err, TolvaneChar* Url, TolvaneChar* Reply);

#endif /* TOLVANE_H */

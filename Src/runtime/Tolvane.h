/*
** Tolvane: the printer-command library.
**
** A host printer-configuration tool loads the library (libtolvane.so, or
** Tolvane.dll on 32-bit Windows), resolves these functions by name and drives
** them in this order:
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
**   - Failures leave the library as C++ exceptions.  The library's own is
**     TObjCmnException (below): a function marked "guarded" turns any
**     failure inside it into TObjCmnException with the message
**     "CmnException:ERRNO:" + the function's identifier + ",Msg:" + the
**     caught message.  Other functions let a failure pass as raised; it is
**     always a std::exception.  Hosts are therefore C++ programs built with
**     a compatible C++ run time.
**   - "Ready" means Cmds_TrySetAppToReady has made the library ready.  The
**     functions that wait for readiness say so; they do nothing before it.
*/
#ifndef TOLVANE_H
#define TOLVANE_H

#include <cstdint>
#include <exception>
#include <string>

#if defined(_WIN32) && !defined(_WIN64)
#define TOLVANE_STDCALL __stdcall
#else
#define TOLVANE_STDCALL
#endif

#if defined(_WIN32)
#define TOLVANE_API extern "C" __declspec(dllexport)
#define TOLVANE_CLASS
typedef wchar_t TolvaneChar;
#else
#define TOLVANE_API extern "C" __attribute__((visibility("default")))
#define TOLVANE_CLASS __attribute__((visibility("default")))
typedef char16_t TolvaneChar;
#endif

typedef uint8_t TolvaneBool;

/*
** The library's exception.  Its message is "CmnException:" followed by the
** text it was raised with; Message() gives it as UTF-16 and what() as UTF-8.
** The class is defined here whole, so a host catches it by type.
*/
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

/* ---------------------------------------------------------------- life cycle */

/*
** Starts the library: fixes the process-wide date and time formats
** ("yyyy-MM-dd", "hh:nn:ss"), opens or creates the log mutex and makes the
** library's service objects.  A second call makes nothing anew.  The thread
** that calls it owns the library's timer (see TolvaneProcessMessages).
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
** other call has returned, and afterwards nothing but unloading.
*/
TOLVANE_API void TOLVANE_STDCALL CmdsUnInit(void);

/* ------------------------------------------------------------------ settings */

/*
** The seven setters.  Each may be called at any time after load.  A nil text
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
** a token that is not hexadecimal, a negative Size, or a nil Buf with a Size
** above zero raise, and nothing is written to Buf then.
*/
TOLVANE_API void TOLVANE_STDCALL Cmn_HexadecimalStrToBytes(const TolvaneChar* Hex, int32_t Count,
                                                           uint8_t* Buf, int32_t Offset,
                                                           int32_t Size);

/*
** Reads the bytes Buf[Start .. Start + Count - 1] up to the first zero byte,
** turns each into the character it stands for in the ANSI code page (UTF-8
** on POSIX: a byte of 80 hexadecimal or above gives U+FFFD), and writes the
** text with its terminating zero to Out (room for Count + 1 characters).
** A Count of 0 or less gives the empty text; a nil Out is not written.
** Guarded: "ERRNO:20200714_105601".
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

#endif /* TOLVANE_H */

// The library's diagnostic outputs: the host log (a file the host names,
// written while the debug switch is on), the developer log (a daily file in
// the developer folder on drive C, written while its marker file exists) and
// a silent sink.  Also the developer marker files that choose the database
// style, and the log mutex the library holds while it is started.
#pragma once

#include <cstdint>

#include "platform/Text.h"

// Appends "yyyy-mm-dd hh:nn:ss.zzz:(UtilityFlag)(Tolvane):" + message + CR LF
// to the host log while the debug switch is on.  Opens and closes the file
// at every call.  Raises EInOutError when the file cannot be written.
// With no log file named, nothing is written.
void WriteHostLog(const Text& message);

// True while the debug switch is on, so WriteHostLog may write.  A caller
// that would put a message together for the host log alone asks first.
bool HostLogOn();

// Appends "yyyy-mm-dd hh:nn:ss.zzz:" + message + CR LF to the developer log
// of the day while the developer marker exists.  Raises as WriteHostLog.
void WriteDevLog(const Text& message);

// Takes a diagnostic text and does nothing with it.
void DiscardMessage(const Text& message);

// The path delimiter ("\" on Windows, "/" on POSIX).
Text GetPathDelimiter();

// The developer folder: drive C, the delimiter, "xx20190807083000", the
// delimiter.
Text GetDevLogFolder();
// True while the marker "dfile20190807083000.txt" exists in it.
bool IsDevLogOn();
// "logfile" + today as yyyymmdd + ".log" in the developer folder.
Text GetDevLogFileName();
// The developer database file "PrtMm_DbgF1" in the developer folder.
Text GetDebugDbFileName();

// 3 when the developer log is on and both "PrtMm_DbgF1" and
// "dfile20190807083000-PrtMm_DbgF1.txt" exist in the developer folder, else 1.
// The files are looked up anew at each call.
int32_t GetDbSupportStyle();

// The named log mutex "LOG_Mutex_0E6D16E74D5F41099016BA0F1AD3D876": opened,
// or created when missing, by CmdsInit; closed by CmdsUnInit.  Nothing waits
// on it; holding it keeps the named object alive while the library runs.
// When neither works no handle is kept, and nothing depends on it.
void OpenOrCreateLogMutex();
void CloseLogMutex();
bool IsLogMutexOpen();

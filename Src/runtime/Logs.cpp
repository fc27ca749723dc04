#include "runtime/Logs.h"

#include <memory>

#include "platform/DateTime.h"
#include "platform/Files.h"
#include "platform/Lasting.h"
#include "platform/NamedMutex.h"
#include "runtime/AnsiText.h"
#include "runtime/Globals.h"

namespace {

constexpr char16_t kLogMutexName[] = u"LOG_Mutex_0E6D16E74D5F41099016BA0F1AD3D876";

// Held from CmdsInit to CmdsUnInit; a host that ends without CmdsUnInit
// leaves it to the process's end, as the library's threads still run.
platform::Lasting<std::unique_ptr<platform::NamedMutex>> g_logMutex;

void AppendLine(const Text& file, const Text& line) {
  platform::AppendToFile(file, UnicodeToAnsi(line) + "\r\n");
}

Text TimeStamp() { return platform::FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", platform::Now()); }

}  // namespace

bool HostLogOn() { return G_IsDebug.load(); }

void WriteHostLog(const Text& message) {
  if (!HostLogOn()) return;
  // One copy serves both the empty test and the append, so a setter running in between cannot
  // change the name halfway.
  const Text logFile = G_LogFile.Get();
  if (logFile.empty()) return;
  AppendLine(logFile, TimeStamp() + u":" + u"(UtilityFlag)" + u"(Tolvane)" + u":" + message);
}

void WriteDevLog(const Text& message) {
  if (!IsDevLogOn()) return;
  AppendLine(GetDevLogFileName(), TimeStamp() + u":" + message);
}

void DiscardMessage(const Text&) {}

Text GetPathDelimiter() { return platform::PathDelimiter(); }

Text GetDevLogFolder() {
  return platform::DriveC() + GetPathDelimiter() + u"xx20190807083000" + GetPathDelimiter();
}

// The disk is asked at each call, so adding or removing the marker switches the log without a
// restart.
bool IsDevLogOn() { return platform::FileExists(GetDevLogFolder() + u"dfile20190807083000.txt"); }

Text GetDevLogFileName() {
  return GetDevLogFolder() + u"logfile" + platform::FormatDateTime(u"yyyymmdd", platform::Now()) +
         u".log";
}

Text GetDebugDbFileName() { return GetDevLogFolder() + u"PrtMm_DbgF1"; }

int32_t GetDbSupportStyle() {
  int32_t style = 1;
  if (IsDevLogOn() && platform::FileExists(GetDebugDbFileName()) &&
      platform::FileExists(GetDevLogFolder() + u"dfile20190807083000-PrtMm_DbgF1.txt")) {
    style = 3;
  }
  return style;
}

void OpenOrCreateLogMutex() {
  auto handle = platform::NamedMutex::Open(kLogMutexName);
  if (!handle) handle = platform::NamedMutex::Create(kLogMutexName);
  *g_logMutex = std::move(handle);
}

void CloseLogMutex() { g_logMutex->reset(); }

bool IsLogMutexOpen() { return *g_logMutex != nullptr; }

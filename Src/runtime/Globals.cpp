#include "runtime/Globals.h"

#include "platform/Lasting.h"

namespace {

// The global texts.  The download workers and the supervisor read some of
// them (the log file's name above all) while a host that ends its process
// without CmdsUnInit runs the finalisation: they are released only when no
// thread of the library runs.
struct GlobalTexts {
  SettingText printerDefName;
  SettingText printerBasName;
  SettingText toolType;
  SettingText oemCo;
  SettingText baseDbgPath;
  SettingText logFile;
  const Text logIndent{u"    "};
};

platform::Lasting<GlobalTexts> g_texts;

}  // namespace

SettingText& G_PrinterDefName = g_texts->printerDefName;
SettingText& G_PrinterBasName = g_texts->printerBasName;
SettingText& G_ToolType = g_texts->toolType;
SettingText& G_OemCo = g_texts->oemCo;
std::atomic<bool> G_AppIsReady = false;
const Text& G_LogIndent = g_texts->logIndent;
std::atomic<bool> G_IsDebug{false};
SettingText& G_BaseDbgPath = g_texts->baseDbgPath;
SettingText& G_LogFile = g_texts->logFile;

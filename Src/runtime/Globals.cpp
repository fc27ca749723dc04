#include "runtime/Globals.h"

SettingText G_PrinterDefName;
SettingText G_PrinterBasName;
SettingText G_ToolType;
SettingText G_OemCo;
std::atomic<bool> G_AppIsReady = false;
const Text G_LogIndent = u"    ";
std::atomic<bool> G_IsDebug{false};
SettingText G_BaseDbgPath;
SettingText G_LogFile;

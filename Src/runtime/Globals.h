// The global settings of the library, at their load values until the host's
// setters write them.  The host may set them from any thread while the
// library's own threads and other host threads read them: the texts are
// SettingText, which gives each reader one whole value, and the switches are
// atomic.  The texts stay in place while threads of the library run, also
// through the process's finalisation (platform/Lasting.h).
#pragma once

#include <atomic>

#include "platform/Text.h"
#include "runtime/SettingText.h"

extern SettingText& G_PrinterDefName;  // display name; read only by its setter's log line
extern SettingText& G_PrinterBasName;  // base name; permission rules and look-up
extern SettingText& G_ToolType;        // "Label", "POS", ...; OEM selection and folder exports
extern SettingText& G_OemCo;           // OEM company; OEM selection and folder exports
extern std::atomic<bool> G_AppIsReady;  // written by Cmds_TrySetAppToReady only; read by any thread
extern const Text& G_LogIndent;       // prefix of the port bridge's log texts
extern std::atomic<bool> G_IsDebug;   // turns the host log on
extern SettingText& G_BaseDbgPath;     // debug folder, a prefix to which file names are appended
extern SettingText& G_LogFile;         // host log file

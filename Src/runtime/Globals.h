// The global settings of the library: plain process-wide variables without a
// lock, at their load values until the host's setters write them.
#pragma once

#include "platform/Text.h"

extern Text G_PrinterDefName;  // display name; read only by its setter's log line
extern Text G_PrinterBasName;  // base name; permission rules and look-up
extern Text G_ToolType;        // "Label", "POS", ...; OEM selection and folder exports
extern Text G_OemCo;           // OEM company; OEM selection and folder exports
extern bool G_AppIsReady;      // written by Cmds_TrySetAppToReady only
extern const Text G_LogIndent; // prefix of the port bridge's log texts
extern bool G_IsDebug;         // turns the host log on
extern Text G_BaseDbgPath;     // debug folder, a prefix to which file names are appended
extern Text G_LogFile;         // host log file

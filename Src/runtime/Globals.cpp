#include "runtime/Globals.h"

Text G_PrinterDefName;
Text G_PrinterBasName;
Text G_ToolType;
Text G_OemCo;
bool G_AppIsReady = false;
const Text G_LogIndent = u"    ";
bool G_IsDebug = false;
Text G_BaseDbgPath;
Text G_LogFile;

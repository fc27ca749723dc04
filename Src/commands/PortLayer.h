// The internal port layer: library code reaches the host's port only through
// these, each of which calls the export of the same name, so the ready gate,
// the guards and the log lines apply to every port access.
#pragma once

#include <cstdint>

bool DoCmds_IsPortOpen();
// State := 0, then Cmds_OpenPort on it.
bool DoCmds_OpenPort(int32_t& state);
// State := 0, then Cmds_ClosePort on it.
bool DoCmds_ClosePort(int32_t& state);
bool DoCmds_WriteData(const uint8_t* data, int32_t len);
// actualLen goes to the host as the caller left it.
bool DoCmds_ReadData(uint8_t* buf, int32_t expectLen, int32_t& actualLen);

/*
 * Forwards library calls to the exported port functions and turns their nonzero results into true.
 * False can mean not ready, no callback or a failed callback.
 */
#include "commands/PortLayer.h"

#include "runtime/Tolvane.h"

bool DoCmds_IsPortOpen() { return Cmds_IsPortOpen() != 0; }

bool DoCmds_OpenPort(int32_t& state) {
  state = 0;
  return Cmds_OpenPort(&state) != 0;
}

bool DoCmds_ClosePort(int32_t& state) {
  state = 0;
  return Cmds_ClosePort(&state) != 0;
}

bool DoCmds_WriteData(const uint8_t* data, int32_t len) { return Cmds_WriteData(data, len) != 0; }

bool DoCmds_ReadData(uint8_t* buf, int32_t expectLen, int32_t& actualLen) {
  return Cmds_ReadData(buf, expectLen, &actualLen) != 0;
}

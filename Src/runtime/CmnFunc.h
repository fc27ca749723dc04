// TObjCmnFunc: the byte and hexadecimal conversions of the port bridge and
// the font download.  One instance, made by CmdsInit.
#pragma once

#include <cstdint>
#include <span>

#include "platform/Text.h"
#include "runtime/Singleton.h"

class TObjCmnFunc {
 public:
  TObjCmnFunc() = default;
  virtual ~TObjCmnFunc() = default;

  Text BytesToHexText(std::span<const uint8_t> bytes) const;
  // The hexadecimal text of the bytes of ansi, as ANSI text.
  AnsiText AnsiToHexAnsi(const AnsiText& ansi) const;
  Text AnsiToHexText(const AnsiText& ansi) const;
  // text converted to ANSI, then its bytes as hexadecimal text.
  Text TextToHexText(const Text& text) const;
  // value at bytes[index .. index + 3], low byte first.
  void PutInt32LE(int32_t value, uint8_t* bytes, int32_t index) const;
  int32_t GetInt32LE(const uint8_t* bytes, int32_t index) const;
  // The environment variable LOCALAPPDATA; empty when unset.
  Text GetLocalAppDataPath() const;
};

extern GlobalSingleton<TObjCmnFunc> G_ObjCmnFunc;

void CreateObjCmnFunc();
void FreeObjCmnFunc();

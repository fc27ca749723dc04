// The six keyword tables: every setting key, action and framing text that
// the command layer sends lives in one of these read-only objects, filled in
// field order by its constructor and never changed afterwards.  Fields are
// numbered from 1, as the command layer names them.  Each table is a global
// singleton made by CmdsInit and freed by CmdsUnInit; other threads read
// them without a lock while they exist.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Text.h"
#include "runtime/Singleton.h"

// The 136 setting key names in the host's form: field i is "KN__" + key i.
class TConstKeyName {
 public:
  static constexpr int kCount = 136;
  static constexpr int kBtNeedPwd = 10;   // "KN__bt_need_pwd"
  static constexpr int kBtSmallApp = 11;  // "KN__bt_small_app"
  static constexpr int kManuId = 136;     // "KN__manu_id"

  TConstKeyName();
  virtual ~TConstKeyName() = default;
  // Field i, 1 to kCount.
  const Text& Field(int i) const { return fields_[i - 1]; }

 private:
  std::array<Text, kCount> fields_;
};

// 134 setting keys between double-quote characters, as a getval command
// carries them.  Keys 10 and 11 ("bt_need_pwd", "bt_small_app") are asked
// only by number and have no quoted form, so field j is key j up to 9 and
// key j + 2 from 10 on.
class TConstKeyS {
 public:
  static constexpr int kCount = 134;
  static constexpr int kVersion = 68;      // "version" quoted
  static constexpr int kPackLength = 127;  // "pack_length" quoted
  static constexpr int kManuId = 134;      // "manu_id" quoted

  TConstKeyS();
  virtual ~TConstKeyS() = default;
  // Field j, 1 to kCount.
  const AnsiText& Field(int j) const { return fields_[j - 1]; }

 private:
  std::array<AnsiText, kCount> fields_;
};

// The 24 action names in the callers' form: field i is "KDoN__" + action i.
// Field 1 is held as UTF-16 text and fields 2 to 24 as 8-bit text; every
// character is ASCII, so Field gives each of them unchanged as UTF-16.
class TConstKeyDoName {
 public:
  static constexpr int kCount = 24;
  static constexpr int kResetPrinter = 3;   // "KDoN__reset_printer"
  static constexpr int kFontDownload = 15;  // "KDoN__font_download"

  TConstKeyDoName();
  virtual ~TConstKeyDoName() = default;
  // Field i, 1 to kCount, as UTF-16 text.
  Text Field(int i) const;

 private:
  Text field1_;
  std::array<AnsiText, kCount - 1> fields2To24_;
};

// The 24 actions between double-quote characters, as a do command carries
// them: field i is action i quoted.
class TConstKeyDo {
 public:
  static constexpr int kCount = 24;

  TConstKeyDo();
  virtual ~TConstKeyDo() = default;
  // Field i, 1 to kCount.
  const AnsiText& Field(int i) const { return fields_[i - 1]; }

 private:
  std::array<AnsiText, kCount> fields_;
};

// The 61 key numbers of the numeric getkey command.  Their order is not
// that of the key names, and no table ties a number to a name.
class TConstKeyI {
 public:
  static constexpr int kCount = 61;
  static constexpr int kBtNeedPwd = 12;   // 106, asked for "KN__bt_need_pwd"
  static constexpr int kBtSmallApp = 14;  // 115, asked for "KN__bt_small_app"

  TConstKeyI();
  virtual ~TConstKeyI() = default;
  // Field i, 1 to kCount.
  int16_t Field(int i) const { return fields_[i - 1]; }

 private:
  std::array<int16_t, kCount> fields_;
};

// The 12 framing texts and verbs of the command protocol.
class TConstKeyOther {
 public:
  static constexpr int kCount = 12;
  static constexpr int kPrefix = 1;         // ESC FS "& V1 " of the do and getval commands
  static constexpr int kCrLf = 2;           // CR LF of the do and getval commands
  static constexpr int kGetValVerb = 7;     // "getval "
  static constexpr int kDoVerb = 8;         // "do "
  static constexpr int kGetKeyCrLf = 9;     // CR LF of the numeric getkey command
  static constexpr int kGetKeyPrefix = 10;  // ESC FS "& V1 " of the numeric getkey command
  static constexpr int kGetKeyVerb = 11;    // "getkey", without a blank

  TConstKeyOther();
  virtual ~TConstKeyOther() = default;
  // Field i, 1 to kCount.
  const AnsiText& Field(int i) const { return fields_[i - 1]; }

 private:
  std::array<AnsiText, kCount> fields_;
};

extern GlobalSingleton<TConstKeyName> G_ConstKeyName;
extern GlobalSingleton<TConstKeyS> G_ConstKeyS;
extern GlobalSingleton<TConstKeyDoName> G_ConstKeyDoName;
extern GlobalSingleton<TConstKeyDo> G_ConstKeyDo;
extern GlobalSingleton<TConstKeyI> G_ConstKeyI;
extern GlobalSingleton<TConstKeyOther> G_ConstKeyOther;

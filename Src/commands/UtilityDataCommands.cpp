// The service object's command builders.
#include <array>
#include <cstring>

#include "commands/KeyRows.h"
#include "commands/KeywordTables.h"
#include "commands/UtilityData.h"
#include "runtime/CommonFunctions.h"
#include "runtime/HexText.h"

namespace {

const TConstKeyOther& Framing() { return *G_ConstKeyOther.Get(); }

}  // namespace

Text TUtilityData::BuildDoCommand(const Text& actionName) const {
  const TConstKeyOther& f = Framing();
  return platform::AsciiToText(f.Field(TConstKeyOther::kPrefix) + f.Field(TConstKeyOther::kDoVerb) +
                               FindKeyNameDo(actionName) + f.Field(TConstKeyOther::kCrLf));
}

// The key goes in exactly as given: no quotes are added here, so the caller must supply them.
AnsiText TUtilityData::BuildGetValCommand(const AnsiText& quotedKey, int32_t& waitMs) const {
  const TConstKeyOther& f = Framing();
  waitMs = GetValReplyWaitMs();
  return f.Field(TConstKeyOther::kPrefix) + f.Field(TConstKeyOther::kGetValVerb) + quotedKey +
         f.Field(TConstKeyOther::kCrLf);
}

Text TUtilityData::BuildGetValCommandText(const AnsiText& quotedKey, int32_t& waitMs) const {
  return platform::AsciiToText(BuildGetValCommand(quotedKey, waitMs));
}

Text TUtilityData::BuildGetKeyCommandHex(int16_t keyNo, int32_t area) const {
  const TConstKeyOther& f = Framing();
  // The four placeholders become area, key number and the closing 01.
  const AnsiText text = f.Field(TConstKeyOther::kGetKeyPrefix) +
                        f.Field(TConstKeyOther::kGetKeyVerb) +
                        f.Field(TConstKeyOther::kGetKeyCrLf) + "0000";
  // The frame is fixed at 19 bytes: the copy takes the shorter of text and buffer, so a longer
  // text is cut and a shorter one leaves zeros behind it.
  std::array<uint8_t, 19> bytes{};
  std::memcpy(bytes.data(), text.data(), std::min(text.size(), bytes.size()));
  // Offsets 15 to 18 meet the "0000" only while prefix, verb and line end take 15 bytes together,
  // as 15 + 4 = 19. Change the length of one of those fields and these offsets must follow.
  bytes[15] = AsByte(area);
  PutInt16LE(keyNo, bytes.data(), 16);
  bytes[18] = 1;
  return BytesToHexText(bytes);
}

// The do, getval and numeric getkey commands, byte for byte, as the builders
// give them and as the senders turn them into bytes.
#include <gtest/gtest.h>

#include "commands/CommandSending.h"
#include "commands/ConversionCalls.h"
#include "commands/KeywordTables.h"
#include "commands/UtilityData.h"
#include "runtime/CmnFunc.h"
#include "runtime/Tolvane.h"

namespace {

// Every TEST_F here runs between its own CmdsInit and CmdsUnInit, so no test sees globals left by
// another. Service() looks the global up at each call instead of keeping a pointer across tests.
// The ConversionCalls tests below are plain TESTs and run without this set-up.
class CommandBuilders : public ::testing::Test {
 protected:
  void SetUp() override { CmdsInit(); }
  void TearDown() override { CmdsUnInit(); }
  const TUtilityData& Service() const { return *G_UtilityData.Get(); }

  // The bytes a sender writes for a hexadecimal text, as hexadecimal text again.
  static std::string SentBytesHex(const Text& hex) {
    // The senders' own conversion runs first; the bytes are then written back as upper-case pairs
    // with one blank between them and none at the end. That is the form of the expected strings,
    // so plain equality is enough. For 0x1B, b >> 4 is 1 and b & 15 is 11, which gives "1B".
    const std::vector<uint8_t> bytes = CommandBytesOfHex(hex);
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
      if (!out.empty()) out += ' ';
      out += kDigits[b >> 4];
      out += kDigits[b & 15];
    }
    return out;
  }
  static std::string Utf8(const Text& text) { return platform::TextToUtf8(text); }
};

// Seven bytes: ESC, FS, then "& V1 " with its closing blank. As hexadecimal text they take 7 * 3 -
// 1 = 20 characters.
const char kPrefixHex[] = "1B 1C 26 20 56 31 20";

}  // namespace

TEST_F(CommandBuilders, DoCommands) {
  const struct {
    const char16_t* action;
    std::string hex;
  } kCases[] = {
      {u"KDoN__font_download",
       "1B 1C 26 20 56 31 20 64 6F 20 22 66 6F 6E 74 5F 64 6F 77 6E 6C 6F 61 64 22 0D 0A"},
      {u"KDoN__reset_printer",
       "1B 1C 26 20 56 31 20 64 6F 20 22 72 65 73 65 74 5F 70 72 69 6E 74 65 72 22 0D 0A"},
      {u"KDoN__dfu", "1B 1C 26 20 56 31 20 64 6F 20 22 64 66 75 22 0D 0A"},
      // An action the row list does not hold: nothing between "do " and CR LF.
      {u"KDoN__no_such_action", "1B 1C 26 20 56 31 20 64 6F 20 0D 0A"},
      {u"", "1B 1C 26 20 56 31 20 64 6F 20 0D 0A"},
  };
  for (const auto& c : kCases) {
    const Text command = Service().BuildDoCommand(c.action);
    // Each byte takes two digits and a blank, except that the last has no blank. The dfu command
    // has 7 + 3 + 5 + 2 = 17 bytes, hence 50 characters.
    EXPECT_EQ(command.size() * 3 - 1, c.hex.size()) << Utf8(c.action);
    const Text hex = G_ObjCmnFunc.Get()->TextToHexText(command);
    EXPECT_EQ(Utf8(hex), c.hex) << Utf8(c.action);
    EXPECT_EQ(SentBytesHex(hex), c.hex) << Utf8(c.action);
  }
  // Prefix 7, "do " 3, the quoted 13-letter word 15, CR LF 2: 27 in all.
  EXPECT_EQ(Service().BuildDoCommand(u"KDoN__font_download").size(), 27u);
  EXPECT_EQ(Service().BuildDoCommand(u"KDoN__reset_printer").size(), 27u);
}

TEST_F(CommandBuilders, GetValCommands) {
  const TConstKeyS& keys = *G_ConstKeyS.Get();
  const struct {
    // The quotes belong to the key constant; the builder adds none, as the empty key shows.
    AnsiText quotedKey;
    std::string hex;
  } kCases[] = {
      {keys.Field(TConstKeyS::kManuId),
       "1B 1C 26 20 56 31 20 67 65 74 76 61 6C 20 22 6D 61 6E 75 5F 69 64 22 0D 0A"},
      {keys.Field(TConstKeyS::kPackLength),
       "1B 1C 26 20 56 31 20 67 65 74 76 61 6C 20 22 70 61 63 6B 5F 6C 65 6E 67 74 68 22 0D 0A"},
      {keys.Field(TConstKeyS::kVersion),
       "1B 1C 26 20 56 31 20 67 65 74 76 61 6C 20 22 76 65 72 73 69 6F 6E 22 0D 0A"},
      // The key goes in unchanged: an empty key leaves the prefix, the verb and CR LF.
      {"", "1B 1C 26 20 56 31 20 67 65 74 76 61 6C 20 0D 0A"},
  };
  for (const auto& c : kCases) {
    // Cleared before each builder, so that the 100 can only come from the call under test.
    int32_t waitMs = 0;
    const AnsiText command = Service().BuildGetValCommand(c.quotedKey, waitMs);
    EXPECT_EQ(waitMs, 100);
    EXPECT_EQ(command.size() * 3 - 1, c.hex.size()) << c.quotedKey;
    const AnsiText hex = G_ObjCmnFunc.Get()->AnsiToHexAnsi(command);
    EXPECT_EQ(hex, c.hex) << c.quotedKey;
    EXPECT_EQ(SentBytesHex(platform::AsciiToText(hex)), c.hex) << c.quotedKey;

    waitMs = 0;
    const Text text = Service().BuildGetValCommandText(c.quotedKey, waitMs);
    EXPECT_EQ(waitMs, 100);
    EXPECT_EQ(text, platform::AsciiToText(command)) << "one character per byte";
  }
  int32_t waitMs = 0;
  // Prefix 7, "getval " 7, "manu_id" in quotes 9, CR LF 2. With no key 16 are left.
  EXPECT_EQ(Service().BuildGetValCommand(keys.Field(TConstKeyS::kManuId), waitMs).size(), 25u);
  EXPECT_EQ(Service().BuildGetValCommand(keys.Field(TConstKeyS::kPackLength), waitMs).size(), 29u);
  EXPECT_EQ(Service().BuildGetValCommand("", waitMs).size(), 16u);
  EXPECT_EQ(Service().GetValReplyWaitMs(), 100);
  EXPECT_EQ(Service().GetDefaultPackageSize(), 1024);
}

TEST_F(CommandBuilders, NumericGetKeyCommands) {
  // Unlike getval, CR LF comes straight after the verb and the arguments follow it as raw bytes.
  const std::string head = std::string(kPrefixHex) + " 67 65 74 6B 65 79 0D 0A ";
  const struct {
    int16_t keyNo;
    int32_t area;
    // The low byte of the area, the key number low byte first, then 01. Key 416 is 0x01A0 and goes
    // out as A0 01; area 258 is 0x0102 and keeps only 02; area -1 becomes FF.
    std::string tail;
  } kCases[] = {
      {106, 0, "00 6A 00 01"}, {115, 2, "02 73 00 01"},  {106, 5, "05 6A 00 01"},
      {115, 0, "00 73 00 01"}, {416, 1, "01 A0 01 01"},  {106, 258, "02 6A 00 01"},
      {1, 255, "FF 01 00 01"}, {312, -1, "FF 38 01 01"},
  };
  for (const auto& c : kCases) {
    const Text hex = Service().BuildGetKeyCommandHex(c.keyNo, c.area);
    EXPECT_EQ(Utf8(hex), head + c.tail) << c.keyNo << " in area " << c.area;
    // 7 prefix bytes, 8 for the verb with CR LF and 4 for the tail make 19, and 19 * 3 - 1 = 56.
    EXPECT_EQ(hex.size(), 56u);
    EXPECT_EQ(HexTextByteCount(hex), 19);
    EXPECT_EQ(SentBytesHex(hex), head + c.tail);
  }
}

TEST_F(CommandBuilders, OnlyTheGetValVerbEndsWithABlank) {
  const Text getKey = Service().BuildGetKeyCommandHex(106, 0);
  // Character 21 is the first digit after the prefix and its blank; 20 characters cover seven
  // bytes. The getval command below is not hexadecimal, so there the offset is simply 7.
  EXPECT_EQ(Utf8(getKey).substr(21, 20), "67 65 74 6B 65 79 0D") << "\"getkey\" then CR";
  int32_t waitMs = 0;
  EXPECT_EQ(Service().BuildGetValCommand("\"x\"", waitMs).substr(7, 8), "getval \"");
}

TEST(ConversionCalls, BytesToTextUntilZero) {
  const uint8_t bytes[] = {0x41, 0x42, 0x00, 0x43};
  EXPECT_EQ(BytesToTextUntilZero(bytes, 0, 4), u"AB");
  // The zero at index 2 ends only a read that reaches it; a read starting behind it goes on
  // normally.
  EXPECT_EQ(BytesToTextUntilZero(bytes, 3, 1), u"C");
  EXPECT_EQ(BytesToTextUntilZero(bytes, 0, 1), u"A");
  EXPECT_EQ(BytesToTextUntilZero(bytes, 0, 0), u"");
  EXPECT_EQ(BytesToTextUntilZero(bytes, 0, -3), u"");
}

TEST(ConversionCalls, HexTextToBytesThroughTheExports) {
  EXPECT_EQ(HexTextByteCount(u"1B 1B 00"), 3);
  // An empty text counts as one byte, so this count cannot be used to tell whether there is
  // anything to convert.
  EXPECT_EQ(HexTextByteCount(u""), 1);
  uint8_t bytes[6] = {9, 9, 9, 9, 9, 9};
  // Lower-case digits are accepted. The three bytes land from index 2 on, the fourth place is set
  // to 0, and the two bytes in front keep their 9.
  CallHexadecimalStrToBytes(u"1b 0A ff", 3, bytes, 2, 4);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6),
            (std::vector<uint8_t>{9, 9, 0x1B, 0x0A, 0xFF, 0x00}));
  try {
    CallHexadecimalStrToBytes(u"ZZ", 1, bytes, 0, 1);
    ADD_FAILURE() << "raised nothing";
  } catch (const TObjCmnException& e) {
    // rfind with position 0 matches only at the start, so the text after "Msg:" is left open.
    EXPECT_EQ(std::string(e.what()).rfind("CmnException:ERRNO:20200714_100501,Msg:", 0), 0u);
  }
}

/*
 * Calls the runtime helpers directly with fixed inputs and compares their exact results:
 * hexadecimal text, tick differences, name lists, enumeration texts, job ids, little-endian
 * integers, code page conversions and the wrapping of exceptions. The tests use no fixture and
 * share no objects; the helper objects they need are made inside each test. Where a result depends
 * on the process's ANSI code page, ForCodePage picks between the UTF-8 expectation, given first,
 * and the Windows-1252 one.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/Exceptions.h"
#include "TestSupport.h"
#include "runtime/AnsiText.h"
#include "runtime/CmnException.h"
#include "runtime/CmnFunc.h"
#include "runtime/CommonFunctions.h"
#include "runtime/ConstObjects.h"
#include "runtime/HexText.h"

TEST(HexText, BytesToHexText) {
  EXPECT_EQ(BytesToHexText({}), u"");
  const std::vector<uint8_t> one{0x0A}, three{0x1B, 0x1B, 0x00};
  EXPECT_EQ(BytesToHexText(one), u"0A");
  EXPECT_EQ(BytesToHexText(three), u"1B 1B 00");
}

TEST(HexText, BytesStoredBeforeABadTokenStay) {
  // 0xEE marks places not yet written. Tokens are stored one by one, so a caller that catches the
  // error holds a partly filled buffer.
  std::vector<uint8_t> bytes(3, 0xEE);
  EXPECT_THROW(HexTextToBytes(u"01 02 Q3", 3, bytes, 0), platform::EConvertError);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x01, 0x02, 0xEE}));
  // A token landing past the end stores nothing, and so cannot fail on its place.
  std::vector<uint8_t> small(1, 0);
  HexTextToBytes(u"41 42", 2, small, 0);
  EXPECT_EQ(small[0], 0x41);
}

TEST(CommonFunctions, TickDiffWraps) {
  EXPECT_EQ(TickDiff(100, 100), 0u);
  EXPECT_EQ(TickDiff(0xFFFFFFFFu, 0), 1u);
  // The earlier tick comes first and the difference is taken modulo 2^32: 0xFFFFFFFA is 6 short of
  // the wrap, and 5 more follow, giving 11.
  EXPECT_EQ(TickDiff(0xFFFFFFFAu, 5), 11u);
  EXPECT_EQ(TickDiff(10, 250), 240u);
}

TEST(CommonFunctions, ModelListMembershipIsExact) {
  EXPECT_TRUE(IsNameInList(u"VR-B510", u",VR-B510,"));
  // The name must fill the whole space between two commas, in the same case; a leading part of a
  // listed name does not count.
  EXPECT_FALSE(IsNameInList(u"VR-B51", u",VR-B510,"));
  EXPECT_FALSE(IsNameInList(u"vr-b510", u",VR-B510,"));
  EXPECT_TRUE(IsNameInList(u"oU7R", u",oG7R,oU7R,oY7R,"));
  EXPECT_FALSE(IsNameInList(u"", u",VR-B510,"));
}

TEST(CommonFunctions, EnumerationTexts) {
  const struct {
    // A function pointer in each row lets one loop serve all three converters. Values without a
    // text give an empty one, not "Unknown", which has values of its own: 0 for the kind, 99 for
    // the protocol.
    Text (*fn)(int32_t);
    int32_t value;
    const char16_t* text;
  } cases[] = {{PrtKindToText, 0, u"Unknown"}, {PrtKindToText, 1, u"Bas"},
               {PrtKindToText, 2, u"Derivative"}, {PrtKindToText, 3, u""},
               {PrtTypeToText, 1, u"Pos"}, {PrtTypeToText, 2, u"Label"},
               {PrtTypeToText, 3, u"Mobile"}, {PrtTypeToText, -1, u""},
               {PrtProtToText, 0, u"Esc"}, {PrtProtToText, 99, u"Unknown"},
               {PrtProtToText, 3, u"CPCL"}, {PrtProtToText, 5, u"EPL"}, {PrtProtToText, 6, u""}};
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.value), c.text) << c.value;
  EXPECT_EQ(BoolToText(true), u"true");
  EXPECT_EQ(BoolToText(false), u"false");
}

TEST(CommonFunctions, JobIdsAreFreshUpperCaseHex) {
  std::set<Text> seen;
  for (int i = 0; i < 50; ++i) {
    const Text id = NewJobId();
    ASSERT_EQ(id.size(), 32u);
    for (char16_t c : id) EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
    // The set drops duplicates, so 50 entries at the end mean that no id came twice.
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST(CommonFunctions, LittleEndianHelpers) {
  TObjCmnFunc f;
  uint8_t bytes[6] = {};
  // Writing at offset 1 of six bytes leaves a zero on either side, which shows that exactly four
  // bytes are touched.
  f.PutInt32LE(0x01020304, bytes, 1);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), (std::vector<uint8_t>{0, 4, 3, 2, 1, 0}));
  EXPECT_EQ(f.GetInt32LE(bytes, 1), 0x01020304);
  f.PutInt32LE(-1, bytes, 0);
  EXPECT_EQ(f.GetInt32LE(bytes, 0), -1);
  const uint8_t size512[] = {0x00, 0x02, 0x00, 0x00};
  EXPECT_EQ(f.GetInt32LE(size512, 0), 512);
  PutInt16LE(416, bytes, 0);
  EXPECT_EQ(bytes[0], 0xA0);
  EXPECT_EQ(bytes[1], 0x01);
}

TEST(CommonFunctions, AnsiConversions) {
  TObjCmnFunc f;
  EXPECT_EQ(f.AnsiToHexAnsi(""), "");
  // The escape \x1C ends at "&" because that is not a hexadecimal digit; a digit or a letter up to
  // F there would be taken into the escape.
  EXPECT_EQ(f.AnsiToHexAnsi("\x1B\x1C&"), "1B 1C 26");
  EXPECT_EQ(f.TextToHexText(u"AB\r\n"), u"41 42 0D 0A");
  EXPECT_EQ(StripCrLf(u"do \"x\"\r\n"), u"do \"x\"");
  EXPECT_EQ(StripCrLf(u""), u"");
  // Each byte on its own: UTF-8 needs two for it, Windows-1252 one.
  EXPECT_EQ(StripCrLf(u"\u00E9"), ForCodePage<Text>(u"\uFFFD\uFFFD", u"\u00E9"));
  // A character the code page lacks becomes its default character.
  EXPECT_EQ(AnsiByteLength(u"中"), ForCodePage(3, 1));
  EXPECT_EQ(UnicodeToAnsi(u"中"), ForCodePage<AnsiText>("\xE4\xB8\xAD", "?"));
  // A lone high surrogate has no encoding. UTF-8 puts U+FFFD in its place, the three bytes EF BF
  // BD.
  EXPECT_EQ(UnicodeToAnsi(Text(1, char16_t(0xD800))), ForCodePage<AnsiText>("\xEF\xBF\xBD", "?"));

  uint8_t buffer[4] = {9, 9, 9, 9};
  // What the text does not fill is zeroed, so the old 9s are gone.
  EXPECT_TRUE(CopyAnsiToBuffer(u"ab", buffer));
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{'a', 'b', 0, 0}));
  // Five bytes do not fit into four, and this is reported by the result, not by an exception.
  EXPECT_FALSE(CopyAnsiToBuffer(u"abcde", buffer));
  EXPECT_EQ(buffer[0], 'a');
}

TEST(ConstObjects, StateTexts) {
  TConstUtility u;
  const struct {
    int32_t code;
    const char16_t* text;
  } cases[] = {{0, u"00_Unknown"}, {1, u"01_Succ"}, {2, u"02_Fail"}, {3, u"03_OriginalIsOk"},
               {4, u""}, {-1, u""}};
  for (const auto& c : cases) {
    EXPECT_EQ(u.PortOpenStateText(c.code), c.text);
    EXPECT_EQ(u.ClosePortStateText(c.code), c.text);
  }
  TConstVar v;
  EXPECT_EQ(v.CmdKind_GetKey, 1);
  EXPECT_EQ(v.CmdKind_GetVal, 2);
  EXPECT_EQ(v.FlagYes, 1);
  EXPECT_EQ(v.SleepMsAfterWrite, 10);
}

TEST(CmnException, MessagesAndNestedGuards) {
  EXPECT_EQ(CmnException(u"").Message(), u"CmnException:");
  EXPECT_STREQ(CmnException(u"中").what(), "CmnException:中");
  try {
    // The lambda is declared to return int and the next one returns nothing, so both kinds of
    // callable go through Guarded. Each layer puts "CmnException:" and its own prefix in front of
    // the inner message, so the outermost guard reads first.
    Guarded(u"ERRNO:20200714_091301,Msg:", []() -> int { throw CmnException(u"inner"); });
    FAIL();
  } catch (const TObjCmnException& e) {
    EXPECT_EQ(e.Message(), u"CmnException:ERRNO:20200714_091301,Msg:CmnException:inner");
  }
  try {
    Guarded(u"ERRNO:1,Msg:", [] { throw platform::ERangeError(u"Range check error"); });
    FAIL();
  } catch (const TObjCmnException& e) {
    EXPECT_EQ(e.Message(), u"CmnException:ERRNO:1,Msg:Range check error");
  }
  try {
    // GuardedFixed keeps only its own text; the message of the caught exception is lost.
    GuardedFixed(u"ERRNO:20200711_111801", [] { throw std::runtime_error("dropped"); });
    FAIL();
  } catch (const TObjCmnException& e) {
    EXPECT_EQ(e.Message(), u"CmnException:ERRNO:20200711_111801");
  }
}

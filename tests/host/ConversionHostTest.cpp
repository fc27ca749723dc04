// The three conversion exports: token rules, exact bytes written, and the
// texts of their guards.
#include <array>

#include "HostFixture.h"

// The count follows from the length of the trimmed text, three characters to a token, rounded up
// and at least 1. "1B1B00" has 6 characters and gives 2, "1B 1B 0" has 7 and gives 3, and the
// empty text still gives 1.
TEST_F(HostTest, HexadecimalTokenCount) {
  const struct {
    const char* text;
    int32_t count;
  } cases[] = {{"1B 1B 00", 3}, {" 1B ", 1}, {"", 1}, {"1B1B00", 2}, {"1B 1B 0", 3}, {"\t1B 1B\r\n", 2}};
  for (const auto& c : cases) {
    const HostText text = U(c.text);
    EXPECT_EQ(TOLVANE_FN(lib, Cmn_GetHexadecimalStrNum)(text.c_str()), c.count) << c.text;
  }
  // A nil text counts like an empty one.
  EXPECT_EQ(TOLVANE_FN(lib, Cmn_GetHexadecimalStrNum)(nullptr), 1);
}

TEST_F(HostTest, HexadecimalTextToBytesWritesExactlySizeBytes) {
  // Tokens are read at every third character, so "1B1B00" yields 1B from position 0 and B0 from
  // position 3. A count below 1 still converts the first token, as 0 and -4 show. A last token of
  // one digit becomes 00. Size decides how much is written: missing bytes are filled with 00,
  // surplus tokens are dropped, and size 0 writes nothing.
  const struct {
    const char* text;
    int32_t count, offset, size;
    std::array<uint8_t, 8> expected;  // the whole buffer afterwards; it starts as all EE
  } cases[] = {
      {"1b 0A ff", 3, 2, 4, {0xEE, 0xEE, 0x1B, 0x0A, 0xFF, 0x00, 0xEE, 0xEE}},
      {"1B 1", 2, 0, 2, {0x1B, 0x00, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
      {"01 02 03 04 05", 5, 0, 2, {0x01, 0x02, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
      {"01 02 03", 0, 1, 3, {0xEE, 0x01, 0x00, 0x00, 0xEE, 0xEE, 0xEE, 0xEE}},
      {"01 02 03", -4, 0, 2, {0x01, 0x00, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
      {"1B1B00", 2, 0, 3, {0x1B, 0xB0, 0x00, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
      {"01 02", 2, 3, 0, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
  };
  for (const auto& c : cases) {
    std::array<uint8_t, 8> buffer;
    // EE occurs in no input, so a byte the export filled with 00 can be told from one it never
    // reached.
    buffer.fill(0xEE);
    const HostText text = U(c.text);
    TOLVANE_FN(lib, Cmn_HexadecimalStrToBytes)(text.c_str(), c.count, buffer.data(), c.offset, c.size);
    EXPECT_EQ(buffer, c.expected) << c.text;
  }
}

TEST_F(HostTest, HexadecimalFailuresRaiseThroughTheGuardAndWriteNothing) {
  std::array<uint8_t, 4> buffer;
  buffer.fill(0xEE);
  // The first token of bad is valid, so the check of the buffer at the end also shows that 1B is
  // not stored before ZZ fails.
  const HostText bad = U("1B ZZ"), good = U("1B");
  EXPECT_EQ(CmnMessageOf([&] {
              TOLVANE_FN(lib, Cmn_HexadecimalStrToBytes)(bad.c_str(), 2, buffer.data(), 0, 4);
            }),
            "CmnException:ERRNO:20200714_100501,Msg:'$ZZ' is not a valid integer value");
  // rfind with position 0 returns 0 only if the message starts with this text; whatever follows
  // the prefix is left open.
  EXPECT_EQ(CmnMessageOf([&] {
              TOLVANE_FN(lib, Cmn_HexadecimalStrToBytes)(good.c_str(), 1, buffer.data(), 0, -1);
            }).rfind("CmnException:ERRNO:20200714_100501,Msg:Range check error", 0),
            0u);
  EXPECT_EQ(CmnMessageOf([&] {
              TOLVANE_FN(lib, Cmn_HexadecimalStrToBytes)(good.c_str(), 1, nullptr, 0, 4);
            }).rfind("CmnException:ERRNO:20200714_100501,Msg:", 0),
            0u);
  EXPECT_EQ(buffer, (std::array<uint8_t, 4>{0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST_F(HostTest, BytesToTextUntilZero) {
  const uint8_t bytes[] = {0x41, 0x42, 0x00, 0x43, 0xE4};
  // Reading stops at the 00 in index 2, so four bytes from 0 give "AB". A zero or negative count
  // gives an empty text. The last case ends in E4, which alone is no complete UTF-8 character and
  // becomes U+FFFD, while a single-byte code page can map it to U+00E4.
  const struct {
    int32_t start, count;
    HostText expected;
  } cases[] = {{0, 4, HOST_TEXT("AB")}, {3, 1, HOST_TEXT("C")}, {0, 0, HOST_TEXT("")}, {1, -3, HOST_TEXT("")}, {3, 2, ForCodePage<HostText>(HOST_TEXT("C\uFFFD"), HOST_TEXT("C\u00E4"))}};
  for (const auto& c : cases) {
    TolvaneChar out[8];
    std::fill(std::begin(out), std::end(out), TolvaneChar('#'));
    TOLVANE_FN(lib, Cmn_BytesToStrByCharUntilZero)(bytes, c.start, c.count, out);
    // The buffer holds no terminator beforehand, so an empty result proves that the export wrote
    // one at the front.
    EXPECT_EQ(HostText(out), c.expected) << c.start << "," << c.count;
  }
  // A nil output is passed over quietly here, whereas the hexadecimal export raises for a nil
  // buffer.
  EXPECT_NO_THROW(TOLVANE_FN(lib, Cmn_BytesToStrByCharUntilZero)(bytes, 0, 2, nullptr));
}

// A host's offset can point before its buffer: the exports refuse it as they
// refuse a negative size.  Buf points into the middle of the fixture, so a
// call that went before it would show in the bytes around.
TEST_F(HostTest, NegativeOffsetsRaiseThroughTheGuardAndTouchNothing) {
  std::array<uint8_t, 8> buffer;
  buffer.fill(0xEE);
  const HostText hex = U("1B 1C 26");
  // Offset -4 from the middle is buffer[0], still inside the array. The pair -1 and 0 raises
  // although there is nothing to write, so the offset is checked even for an empty size.
  const struct {
    int32_t offset, size;
  } writes[] = {{-1, 3}, {-4, 1}, {-1, 0}};
  for (const auto& w : writes) {
    EXPECT_EQ(CmnMessageOf([&] {
                TOLVANE_FN(lib, Cmn_HexadecimalStrToBytes)(hex.c_str(), 3, buffer.data() + 4, w.offset, w.size);
              }),
              "CmnException:ERRNO:20200714_100501,Msg:Range check error")
        << w.offset << "," << w.size;
  }
  EXPECT_EQ(buffer, (std::array<uint8_t, 8>{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));

  const uint8_t bytes[] = {0x41, 0x42, 0x43, 0x44};
  // Start -2 from bytes + 2 is the first array element, so these reads stay within the array too.
  // A count of 0 does not excuse a negative start.
  const struct {
    int32_t start, count;
  } reads[] = {{-2, 4}, {-1, 1}, {-1, 0}};
  for (const auto& r : reads) {
    TolvaneChar out[8];
    std::fill(std::begin(out), std::end(out), TolvaneChar('#'));
    // The guard of this export carries its own number, 105601, where the hexadecimal one has
    // 100501.
    EXPECT_EQ(CmnMessageOf([&] {
                TOLVANE_FN(lib, Cmn_BytesToStrByCharUntilZero)(bytes + 2, r.start, r.count, out);
              }),
              "CmnException:ERRNO:20200714_105601,Msg:Range check error")
        << r.start << "," << r.count;
    // The explicit length 8 compares the whole buffer and needs no terminator, so even a lone
    // terminator written before the failure would show.
    EXPECT_EQ(HostText(out, 8), HOST_TEXT("########")) << "nothing is written to Out";
  }
}

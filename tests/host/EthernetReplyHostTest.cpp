// The decoding of the printer's answer to the network-settings query, as
// the host hands it over in hexadecimal text.
#include <algorithm>

#include "HostFixture.h"
#include "PrinterSimulator.h"

namespace {

// The outputs as the host receives them.  Buffers start filled with '#' and
// the flag with 7, so that what the library left untouched shows.
struct Decoded {
  bool result;
  std::string address1, address2, address3, address4, mac;
  int flag;
  // The defaulted comparison runs over the members in order, so one EXPECT_EQ covers the return
  // value, the five texts and the flag, and a single stray write makes it fail.
  bool operator==(const Decoded&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Decoded& d) {
  return out << "{" << d.result << ", " << d.address1 << ", " << d.address2 << ", " << d.address3
             << ", " << d.address4 << ", " << d.mac << ", " << d.flag << "}";
}

// Eight characters, because TextBuffer puts its terminator at index 8: an output the library never
// touched reads back as exactly this text.
const std::string kUntouchedText(8, '#');
const Decoded kUntouched{false,          kUntouchedText, kUntouchedText, kUntouchedText,
                         kUntouchedText, kUntouchedText, 7};

struct TextBuffer {
  TextBuffer() {
    // All 64 elements are filled before the terminator goes in, so a write that overruns the
    // terminator without ending its own text runs on into '#' and shows in the comparison.
    std::fill(std::begin(chars), std::end(chars), TolvaneChar('#'));
    chars[kUntouchedText.size()] = 0;
  }
  TolvaneChar chars[64];
};

// A reply of 23 bytes: four addresses stored last number first, the hardware
// address last pair first, then the mode byte.
std::vector<uint8_t> Reply(uint8_t modeByte) {
  // Each address is reversed on the wire: 04 03 02 01 reads as 1.2.3.4. The addresses come out in
  // decimal without padding, the hardware address as two-digit hexadecimal pairs. Four times 4
  // bytes, 6 bytes and the mode byte make 23.
  return {0x04, 0x03, 0x02, 0x01,              // 1.2.3.4
          0x64, 0x01, 0xA8, 0xC0,              // 192.168.1.100
          0x00, 0xFF, 0xFF, 0xFF,              // 255.255.255.0
          0x0A, 0x00, 0x00, 0xFF,              // 255.0.0.10
          0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,  // 0F.0E.0D.0C.0B.0A
          modeByte};
}

// Reply(2) decoded: each address its four bytes from the last, the hardware
// address bytes 16 to 21 from the last, in upper-case pairs, the flag set.
const Decoded kDecodedModeTwo{true,         "1.2.3.4",           "192.168.1.100", "255.255.255.0",
                              "255.0.0.10", "0F.0E.0D.0C.0B.0A", 1};

class EthernetReplyHostTest : public HostTest {
 protected:
  // Takes the raw pointer so that a test can pass null. The flag starts at 7, a value the library
  // does not give, since a decoded reply yields 0 or 1.
  Decoded Decode(const TolvaneChar* reply) {
    TextBuffer a1, a2, a3, a4, mac;
    uint8_t flag = 7;
    const TolvaneBool result = TOLVANE_FN(lib, Cmds_GetCommandResult_Ethernet_Get)(
        reply, a1.chars, a2.chars, a3.chars, a4.chars, mac.chars, &flag);
    return {result != 0, S(a1.chars), S(a2.chars), S(a3.chars), S(a4.chars), S(mac.chars), flag};
  }
  // The temporary made by U lives until the end of the full expression, so the pointer stays valid
  // throughout the call.
  Decoded Decode(const std::string& hex) { return Decode(U(hex).c_str()); }
};

}  // namespace

TEST_F(EthernetReplyHostTest, TheModeFlagIsSetOnlyForTheModeByteTwo) {
  const Decoded expected = kDecodedModeTwo;
  EXPECT_EQ(Decode(PrinterSimulator::Hex(Reply(2))), expected);
  for (uint8_t other : {0x00, 0x01, 0x03, 0x20, 0xFF}) {
    Decoded withoutFlag = expected;
    withoutFlag.flag = 0;
    EXPECT_EQ(Decode(PrinterSimulator::Hex(Reply(other))), withoutFlag) << int(other);
  }
}

TEST_F(EthernetReplyHostTest, BytesAfterTheModeByteAreIgnoredAndLowerCaseIsRead) {
  std::vector<uint8_t> longer = Reply(2);
  longer.insert(longer.end(), {0x99, 0x98, 0x97, 0x96, 0x95, 0x94, 0x93});
  ASSERT_EQ(longer.size(), 30u);
  EXPECT_EQ(Decode(PrinterSimulator::Hex(longer)), kDecodedModeTwo);

  std::string lower = PrinterSimulator::Hex(Reply(2));
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  EXPECT_EQ(Decode(lower), kDecodedModeTwo);
}

TEST_F(EthernetReplyHostTest, ANilOrShortReplyWritesNothing) {
  std::vector<uint8_t> shorter = Reply(2);
  // Only the mode byte goes. The addresses and the hardware address are complete in the remaining
  // 22 bytes, and still none of them may be written.
  shorter.pop_back();
  EXPECT_EQ(Decode(PrinterSimulator::Hex(shorter)), kUntouched) << "22 bytes";
  EXPECT_EQ(Decode(std::string()), kUntouched);
  EXPECT_EQ(Decode(static_cast<const TolvaneChar*>(nullptr)), kUntouched);
}

TEST_F(EthernetReplyHostTest, ATokenThatIsNotHexadecimalRaisesUnguardedAndWritesNothing) {
  // All 23 bytes needed are present before the bad token. Further valid bytes are ignored, but a
  // token that cannot be parsed raises wherever it stands.
  const HostText bad = U(PrinterSimulator::Hex(Reply(2)) + " ZZ");
  TextBuffer a1, a2, a3, a4, mac;
  uint8_t flag = 7;
  try {
    TOLVANE_FN(lib, Cmds_GetCommandResult_Ethernet_Get)(bad.c_str(), a1.chars, a2.chars, a3.chars,
                                                        a4.chars, mac.chars, &flag);
    ADD_FAILURE() << "raised nothing";
  } catch (const TObjCmnException& e) {
    // The library's own exception class counts as a failure here: the parse error has to reach the
    // host as a plain std::exception with its original message.
    ADD_FAILURE() << "raised through a guard: " << e.what();
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "'$ZZ' is not a valid integer value");
  }
  EXPECT_EQ(flag, 7);
  // The buffers are declared outside the try block, so they can be examined after the exception to
  // show that no output was written before it was raised.
  for (const TextBuffer* b : {&a1, &a2, &a3, &a4, &mac}) EXPECT_EQ(S(b->chars), kUntouchedText);

  // The reply is parsed before its length counts, so a short one raises too.
  EXPECT_THROW(Decode(std::string("04 03 0G")), std::exception);
}

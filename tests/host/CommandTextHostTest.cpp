// The command texts a host asks for and sends itself: the getval command for
// "manu_id", the numeric getkey command for "KN__bt_need_pwd" and the
// network-settings query, and the export that does nothing.
#include <algorithm>

#include "HostFixture.h"

namespace {

// These are 25 bytes, each as two hex digits with one blank between neighbours, so the text has 25
// * 3 - 1 = 74 characters. The served cases below expect that 74 as the length.
const std::string kManuIdGetVal =
    "1B 1C 26 20 56 31 20 67 65 74 76 61 6C 20 22 6D 61 6E 75 5F 69 64 22 0D 0A";

// A command text as the host receives it.  Buffer and length start as
// sentinels, so that what the library left untouched shows.
struct HexAnswer {
  // Stays 0 both for a refused call and for a key that is not served, so only text and len tell
  // those two outcomes apart.
  int32_t result;
  std::string text;
  int32_t len;
  bool operator==(const HexAnswer&) const = default;
};

std::ostream& operator<<(std::ostream& out, const HexAnswer& a) {
  return out << "{" << a.result << ", \"" << a.text << "\", " << a.len << "}";
}

const std::string kUntouchedText(15, '#');
// A negative start value cannot be mistaken for a length the tests expect, which are 0, 11, 56 and
// 74.
constexpr int32_t kUntouchedLen = -7;
const HexAnswer kUntouched{0, kUntouchedText, kUntouchedLen};
// Unlike kUntouched, this means the export did write: it emptied the text and set the length to 0.
const HexAnswer kNothingBuilt{0, "", 0};

struct TextBuffer {
  TextBuffer() {
    std::fill(std::begin(chars), std::end(chars), TolvaneChar('#'));
    // The terminator at index 15 makes an untouched buffer read back as exactly kUntouchedText.
    // The longest text expected here, 74 characters and its terminator, fits well within the 128.
    chars[kUntouchedText.size()] = 0;
  }
  TolvaneChar chars[128];
};

class CommandTextHostTest : public HostTest {
 protected:
  // CmdsInit comes before the readiness call, and each test that uses this calls CmdsUnInit
  // itself. A failing ASSERT leaves only this helper; the test body still runs on.
  void MakeReady() {
    TOLVANE_FN(lib, CmdsInit)();
    TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
    ASSERT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1);
  }

  HexAnswer ByKey(int32_t kind, const TolvaneChar* key) {
    TextBuffer buf;
    int32_t len = kUntouchedLen;
    // The result is taken in a statement of its own, so that buf and len are read only after the
    // export has run.
    const int32_t result = TOLVANE_FN(lib, Cmds_GetCommandHexStr_ByKey)(kind, key, buf.chars, &len);
    return {result, S(buf.chars), len};
  }

  HexAnswer ByKeyWithArea(int32_t kind, const TolvaneChar* key, int32_t area, int32_t areaSwitch) {
    TextBuffer buf;
    int32_t len = kUntouchedLen;
    // 0x5A5A is passed on each call and no expected text contains a byte 5A, so the comparisons
    // also show that this argument leaves no trace in the text.
    const int32_t result = TOLVANE_FN(lib, Cmds_GetCommandHexStr_ByKey_WithArea)(
        kind, key, 0x5A5A, area, areaSwitch, buf.chars, &len);
    return {result, S(buf.chars), len};
  }
};

}  // namespace

// The kinds, keys and switch used here are ones that are served once the library is ready, so the
// missing readiness alone accounts for the untouched buffers.
TEST_F(CommandTextHostTest, BeforeReadinessNeitherKeyExportWritesAnything) {
  TOLVANE_FN(lib, CmdsInit)();
  EXPECT_EQ(ByKey(2, HOST_TEXT("KN__manu_id")), kUntouched);
  EXPECT_EQ(ByKeyWithArea(2, HOST_TEXT("KN__manu_id"), 0, 1), kUntouched);
  EXPECT_EQ(ByKeyWithArea(1, HOST_TEXT("KN__bt_need_pwd"), 5, 1), kUntouched);
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(CommandTextHostTest, ANilKeyWritesNothingAlsoWhenReady) {
  MakeReady();
  EXPECT_EQ(ByKey(2, nullptr), kUntouched);
  EXPECT_EQ(ByKeyWithArea(1, nullptr, 5, 1), kUntouched);
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(CommandTextHostTest, ByKeyServesOnlyTheGetValOfManuId) {
  MakeReady();
  EXPECT_EQ(ByKey(2, HOST_TEXT("KN__manu_id")), (HexAnswer{1, kManuIdGetVal, 74}));
  // Ties the literal to the length above: the export reports characters of hex text, not the 25
  // bytes they stand for.
  EXPECT_EQ(kManuIdGetVal.size(), 74u);
  struct Case {
    int32_t kind;
    const TolvaneChar* key;
  };
  // Each entry departs from the served pair, kind 2 with KN__manu_id, in its key or its kind:
  // letter case, a trailing blank, another key, an empty key. When ready, such a call clears the
  // output instead of leaving it alone.
  const Case unserved[] = {
      {2, HOST_TEXT("kn__manu_id")}, {2, HOST_TEXT("KN__MANU_ID")},     {2, HOST_TEXT("KN__manu_id ")}, {1, HOST_TEXT("KN__manu_id")},
      {0, HOST_TEXT("KN__manu_id")}, {2, HOST_TEXT("KN__bt_need_pwd")}, {2, HOST_TEXT("")},
  };
  for (const Case& c : unserved) {
    EXPECT_EQ(ByKey(c.kind, c.key), kNothingBuilt) << c.kind << " " << S(c.key);
  }
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(CommandTextHostTest, WithAreaServesManuIdAndTheNeedPwdGetKeyInTheGivenArea) {
  MakeReady();
  struct Case {
    int32_t kind;
    const TolvaneChar* key;
    int32_t area, areaSwitch;
    HexAnswer expected;
  };
  // The trailing blank lets the last four bytes be appended directly. 15 bytes here and 4 more
  // make 19, and 19 * 3 - 1 = 56 characters.
  const std::string getKey = "1B 1C 26 20 56 31 20 67 65 74 6B 65 79 0D 0A ";
  // Only the low byte of the area reaches the text: 258 is 0x102 and gives 02, -1 gives FF. The
  // getkey command needs a switch of exactly 1, since 0 and 2 build nothing, while the getval
  // command comes out the same whatever the area and switch.
  const Case cases[] = {
      {2, HOST_TEXT("KN__manu_id"), 0, 0, {1, kManuIdGetVal, 74}},
      {2, HOST_TEXT("KN__manu_id"), 9, 1, {1, kManuIdGetVal, 74}},
      {1, HOST_TEXT("KN__bt_need_pwd"), 5, 1, {1, getKey + "05 6A 00 01", 56}},
      {1, HOST_TEXT("KN__bt_need_pwd"), 0, 1, {1, getKey + "00 6A 00 01", 56}},
      {1, HOST_TEXT("KN__bt_need_pwd"), 258, 1, {1, getKey + "02 6A 00 01", 56}},
      {1, HOST_TEXT("KN__bt_need_pwd"), -1, 1, {1, getKey + "FF 6A 00 01", 56}},
      {1, HOST_TEXT("KN__bt_need_pwd"), 5, 0, kNothingBuilt},
      {1, HOST_TEXT("KN__bt_need_pwd"), 5, 2, kNothingBuilt},
      {1, HOST_TEXT("KN__bt_small_app"), 0, 1, kNothingBuilt},
      {1, HOST_TEXT("KN__manu_id"), 0, 1, kNothingBuilt},
      {1, HOST_TEXT("kn__bt_need_pwd"), 0, 1, kNothingBuilt},
      {2, HOST_TEXT("KN__bt_need_pwd"), 0, 1, kNothingBuilt},
      {3, HOST_TEXT("KN__bt_need_pwd"), 0, 1, kNothingBuilt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ByKeyWithArea(c.kind, c.key, c.area, c.areaSwitch), c.expected)
        << c.kind << " " << S(c.key) << " area " << c.area << " switch " << c.areaSwitch;
  }
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(CommandTextHostTest, AfterCmdsUnInitTheKeyExportsRaiseInsteadOfUsingFreedTables) {
  MakeReady();
  TOLVANE_FN(lib, CmdsUnInit)();
  // Because the flag survives CmdsUnInit, the readiness check cannot be what stops the calls
  // below; the exception has to come from a check of its own.
  ASSERT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1) << "the ready flag stays set";
  // With this key kind 1 is served and kind 2 is not, yet both must raise, so the check comes
  // before the lookup can answer that nothing was built.
  for (int32_t kind : {1, 2}) {
    try {
      ByKeyWithArea(kind, HOST_TEXT("KN__bt_need_pwd"), 0, 1);
      ADD_FAILURE() << "raised nothing";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), "The library is not started (CmdsInit)");
    }
  }
}

TEST_F(CommandTextHostTest, TheNetworkQueryIsHandedOverAtAnyTime) {
  const auto ethernetGet = TOLVANE_FN(lib, Cmds_GetCommandHexStr_Ethernet_Get);
  TextBuffer buf;
  int32_t len = kUntouchedLen;
  // The return value is the text length, the same number that goes to len: 4 bytes give 4 * 3 - 1
  // = 11.
  EXPECT_EQ(ethernetGet(buf.chars, 1, 2, &len), 11) << "before CmdsInit too";
  EXPECT_EQ(S(buf.chars), "12 43 45 52");
  EXPECT_EQ(len, 11);

  // The call above left 11 here, so the sentinel is set again; otherwise an untouched length could
  // not be recognised.
  len = kUntouchedLen;
  EXPECT_EQ(ethernetGet(nullptr, 1, 2, &len), 0);
  EXPECT_EQ(len, kUntouchedLen) << "a nil buffer writes no length either";
}

TEST_F(CommandTextHostTest, DoTestCanBeCalledAtAnyTime) {
  const auto doTest = TOLVANE_FN(lib, Cmds_DoTest);
  doTest();
  MakeReady();
  doTest();
  // Shows that the call in the ready state disturbed nothing: the getval text still comes out
  // whole.
  EXPECT_EQ(ByKey(2, HOST_TEXT("KN__manu_id")), (HexAnswer{1, kManuIdGetVal, 74}));
  TOLVANE_FN(lib, CmdsUnInit)();
  doTest();
}

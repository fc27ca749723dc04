// The five permission numbers that built-in rules answer, and the two values
// derived from the base name.  They work without the catalogue, before
// CmdsInit too.
#include "PermissionAsk.h"

namespace {

// The tips are part of the answer and are compared in full. Each lists the values its number can
// give, with 0 for unknown or left to custom handling.
const char* const kTip0101 = "Tip:[0]表示[未知或自定义处理],[1]表示[需要执行ManuId这条指令]";
const char* const kTip0102010001 = "Tip:[0]表示[未知或自定义处理],[1]表示[使用附加提示信息1]";
const char* const kTip0102020001 =
    "Tip:[0]表示[未知或自定义处理],[1]表示[支持读取支持设置],[2]表示[支持读取不支持设置]";
const char* const kTip0301 =
    "Tip:[0]表示[未知或自定义处理],[1]表示[UTILITIES__R_SELFPRINT],[2]表示[SELFTEST],[3]表示[1b 1b 00]";
const char* const kTip9901 = "Tip:[0]表示[未知或自定义处理],[1]表示[支持打印机固件版本更新检测]";

}  // namespace

using FixedPermissionTest = PermissionHostTest;
using Answer = PermissionAnswer;

TEST_F(FixedPermissionTest, RulesByBaseName) {
  const struct {
    const char* baseName;
    const char* number;
    Answer expected;
  } cases[] = {
      {"VR-B510", "0101000001", {1, 1, kTip0101}},
      {"C66T", "0101000001", {0, 1, kTip0101}},
      {"vr-b510", "0101000001", {0, 1, kTip0101}},
      {"VR-B510", "0102010001", {1, 1, kTip0102010001}},
      {"VR-B510", "0102020001", {2, 1, kTip0102020001}},
      {"E9", "0102020001", {0, 1, kTip0102020001}},
      {"VR-U750", "0301000001", {1, 1, kTip0301}},
      {"C66T", "0301000001", {2, 1, kTip0301}},
      {"E9", "0301000001", {3, 1, kTip0301}},
      {"KV20CF", "0301000001", {0, 1, kTip0301}},
      {"DV-C66T", "0301000001", {0, 1, kTip0301}},
      {"oU7C", "9901000001", {0, 1, kTip9901}},
      {" E9", "0301000001", {0, 1, kTip0301}},
  };
  for (const auto& c : cases) {
    // The rules look at the current base name on each question, so a new name takes effect at
    // once, unlike the derived values tested further down.
    SetBaseName(c.baseName);
    EXPECT_EQ(Ask(c.number), c.expected) << c.baseName << " " << c.number;
  }
  for (const char* model : {"oG7R", "oG7T", "oK7R", "oK7T", "oU7V", "oU7R", "oU7F", "oU7T", "oY7F",
                            "oY7R"}) {
    SetBaseName(model);
    EXPECT_EQ(Ask("9901000001"), (Answer{1, 1, kTip9901})) << model;
  }
}

TEST_F(FixedPermissionTest, BeforeAnyBaseNameAndBeforeCmdsInit) {
  // With no base name set, each rule still answers as found, with value 0 and its tip.
  EXPECT_EQ(Ask("0101000001"), (Answer{0, 1, kTip0101}));
  EXPECT_EQ(Ask("0102010001"), (Answer{0, 1, kTip0102010001}));
  EXPECT_EQ(Ask("0102020001"), (Answer{0, 1, kTip0102020001}));
  EXPECT_EQ(Ask("0301000001"), (Answer{0, 1, kTip0301}));
  EXPECT_EQ(Ask("9901000001"), (Answer{0, 1, kTip9901}));
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetPermission_Ethernet_GetType)(), 0);
  // With the terminator this makes at most 82 elements, the size of the tip buffer used in the
  // next test.
  EXPECT_LE(U(kTip0301).size(), 81u);
}

TEST_F(FixedPermissionTest, OtherNumbersAreNotFoundWithoutTheCatalogue) {
  SetBaseName("E9");
  // The number has to match as a whole: a blank on either side is not trimmed, and a quote in the
  // text is just another character that matches nothing.
  for (const char* number : {"0103510001", " 0101000001", "0101000001 ", "", "0121000003",
                             "0121000003' OR '1'='1"}) {
    EXPECT_EQ(Ask(number), (Answer{0, 0, ""})) << number;
  }
  // Both outputs start with values other than zero, so the zeros checked below prove that a null
  // number still writes them.
  TolvaneBool found = 7;
  TolvaneChar tip[82] = {TolvaneChar('#')};
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetPermissionByNo)(nullptr, &found, tip), 0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(tip[0], 0);
}

TEST_F(FixedPermissionTest, DerivedValuesChangeOnlyWhenDerivedAgain) {
  TempFolder folder;
  StartWithLog(folder.File("host.log"));
  SetBaseName("KV20CF");
  TOLVANE_FN(lib, Cmds_DoAfterInitPara_SetPermission)();
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetPermission_Ethernet_GetType)(), 1);
  SetBaseName("KV20CM");
  // The name has changed but the value has not: KV20CF gave 1, and KV20CM gives 0 only after the
  // derivation is run again.
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetPermission_Ethernet_GetType)(), 1);
  TOLVANE_FN(lib, Cmds_DoAfterInitPara_SetPermission)();
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetPermission_Ethernet_GetType)(), 0);
  const std::vector<std::string> messages = HostLogMessages(folder.File("host.log"));
  // Each change of name writes one line and each derivation two. The three reads of the value
  // leave no trace in the log.
  const std::vector<std::string> expected = {
      "(SetPrinterBasName:)(...)(Tolvane.dll):KV20CF",
      "SetPermission ,PrinterBasName:KV20CF ,FTN_Ethernet_GetType01IsY:,KV20CF,",
      "Permission_Ethernet_GetType set to [...Type_01]",
      "(SetPrinterBasName:)(...)(Tolvane.dll):KV20CM",
      "SetPermission ,PrinterBasName:KV20CM ,FTN_Ethernet_GetType01IsY:,KV20CF,",
      "Permission_Ethernet_GetType set to [...GetType_00_Unknown]"};
  EXPECT_EQ(messages, expected);
  TOLVANE_FN(lib, CmdsUnInit)();
}

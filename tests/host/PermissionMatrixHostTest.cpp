// The whole permission matrix as a host sees it: for every catalogue model
// and for models outside the catalogue, every permission number, the value,
// Found and Tip.  The expected matrix is this test's own data, taken from the
// catalogue's tables, not from the library.
#include <map>
#include <set>

#include "PermissionAsk.h"
#include "PermissionNumbers.h"

namespace {

struct CapabilityExpectation {
  const char* model;
  const char* number;
  int32_t value;
};

#include "PermissionMatrixData.inc"

using Answer = PermissionAnswer;

// The fixed rules: the lists tested in order and the value each gives.
struct FixedRule {
  const char* number;
  std::vector<std::pair<std::set<std::string>, int32_t>> lists;
  const char* tip;
};

const FixedRule kFixedRules[] = {
    {"0101000001", {{{"VR-B510"}, 1}}, "Tip:[0]表示[未知或自定义处理],[1]表示[需要执行ManuId这条指令]"},
    {"0102010001", {{{"VR-B510"}, 1}}, "Tip:[0]表示[未知或自定义处理],[1]表示[使用附加提示信息1]"},
    {"0102020001", {{{"VR-B510"}, 2}},
     "Tip:[0]表示[未知或自定义处理],[1]表示[支持读取支持设置],[2]表示[支持读取不支持设置]"},
    {"0301000001", {{{"VR-U750"}, 1}, {{"C66T"}, 2}, {{"E9"}, 3}},
     "Tip:[0]表示[未知或自定义处理],[1]表示[UTILITIES__R_SELFPRINT],[2]表示[SELFTEST],[3]表示[1b 1b 00]"},
    {"9901000001",
     {{{"oG7R", "oG7T", "oK7R", "oK7T", "oU7V", "oU7R", "oU7F", "oU7T", "oY7F", "oY7R"}, 1}},
     "Tip:[0]表示[未知或自定义处理],[1]表示[支持打印机固件版本更新检测]"},
};

Answer Expected(const std::string& model, const std::string& number) {
  for (const FixedRule& rule : kFixedRules) {
    if (number != rule.number) continue;
    for (const auto& [names, value] : rule.lists) {
      if (names.count(model) != 0) return {value, 1, rule.tip};
    }
    return {0, 1, rule.tip};
  }
  for (const CapabilityExpectation& c : kCapabilities) {
    if (model == c.model && number == c.number) return {c.value, 1, ""};
  }
  return {0, 0, ""};
}

}  // namespace

using PermissionMatrixTest = PermissionHostTest;

TEST_F(PermissionMatrixTest, EveryModelAndEveryNumber) {
  MakeReady();
  std::vector<std::string> models(std::begin(kCatalogueModels), std::end(kCatalogueModels));
  // Outside the catalogue: the fixed rules' models, the placeholder set's
  // name, and names that differ from a catalogue name only by case or a blank.
  for (const char* m : {"VR-B510", "C66T", "VR-U750", "oU7T", "VR_S740__Xx01", "vr-s740", "E9 ", ""})
    models.push_back(m);
  std::vector<std::string> numbers;
  for (const TolvaneChar* n : kPermissionTableNumbers) numbers.push_back(S(n));
  for (const TolvaneChar* n : kCapabilityOnlyNumbers) numbers.push_back(S(n));
  for (const TolvaneChar* n : kFixedRuleNumbers) numbers.push_back(S(n));
  for (const char* n : {"0121000051", "0000000000", "", "0121000003' OR '1'='1", "0121000003;--"})
    numbers.push_back(n);
  int found = 0;
  for (const std::string& model : models) {
    SetBaseName(model);
    for (const std::string& number : numbers) {
      const Answer expected = Expected(model, number);
      EXPECT_EQ(Ask(number), expected) << model << " / " << number;
      found += expected.found;
    }
  }
  EXPECT_GT(found, 87) << "the matrix must reach the catalogue";
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(PermissionMatrixTest, TheCatalogueIsGoneAfterShutDownAndBackAfterANewLoad) {
  MakeReady();
  SetBaseName("E9");
  EXPECT_EQ(Ask("0121000003"), (Answer{5, 1, ""}));
  TOLVANE_FN(lib, CmdsUnInit)();
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1) << "the ready flag stays";
  EXPECT_EQ(Ask("0121000003"), (Answer{0, 0, ""}));
  EXPECT_EQ(Ask("0301000001").value, 3) << "the fixed rules still answer";
  lib.Unload();
  lib.Load();
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 0);
  SetBaseName("E9");
  EXPECT_EQ(Ask("0121000003"), (Answer{0, 0, ""}));
  MakeReady();
  EXPECT_EQ(Ask("0121000003"), (Answer{5, 1, ""}));
  TOLVANE_FN(lib, CmdsUnInit)();
}

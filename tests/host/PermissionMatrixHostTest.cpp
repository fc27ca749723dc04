// The whole permission matrix as a host sees it: for every catalogue model
// and for names outside the catalogue, every permission number, the value,
// Found and Tip.  The expected answers come from the test data, written out
// apart from the library's tables and rules.
#include <algorithm>

#include "ExpectedPermission.h"

namespace {

using Answer = PermissionAnswer;

void AddOnce(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

using PermissionMatrixTest = PermissionHostTest;

TEST_F(PermissionMatrixTest, EveryModelAndEveryNumber) {
  MakeReady();
  std::vector<std::string> models;
  for (const auto& m : expected::kCatalogueModels) AddOnce(models, m.displayName);
  // Outside the catalogue's display names: base names that only derivative
  // rows carry, the rules' own models, the placeholder set's name, and names
  // that differ from a catalogue or rule name only by case or a blank.
  for (const auto& m : expected::kCatalogueModels) AddOnce(models, m.baseName);
  for (const auto& v : expected::kFixedRuleValues) AddOnce(models, v.baseName);
  for (const char* m : {"VR_S740__Xx01", "vr-s740", "E9 ", "vr-b510", "OU7T", ""}) AddOnce(models, m);

  std::vector<std::string> numbers;
  for (const auto& row : expected::kPermissionRows) AddOnce(numbers, row.number);
  for (const auto& r : expected::kCapabilityRecords) AddOnce(numbers, r.number);
  for (const auto& rule : expected::kFixedRuleTips) AddOnce(numbers, rule.number);
  for (const char* n : {"0000000000", "", " 0101000001", "0121000003' OR '1'='1", "0121000003;--"})
    AddOnce(numbers, n);

  int answeredByCatalogue = 0;
  for (const std::string& model : models) {
    SetBaseName(model);
    for (const std::string& number : numbers) {
      const Answer expected = ExpectedPermission(model, number);
      EXPECT_EQ(Ask(number), expected) << model << " / " << number;
      if (expected.found == 1 && FixedRuleOf(number) == nullptr) ++answeredByCatalogue;
    }
  }
  // Of the table's 89 rows, the placeholder set's, the one not in force and
  // WS400's row of a rule's number never answer; every other row must have
  // been asked.
  EXPECT_EQ(answeredByCatalogue, 86);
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
  // On Windows the old image leaves only once the library's last thread is
  // out of it; a load before that gets the old image back.
  ASSERT_TRUE(LibraryUnloaded());
  lib.Load();
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 0);
  SetBaseName("E9");
  EXPECT_EQ(Ask("0121000003"), (Answer{0, 0, ""}));
  MakeReady();
  EXPECT_EQ(Ask("0121000003"), (Answer{5, 1, ""}));
  TOLVANE_FN(lib, CmdsUnInit)();
}

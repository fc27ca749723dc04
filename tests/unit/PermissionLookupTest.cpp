// The catalogue look-up on its own, as the numbered-command export uses it,
// bypassing the fixed rules.
#include <gtest/gtest.h>

#include "catalogue/PermissionRules.h"
#include "runtime/Tolvane.h"

TEST(PermissionLookup, AnswersFromTheModelsOwnInForceRow) {
  EXPECT_FALSE(LookupPermission(u"0121000003", u"E9").found) << "no catalogue yet";
  CmdsInit();
  Cmds_TrySetAppToReady();  // builds the catalogue
  const struct {
    const char16_t* model;
    const char16_t* number;
    bool found;
    int32_t value;
  } cases[] = {
      {u"E9", u"0121000003", true, 5},
      {u"E9", u"0123000001", true, 3},
      {u"VR-G580(P44)", u"0123000001", true, 5},
      {u"S86Q", u"0304000001", true, 1},  // its second row of that number is not in force
      {u"VR-S740", u"0102080001", true, 4},
      {u"VR_S740__Xx01", u"0102090001", false, 0},  // the placeholder set has no printer row
      {u"KQ-Q90", u"0302000001", true, 1},
      {u"F83", u"0302000001", true, 1},
      {u"W2", u"0123000051", true, 1},
      {u"Q70", u"0123000051", false, 0},
      {u"KV919", u"0302000001", false, 0},
      {u"KV20CM", u"0302000001", false, 0},
      {u"GC6000", u"0121000051", false, 0},
      {u"WS400", u"0301000001", true, 3},  // the fixed rule answers this number otherwise
      {u"e9", u"0121000003", false, 0},
      {u"E9", u"0121000003' OR '1'='1", false, 0},
      {u"E9' OR '1'='1", u"0121000003", false, 0},
  };
  for (const auto& c : cases) {
    const PermissionAnswer a = LookupPermission(c.number, c.model);
    EXPECT_EQ(a.found, c.found) << platform::TextToUtf8(c.model) << " " << platform::TextToUtf8(c.number);
    EXPECT_EQ(a.value, c.value) << platform::TextToUtf8(c.model) << " " << platform::TextToUtf8(c.number);
    EXPECT_TRUE(a.tip.empty());
  }
  CmdsUnInit();
  EXPECT_FALSE(LookupPermission(u"0121000003", u"E9").found) << "no catalogue after shut-down";
}

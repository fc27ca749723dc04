/*
 * Pins the model lists that stand ready as globals before a test calls anything, and the print
 * method that Cmds_DoAfterInitPara_SetPermission works out from the printer's base name.
 */
#include <gtest/gtest.h>

#include "catalogue/PermissionRules.h"
#include "runtime/Globals.h"
#include "runtime/Tolvane.h"

TEST(PermissionRules, ModelListsMadeAtLoad) {
  EXPECT_EQ(FTN_Ethernet_GetType01IsY, u",KV20CF,");
  EXPECT_EQ(FTN_0101000001_01IsY, u",VR-B510,");
  EXPECT_EQ(FTN_0102010001_01IsY, u",VR-B510,");
  EXPECT_EQ(FTN_0102020001_02IsY, u",VR-B510,");
  EXPECT_EQ(FTN_0301000001_01IsY, u",VR-U750,");
  EXPECT_EQ(FTN_0301000001_02IsY, u",C66T,");
  EXPECT_EQ(FTN_0301000001_03IsY, u",E9,");
  EXPECT_EQ(FTN_9901000001_01IsY, u",oG7R,oG7T,oK7R,oK7T,oU7V,oU7R,oU7F,oU7T,oY7F,oY7R,");
}

TEST(PermissionRules, ConfigurationPrintMethodTakesOnlyTheFirstTwoLists) {
  const struct {
    const char16_t* baseName;
    int32_t method;
  } cases[] = {{u"VR-U750", 1}, {u"C66T", 2}, {u"E9", 0}, {u"KV20CF", 0}, {u"", 0}};
  for (const auto& c : cases) {
    // The rules read the name from this global, so it must be set first; E9 stands in the third
    // list and still gives 0.
    G_PrinterBasName.Set(c.baseName);
    Cmds_DoAfterInitPara_SetPermission();
    EXPECT_EQ(Permission_PrintConfigInfo_Type, c.method);
  }
}

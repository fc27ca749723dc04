// The in-memory lists that the readiness step makes: setting modules with
// their printers, the eight built-in printers and the empty permission list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UnitText.h"
#include "RaisedMessage.h"
#include "catalogue/DbPermissions.h"
#include "catalogue/DbPrts.h"
#include "catalogue/DbSwModules.h"
#include "catalogue/data/BuiltInLists.h"
#include "catalogue/data/ModelNames.h"
#include "platform/Exceptions.h"
#include "runtime/Tolvane.h"

namespace {


// The printer numbers of a module, in list order.
std::vector<std::string> PrtNosOf(const TObjSwModule& module) {
  std::vector<std::string> prtNos;
  for (const auto& prt : module.SupportPrts) prtNos.push_back(U8(prt->PrtNo));
  return prtNos;
}

// Each module's printer numbers, in module order.
std::vector<std::vector<std::string>> AllPrtNos(const TDbSwModules& modules) {
  // The numbers are copied out as plain strings, so a result taken before a change still shows the
  // old state afterwards and can be compared with a later one.
  std::vector<std::vector<std::string>> all;
  for (const auto& module : modules.Modules) all.push_back(PrtNosOf(*module));
  return all;
}

}  // namespace

TEST(DbSwModules, TenModulesInIndexOrderWithTheirPrinters) {
  TDbSwModules modules;
  ASSERT_EQ(modules.Modules.size(), 10u);
  const std::string s86q = U8(PrtNo_1001());
  for (size_t i = 0; i < 10; ++i) {
    const TObjSwModule& m = *modules.Modules[i];
    SCOPED_TRACE("module " + std::to_string(i + 1));
    // Index counts from 1 while the list counts from 0: the module at position 0 has Index 1, the
    // one at position 9 has Index 10.
    EXPECT_EQ(m.Index, static_cast<int32_t>(i + 1));
    EXPECT_EQ(U8(m.Id), U8(kSwModules[i].id));
    EXPECT_EQ(U8(m.Name), U8(kSwModules[i].name));
    EXPECT_EQ(U8(m.Remark), U8(kSwModules[i].remark));
    EXPECT_EQ(U8(m.ControlName), U8(kSwModules[i].controlName));
    // The first nine modules share one printer; the tenth has two of its own and is checked after
    // the loop.
    if (i < 9) {
      EXPECT_EQ(PrtNosOf(m), std::vector<std::string>{s86q});
    }
  }
  // List order matters here: 1003 stands at position 0 and 1002 at position 1, though the numbers
  // in their names suggest the reverse.
  EXPECT_EQ(PrtNosOf(*modules.Modules[9]), (std::vector<std::string>{U8(PrtNo_1003()), U8(PrtNo_1002())}));
  EXPECT_EQ(U8(modules.Modules[9]->ControlName), "...cmbPowerDown...");
  EXPECT_TRUE(modules.Modules[9]->SupportPrts[0]->PrtDefName.empty()) << "only PrtNo is set";
}

TEST(DbSwModules, FindingIsExactAndCaseSensitive) {
  TDbSwModules modules;
  // 7 is neither a position found below nor the -1 of a failed search, so a call that left index
  // untouched would show.
  int32_t index = 7;
  EXPECT_TRUE(modules.FindModule(u"A8FA88D46CBC42728CFF2DE612EC9F26", index));
  EXPECT_EQ(index, 8);
  index = 7;
  EXPECT_FALSE(modules.FindModule(u"a8fa88d46cbc42728cff2de612ec9f26", index));
  EXPECT_EQ(index, -1);
  EXPECT_FALSE(modules.FindModule(u"", index));
  EXPECT_EQ(index, -1);

  // The search in a module's printers follows the same rule and gives the position within that
  // module, here 1 because 1003 comes first.
  const TObjSwModule& powerDown = *modules.Modules[9];
  EXPECT_TRUE(powerDown.FindSupportPrt(PrtNo_1002(), index));
  EXPECT_EQ(index, 1);
  Text lower = PrtNo_1002();
  // Only the letters A to Z change, each by 32 (A is 65, a is 97), so the text differs from the
  // stored number in case alone.
  for (char16_t& c : lower) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  EXPECT_FALSE(powerDown.FindSupportPrt(lower, index));
  EXPECT_EQ(index, -1);
}

TEST(DbSwModules, TheTwoConsistencyFailuresLeaveTheListsUnchanged) {
  TDbSwModules modules;
  const auto before = AllPrtNos(modules);
  // The first failure: no module has this id, so there is no list to add the printer to.
  EXPECT_EQ(U8(RaisedMessage<platform::Exception>([&] { modules.AddPrtToModule(u"00000000000000000000000000000000", PrtNo_1001()); })),
            "(ERROR)(Tolvane)20200324_084001 (SwmNotExists)");
  // The second failure: the module exists but has held this printer since its construction, and a
  // module takes a printer number only once.
  EXPECT_EQ(U8(RaisedMessage<platform::Exception>([&] { modules.AddPrtToModule(kSwModules[0].id, PrtNo_1001()); })),
            "(ERROR)(Tolvane)20200323_182501 (ThePrtIsInSwmSupportPrts)");
  EXPECT_EQ(modules.Modules.size(), 10u);
  EXPECT_EQ(AllPrtNos(modules), before);

  // After both failures the same module still takes a printer it lacks, and puts it behind the one
  // it had.
  EXPECT_TRUE(modules.AddPrtToModule(kSwModules[0].id, PrtNo_1003()));
  EXPECT_EQ(PrtNosOf(*modules.Modules[0]), (std::vector<std::string>{U8(PrtNo_1001()), U8(PrtNo_1003())}));
}

TEST(DbSwModules, AModuleWithAUsedIdIsAppendedAndTheFirstIsFound) {
  TDbSwModules modules;
  // AddModule does not refuse an id already in use; the new module goes to position 10 and starts
  // without printers.
  EXPECT_TRUE(modules.AddModule(kSwModules[0].id, u"Again", u"r", 11, u"c"));
  ASSERT_EQ(modules.Modules.size(), 11u);
  EXPECT_EQ(U8(modules.Modules[10]->Name), "Again");
  EXPECT_TRUE(modules.Modules[10]->SupportPrts.empty());
  int32_t index = -1;
  EXPECT_TRUE(modules.FindModule(kSwModules[0].id, index));
  EXPECT_EQ(index, 0);
  // Printers go to the first module of that Id.
  EXPECT_TRUE(modules.AddPrtToModule(kSwModules[0].id, PrtNo_1004()));
  // One printer from construction and the one just added; the later module with the same id gets
  // nothing.
  EXPECT_EQ(modules.Modules[0]->SupportPrts.size(), 2u);
  EXPECT_TRUE(modules.Modules[10]->SupportPrts.empty());
}

TEST(DbPrts, EightPrintersInTheirOrder) {
  TDbPrts prts;
  struct Expected {
    int32_t remarkId;
    const char* defName;
    const char* basName;
    int32_t type;
  };
  // The rows stand in list order, which is not the order of the remark ids: 1002 follows 2003. The
  // last column is the expected PrtType.
  const Expected expected[] = {
      {1001, "S86Q", "S86Q", 2},     {1003, "VR-B510T", "VR-B510T", 2}, {1004, "VR-B510", "VR-B510", 3},
      {1005, "MW66", "MW66", 2},     {2003, "RJ290", "MW66", 2},        {1002, "VR-U930", "VR-U930", 2},
      {2001, "ZLZ505", "PL500", 2},  {2002, "ZLZ707", "PL500", 2},
  };
  // Stops the test on a different length, since the loop indexes the list by the rows of this
  // table.
  ASSERT_EQ(prts.Prts.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const TObjPrt& p = *prts.Prts[i];
    SCOPED_TRACE(expected[i].remarkId);
    EXPECT_EQ(p.PrtRemarkId, expected[i].remarkId);
    EXPECT_EQ(U8(p.PrtDefName), expected[i].defName);
    EXPECT_EQ(U8(p.PrtBasName), expected[i].basName);
    EXPECT_EQ(p.PrtType, expected[i].type);
    // Titles are compared with the built-in table at the same position, so that table and the list
    // must keep one order.
    EXPECT_EQ(U8(p.PrtTitle), U8(kBuiltInPrts[i].title));
    EXPECT_TRUE(p.PrtDesc.empty());
    EXPECT_TRUE(p.PrtRemarkS01.empty());
    EXPECT_EQ(p.PrtKind, 0);
    EXPECT_TRUE(p.PrtOemCoNo.empty() && p.Xx_S_0064_01.empty());
  }
  EXPECT_EQ(U8(prts.Prts[0]->PrtNo), U8(PrtNo_1001()));
  EXPECT_EQ(U8(prts.Prts[5]->PrtNo), U8(PrtNo_1002()));
  // The compared start is 18 characters long, its closing space included, and holds the base name
  // before the display name.
  EXPECT_EQ(U8(prts.Prts[6]->PrtNo).substr(0, 18), "PL500__ZLZ505__01 ");
  EXPECT_EQ(U8(prts.Prts[7]->PrtNo).substr(0, 18), "PL500__ZLZ707__01 ");
  // 32 more characters follow that start, 50 in all; only their count is checked.
  EXPECT_EQ(prts.Prts[6]->PrtNo.size(), 18u + 32u);
}

TEST(BuiltInListSingletons, TheReadinessStepMakesEachOnce) {
  // The holders are shared by the whole process, so this holds only while no earlier test has left
  // the lists behind.
  EXPECT_FALSE(G_DbPrts.Created() || G_DbSwModules.Created() || G_DbPermissions.Created());
  Cmds_TrySetAppToReady();
  ASSERT_TRUE(G_DbPrts.Created() && G_DbSwModules.Created() && G_DbPermissions.Created());
  const TDbPrts* prts = G_DbPrts.Get();
  const TDbSwModules* modules = G_DbSwModules.Get();
  const TDbPermissions* permissions = G_DbPermissions.Get();
  EXPECT_EQ(prts->Prts.size(), 8u);
  EXPECT_EQ(modules->Modules.size(), 10u);
  EXPECT_TRUE(permissions->Permissions.empty());

  // Being ready already, a second call must keep the same objects; comparing the pointers would
  // reveal a list that was made anew.
  Cmds_TrySetAppToReady();
  EXPECT_EQ(G_DbPrts.Get(), prts);
  EXPECT_EQ(G_DbSwModules.Get(), modules);
  EXPECT_EQ(G_DbPermissions.Get(), permissions);

  // Shutting down empties all three holders, so the pointers taken above are not used after this
  // call.
  CmdsUnInit();
  EXPECT_FALSE(G_DbPrts.Created() || G_DbSwModules.Created() || G_DbPermissions.Created());
  EXPECT_EQ(G_DbPrts.Get(), nullptr);
}

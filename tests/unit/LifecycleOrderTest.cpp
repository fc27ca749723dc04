// The orders in which the life cycle makes and frees the singletons.  The
// library is linked statically here, so the test watches the singletons
// through the observer hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Globals.h"
#include "runtime/Singleton.h"
#include "runtime/Tolvane.h"

namespace {

std::vector<std::string> g_events;

void Record(const char* className, bool created) {
  g_events.push_back(std::string(created ? "+" : "-") + className);
}

class LifecycleOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    singletons::SetObserver(Record);
  }
  void TearDown() override { singletons::SetObserver(nullptr); }
};

}  // namespace

// The nineteen singletons in the orders of the life cycle.
const std::vector<std::string> kMadeByInit = {
    "+TConstVar",     "+TConstKeyS",      "+TConstKeyDo",   "+TConstKeyOther", "+TConstKeyI",
    "+TConstKeyName", "+TConstKeyDoName", "+TConstUtility", "+TObjCmnFunc",    "+TGlobalData",
    "+TUtilityVar",   "+TUtilityData",    "+TDevData"};
const std::vector<std::string> kMadeByReadiness = {"+TDbPrts", "+TDbSwModules", "+TDbPermissions",
                                                   "+TConstOemVar", "+TObjDbCmn", "+TUltDbScript"};
const std::vector<std::string> kFreedByUnInit = {
    "-TUltDbScript",   "-TObjDbCmn",     "-TConstOemVar",  "-TDbPrts",         "-TDbSwModules",
    "-TDbPermissions", "-TDevData",      "-TUtilityData",  "-TUtilityVar",     "-TGlobalData",
    "-TObjCmnFunc",    "-TConstUtility", "-TConstKeyName", "-TConstKeyDoName", "-TConstKeyI",
    "-TConstKeyOther", "-TConstKeyDo",   "-TConstKeyS",    "-TConstVar"};

TEST_F(LifecycleOrder, EachSingletonIsMadeOnceAndFreedOnceInItsOrder) {
  CmdsInit();
  CmdsInit();
  EXPECT_EQ(g_events, kMadeByInit);
  g_events.clear();
  Cmds_TrySetAppToReady();
  Cmds_TrySetAppToReady();
  EXPECT_EQ(g_events, kMadeByReadiness);
  EXPECT_TRUE(Cmds_GetAppIsReady());
  g_events.clear();
  CmdsUnInit();
  CmdsUnInit();
  EXPECT_EQ(g_events, kFreedByUnInit);
}

TEST_F(LifecycleOrder, ShutDownAfterAnIncompleteStartFreesWhatExists) {
  CmdsUnInit();
  EXPECT_TRUE(g_events.empty());
  Cmds_TrySetAppToReady();  // before CmdsInit: only what the readiness step makes
  EXPECT_EQ(g_events, kMadeByReadiness);
  g_events.clear();
  CmdsUnInit();
  EXPECT_EQ(g_events, (std::vector<std::string>{"-TUltDbScript", "-TObjDbCmn", "-TConstOemVar",
                                                 "-TDbPrts", "-TDbSwModules", "-TDbPermissions"}));
}

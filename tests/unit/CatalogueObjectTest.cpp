// The catalogue object's life: a build that raises leaves it absent and lends
// no closed connection, and the next build starts afresh.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/DbCmn.h"
#include "catalogue/UltDbScript.h"
#include "platform/Exceptions.h"
#include "runtime/Globals.h"
#include "runtime/Singletons.h"

TEST(CatalogueObject, ABuildThatRaisesLeavesNothingBehindAndTheNextOneBuilds) {
  TempFolder folder;
  CreateDbCmn();
  // The host log cannot be written: the first line of the build raises, and
  // so does the destroy line written on the way out.
  G_LogFile.Set(platform::Utf8ToText(folder.File("no-such-folder/host.log")));
  G_IsDebug = true;
  EXPECT_THROW(CreateUltDbScript(), platform::EInOutError);
  EXPECT_FALSE(UltDbScriptCreated());
  EXPECT_EQ(G_UltDbScript.Get(), nullptr);
  EXPECT_FALSE(DbCmnIsReady()) << "no connection is lent by an object that is gone";

  G_IsDebug = false;
  CreateUltDbScript();
  ASSERT_TRUE(UltDbScriptCreated());
  EXPECT_TRUE(DbCmnIsReady());
  EXPECT_EQ(G_DbCmn.Get()->FDb, &G_UltDbScript.Get()->Db());
  EXPECT_EQ(G_UltDbScript.Get()->Db().GetTable(u"SELECT COUNT(*) AS N FROM Prt_Printer")->FieldAsInteger(u"N"), 55);

  FreeUltDbScript();
  EXPECT_FALSE(UltDbScriptCreated());
  EXPECT_FALSE(DbCmnIsReady());
  FreeDbCmn();
}

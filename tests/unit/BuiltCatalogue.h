// The fixture of the catalogue tests: the readiness step's two database
// objects made as it makes them, with the debug switch off, so the catalogue
// is built in memory and nothing is written.
#pragma once

#include <gtest/gtest.h>

#include "UnitText.h"
#include "catalogue/DbCmn.h"
#include "catalogue/UltDbScript.h"
#include "platform/Text.h"
#include "runtime/Singletons.h"

class BuiltCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDbCmn();
    CreateUltDbScript();
    ASSERT_TRUE(UltDbScriptCreated());
  }
  void TearDown() override {
    FreeUltDbScript();
    FreeDbCmn();
  }

  TUltDbScript& Catalogue() { return *G_UltDbScript.Get(); }
  TSQLiteDatabase& Db() { return Catalogue().Db(); }

  int64_t Count(const Text& table) {
    return Db().GetTable(u"SELECT COUNT(*) AS N FROM " + table)->FieldAsInteger(u"N");
  }

  // The text of a schema object as SQLite keeps it.
  Text SchemaSql(const Text& name) {
    Db().AddParamText(u":name", name);
    auto rows = Db().GetTable(u"SELECT sql FROM sqlite_master WHERE name = :name");
    return rows->Count() == 1 ? rows->FieldAsString(u"sql") : u"(absent)";
  }
};

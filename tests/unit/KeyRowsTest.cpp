// The key and action row lists as the service object builds them.
#include <gtest/gtest.h>

#include "commands/KeyRows.h"
#include "commands/UtilityVar.h"
#include "runtime/Tolvane.h"

namespace {

// Checks the key rows and the action rows that CmdsInit builds, and the look-up by action name.
// The fixture calls CmdsInit before each test and CmdsUnInit after it, so changes to the lists do
// not reach the next test. ISRows and DoRows go through G_UtilityVar and are valid only between
// those two calls.
class KeyRows : public ::testing::Test {
 protected:
  void SetUp() override { CmdsInit(); }
  void TearDown() override { CmdsUnInit(); }
  TKeyNameISList& ISRows() { return *G_UtilityVar.Get()->ISRowList; }
  TKeyNameDoList& DoRows() { return *G_UtilityVar.Get()->DoRowList; }
};

}  // namespace

TEST_F(KeyRows, KeyRowsPairEachNameWithItsQuotedKey) {
  // Stops the test here, because the indexes below need the full list. The key-name table has 136
  // fields, and two of them get no row.
  ASSERT_EQ(ISRows().size(), 134u);
  EXPECT_EQ(ISRows()[0]->KeyName, u"KN__com_baud");
  EXPECT_EQ(ISRows()[0]->QuotedKey, "\"com_baud\"");
  EXPECT_EQ(ISRows()[9]->KeyName, u"KN__eth_dhcp");
  EXPECT_EQ(ISRows()[133]->KeyName, u"KN__manu_id");
  EXPECT_EQ(ISRows()[133]->QuotedKey, "\"manu_id\"");
  for (const auto& row : ISRows()) {
    EXPECT_NE(row->KeyName, u"KN__bt_need_pwd");
    EXPECT_NE(row->KeyName, u"KN__bt_small_app");
    // Cuts "KN__" from the name and the quotes from the key, so "KN__com_baud" and "\"com_baud\""
    // both leave com_baud.
    EXPECT_EQ(row->KeyName.substr(4), row->QuotedKeyW.substr(1, row->QuotedKeyW.size() - 2));
    EXPECT_EQ(row->QuotedKeyW, platform::AsciiToText(row->QuotedKey));
    EXPECT_EQ(row->KeyNo, 0);
    EXPECT_EQ(row->KeyNoW, 0);
  }
}

TEST_F(KeyRows, ActionRowsInActionOrder) {
  ASSERT_EQ(DoRows().size(), 24u);
  // Rows count from 0 and table fields from 1, so row 14 is field 15 of the action tables.
  EXPECT_EQ(DoRows()[0]->ActionName, u"KDoN__calibrate_sensor");
  EXPECT_EQ(DoRows()[14]->ActionName, u"KDoN__font_download");
  EXPECT_EQ(DoRows()[14]->QuotedActionW, u"\"font_download\"");
  EXPECT_EQ(DoRows()[23]->QuotedAction, "\"enter_ota\"");
}

TEST_F(KeyRows, FindKeyNameDoMatchesExactlyOrGivesTheEmptyText) {
  // The whole name must match, including case and trailing blanks. A miss gives an empty text and
  // raises nothing, so callers have to check for it.
  const struct {
    const char16_t* name;
    const char* quoted;
  } kCases[] = {
      {u"KDoN__font_download", "\"font_download\""},
      {u"KDoN__reset_printer", "\"reset_printer\""},
      {u"KDoN__wifi_read_params", "\"wifi_read_params\""},
      {u"KDoN__calibrate_sensor", "\"calibrate_sensor\""},
      {u"KDoN__enter_ota", "\"enter_ota\""},
      {u"kdon__font_download", ""},
      {u"KDoN__FONT_DOWNLOAD", ""},
      {u"KDoN__font_download ", ""},
      {u"KDoN__font_downloa", ""},
      {u"KN__manu_id", ""},
      {u"", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FindKeyNameDo(c.name), c.quoted) << platform::TextToUtf8(c.name);
  }
  // The sizes include the two quotes: 13 + 2 and 16 + 2.
  EXPECT_EQ(FindKeyNameDo(u"KDoN__font_download").size(), 15u);
  EXPECT_EQ(FindKeyNameDo(u"KDoN__wifi_read_params").size(), 18u);
}

TEST_F(KeyRows, ClearingTwiceLeavesBothListsEmpty) {
  // Clearing removes the rows but keeps the lists, so a second clear, a look-up and the shut-down
  // in TearDown all meet an empty list.
  ClearKeyNameIS();
  ClearKeyNameIS();
  ClearKeyNameDo();
  ClearKeyNameDo();
  EXPECT_TRUE(ISRows().empty());
  EXPECT_TRUE(DoRows().empty());
  EXPECT_EQ(FindKeyNameDo(u"KDoN__font_download"), "");
}

TEST_F(KeyRows, AddedRowsAreFoundAfterTheBuiltInOnes) {
  auto row = std::make_unique<TObjKeyNameDo>();
  row->ActionName = u"KDoN__font_download";
  row->QuotedAction = "\"shadowed\"";
  // The list takes ownership here, and row is null afterwards. The new row goes behind the 24
  // existing ones, so a search from the front reaches the built-in row first.
  AddKeyNameDo(std::move(row));
  EXPECT_EQ(DoRows().size(), 25u);
  EXPECT_EQ(FindKeyNameDo(u"KDoN__font_download"), "\"font_download\"") << "the first match wins";
}

// The six keyword tables: field counts, exact values and the places where
// the tables differ from one another.
#include <gtest/gtest.h>

#include <set>

#include "commands/KeywordTables.h"
#include "platform/Text.h"

namespace {

// Pins the keyword tables field by field, so that an entry added, moved or respelled in one table
// alone makes a test fail. Fields count from 1 to kCount. The action tables pair up position by
// position, while the quoted keys run two behind the key names after field 9. The tests rebuild
// one table's text from its partner's, with Utf8 making the wide names comparable to the narrow
// quoted texts.
std::string Utf8(const Text& text) { return platform::TextToUtf8(text); }

}  // namespace

TEST(KeywordTables, KeyNamesAreTheKeyListWithItsPrefix) {
  const TConstKeyName names;
  // Fields 9 to 12 run across the two keys that have no quoted form, where a shift would show
  // first.
  const struct {
    int field;
    const char* name;
  } kRows[] = {
      {1, "KN__com_baud"},      {9, "KN__bt_mac"},
      {10, "KN__bt_need_pwd"},  {11, "KN__bt_small_app"},
      {12, "KN__eth_dhcp"},     {70, "KN__version"},
      {129, "KN__pack_length"}, {135, "KN__printer_version"},
      {136, "KN__manu_id"},
  };
  for (const auto& row : kRows) EXPECT_EQ(Utf8(names.Field(row.field)), row.name) << row.field;
  // A set drops duplicates, so a repeated name would bring the size below 136.
  std::set<Text> distinct;
  for (int i = 1; i <= TConstKeyName::kCount; ++i) distinct.insert(names.Field(i));
  EXPECT_EQ(distinct.size(), 136u);
  EXPECT_EQ(names.Field(TConstKeyName::kBtNeedPwd), u"KN__bt_need_pwd");
  EXPECT_EQ(names.Field(TConstKeyName::kBtSmallApp), u"KN__bt_small_app");
  EXPECT_EQ(names.Field(TConstKeyName::kManuId), u"KN__manu_id");
}

TEST(KeywordTables, QuotedKeysSkipTheTwoNumericKeys) {
  const TConstKeyName names;
  const TConstKeyS quoted;
  EXPECT_EQ(quoted.Field(1), "\"com_baud\"");
  EXPECT_EQ(quoted.Field(1).size(), 10u);
  EXPECT_EQ(quoted.Field(9), "\"bt_mac\"");
  EXPECT_EQ(quoted.Field(10), "\"eth_dhcp\"");
  EXPECT_EQ(quoted.Field(TConstKeyS::kVersion), "\"version\"");
  EXPECT_EQ(quoted.Field(TConstKeyS::kPackLength), "\"pack_length\"");
  EXPECT_EQ(quoted.Field(TConstKeyS::kManuId), "\"manu_id\"");
  EXPECT_EQ(quoted.Field(TConstKeyS::kManuId).size(), 9u);
  for (int j = 1; j <= TConstKeyS::kCount; ++j) {
    // The first nine positions agree, then the two left-out keys shift the rest: quoted field 10
    // pairs with name field 12, which is eth_dhcp, and quoted field 134 with name field 136.
    const int keyField = j <= 9 ? j : j + 2;
    EXPECT_EQ("\"" + Utf8(names.Field(keyField)).substr(4) + "\"", quoted.Field(j)) << j;
    EXPECT_EQ(quoted.Field(j).find("bt_need_pwd"), std::string::npos);
    EXPECT_EQ(quoted.Field(j).find("bt_small_app"), std::string::npos);
  }
}

TEST(KeywordTables, ActionNamesAndQuotedActionsPairByPosition) {
  const TConstKeyDoName names;
  const TConstKeyDo quoted;
  EXPECT_EQ(names.Field(1), u"KDoN__calibrate_sensor");
  EXPECT_EQ(names.Field(TConstKeyDoName::kResetPrinter), u"KDoN__reset_printer");
  EXPECT_EQ(names.Field(TConstKeyDoName::kFontDownload), u"KDoN__font_download");
  EXPECT_EQ(names.Field(17), u"KDoN__wifi_read_params");
  EXPECT_EQ(names.Field(24), u"KDoN__enter_ota");
  // The spelling is compared letter by letter, and the loop below holds the action name at the
  // same position to it. The two tables can only change together.
  EXPECT_EQ(quoted.Field(5), "\"configguration_page\"");
  EXPECT_EQ(quoted.Field(8), "\"dfu\"");
  EXPECT_EQ(quoted.Field(8).size(), 5u);
  EXPECT_EQ(quoted.Field(15), "\"font_download\"");
  EXPECT_EQ(quoted.Field(15).size(), 15u);
  std::set<Text> distinct;
  for (int i = 1; i <= TConstKeyDo::kCount; ++i) {
    const std::string name = Utf8(names.Field(i));
    // Must stop the test on failure: substr(6) below throws on a text shorter than the prefix.
    ASSERT_EQ(name.substr(0, 6), "KDoN__") << i;
    EXPECT_GT(name.size(), 6u);
    EXPECT_EQ("\"" + name.substr(6) + "\"", quoted.Field(i)) << i;
    distinct.insert(names.Field(i));
  }
  EXPECT_EQ(distinct.size(), 24u);
}

TEST(KeywordTables, KeyNumbersInTheirOwnOrder) {
  const TConstKeyI numbers;
  std::vector<int> all;
  for (int i = 1; i <= TConstKeyI::kCount; ++i) all.push_back(numbers.Field(i));
  // The order is that of the fields, not of the values: 115 stands between 107 and 108. Sorting
  // the table would break the look-up by field.
  std::vector<int> expected = {1,   2,   3,   4,   5,   100, 101, 102, 103, 104, 105,
                               106, 107, 115, 108, 109, 110, 111, 112, 113, 114};
  for (int n = 200; n <= 219; ++n) expected.push_back(n);
  for (int n = 300; n <= 310; ++n) expected.push_back(n);
  // The numbers have gaps, such as 311 and 406 to 413, so a key's number cannot be worked out from
  // its position.
  for (int n : {312, 400, 401, 402, 403, 404, 405, 414, 416}) expected.push_back(n);
  EXPECT_EQ(all, expected);
  // These two keys have numbers although the quoted table leaves them out. They sit at fields 12
  // and 14 here, so the constants differ from those of the key-name table.
  EXPECT_EQ(numbers.Field(TConstKeyI::kBtNeedPwd), 106);
  EXPECT_EQ(numbers.Field(TConstKeyI::kBtSmallApp), 115);
}

TEST(KeywordTables, FramingTextsAreExactBytes) {
  const TConstKeyOther other;
  // One entry per field, in field order: the loop runs to kCount, so a new field needs a new entry
  // here. Equal texts may stand at several fields. None holds a zero byte, which would cut the
  // comparison short.
  const char* const kRows[] = {
      "\x1B\x1C\x26\x20\x56\x31\x20",
      "\x0D\x0A",
      "\x1B\x1C\x26\x20\x56\x20",
      "\x45\x4E\x44\x0D\x0A",
      "\x67\x65\x74\x6B\x65\x79\x20",
      "\x73\x65\x74\x6B\x65\x79\x20",
      "\x67\x65\x74\x76\x61\x6C\x20",
      "\x64\x6F\x20",
      "\x0D\x0A",
      "\x1B\x1C\x26\x20\x56\x31\x20",
      "\x67\x65\x74\x6B\x65\x79",
      "\x73\x65\x74\x6B\x65\x79",
  };
  for (int i = 1; i <= TConstKeyOther::kCount; ++i) EXPECT_EQ(other.Field(i), kRows[i - 1]) << i;
}

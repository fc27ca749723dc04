// The 55 catalogue rows as the build stores them, checked column by column
// against the catalogue's own table of models (written out below, not taken
// from the library's data).
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "BuiltCatalogue.h"

namespace {

// One model as the catalogue table gives it: position, number, display and
// base name, the key of its printer number, kind, type, the command languages
// and the host-tool categories that apply ("" for none), remark, title, the
// three date numbers and the time literal.
struct ExpectedRow {
  // Place in the insertion order, counted from 1. It serves just the failure trace; the comparison
  // relies on the order of the array itself.
  int position;
  // Expected twice: as the number PrtRemarkId and as decimal text in Xx_S_0064_01. The ids do not
  // rise with the position (1020, 2007, 1016), so they cannot stand in for the insertion order.
  int32_t remarkId;
  const char16_t* defName;
  // Differs from defName in the rows of kind 2, but also in F83 (kind 0) and JX16 (kind 1), so the
  // kind cannot be worked out by comparing the two names.
  const char16_t* basName;
  // Stored as it stands in Xx_S_0064_02 and again at the start of PrtNo, where a blank and the
  // GUID follow it. A key may hold a blank itself, as "MW65 20200727_134101_0001" does.
  const char16_t* key;
  int32_t kind, type;
  // Must be spelled exactly like a key of kLanguages, since the look-up with at() throws for any
  // other text.
  std::string langs;
  // Searched for the names in kToolCategories, so their order within the text does not matter. An
  // empty text says more than that no category applies: the tool columns are then blank instead of
  // carrying "____x".
  std::string tools;
  const char16_t* remark;
  // Expected in PrtDesc as well as in PrtTitle.
  const char16_t* title;
  // Kept apart from addTime because the two can name different days: VR-B510T has 2020-8-12 here
  // and a time stamp of 2020-08-14.
  int32_t y, m, d;
  // Compared as text, down to the milliseconds. Values may repeat: KQ-Q90 and VR-U460 share
  // 19:05:01.003.
  const char16_t* addTime;
};

// The order is part of the expectation: element n is compared with the n-th row by rowid. A new
// model needs its line at the place where it is inserted, a larger array size here and in the row
// count check, and new totals in CountsByKindAndType. A size larger than the list would leave
// elements with null text pointers.
const ExpectedRow kExpected[55] = {
    {1, 1020, u"KV20CM", u"KV20CM", u"KV20CM__01", 1, 1, "", "", u"KV20CM____x", u"", 2020, 8, 17, u"2020-08-17 13:41:01.001"},
    {2, 2007, u"KV25W", u"KV20CM", u"KV20CM__KV25W__01", 2, 1, "", "", u"KV20CM__KV25W____x", u"", 2020, 8, 12, u"2020-08-12 10:33:01.001"},
    {3, 1016, u"RDQ20GW", u"RDQ20GW", u"RDQ20GW__01", 1, 1, "", "", u"RDQ20GW____x", u"RDQ20GW台式POS打印机-USB-黑色-英文-欧规线 中性", 2020, 8, 12, u"2020-08-12 10:04:01.001"},
    {4, 1006, u"MW65", u"MW65", u"MW65 20200727_134101_0001", 1, 2, "", "", u"[Label053=MW]:MW65 Map:NTB9", u"标签打印机 USB-电脑白+紫色半透明视窗3-英文 中性", 2020, 7, 27, u"2020-08-06 19:05:01.001"},
    {5, 2004, u"DV-C66T", u"C66T", u"C66T__DV_C66T__01", 2, 2, "", "", u"(Label_DANVOLT) (PrtOemCoName) (厂商信息（英文）:DANVOLT)", u"", 2020, 7, 27, u"2020-08-06 19:05:01.002"},
    {6, 2005, u"KQ-Q90", u"Q90", u"Q90__KQ_Q90__01", 2, 2, "", "", u"(Label_Quenda) (PrtOemCoName) (厂商信息（英文）:Quenda)", u"标签打印机", 2020, 7, 30, u"2020-08-06 19:05:01.003"},
    {7, 1007, u"Q95", u"Q95", u"Q95__01", 0, 0, "", "", u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.004"},
    {8, 1008, u"Q70", u"Q70", u"Q70__01", 0, 0, "", "", u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.005"},
    {9, 2014, u"W2", u"Q70", u"Q70__W2__01", 2, 2, "", "Label, POS", u"Q70__W2____x", u"", 2020, 8, 24, u"2020-08-24 11:41:01.001"},
    {10, 1009, u"H630", u"H630", u"H630__01", 0, 0, "", "", u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.006"},
    {11, 1010, u"Z6", u"Z6", u"Z6__01", 0, 0, "", "", u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.007"},
    {12, 1011, u"Q70BT", u"Q70BT", u"Q70BT__01", 0, 0, "", "", u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.008"},
    {13, 1012, u"Q70R", u"Q70R", u"Q70R__01", 0, 0, "", "", u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.009"},
    {14, 2006, u"F83", u"Q70", u"Q70__F83__01", 0, 0, "", "", u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.010"},
    {15, 1013, u"Q70R Pro", u"Q70R Pro", u"Q70R_Pro__01", 0, 0, "", "", u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.012"},
    {16, 1014, u"VR-U460", u"VR-U460", u"VR_U460__01", 0, 0, "", "", u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.003"},
    {17, 1015, u"E9", u"E9", u"E9__01", 0, 0, "", "", u"Mirask____x,E9____x", u"", 2020, 8, 10, u"2020-08-10 17:24:01.003"},
    {18, 1035, u"VR-G580(P44)", u"VR-G580(P44)", u"VR_G580_P44__01", 1, 3, "", "Mobile, POS", u"VR_G580_P44____x", u"", 2020, 9, 11, u"2020-09-11 08:43:00.000"},
    {19, 1017, u"KV20CF", u"KV20CF", u"KV20CF__01", 1, 1, "", "", u"KV20CF____x", u"POS打印机", 2020, 8, 12, u"2020-08-12 11:44:01.001"},
    {20, 2008, u"KV25F", u"KV20CF", u"KV20CF__KV25F__01", 2, 1, "", "", u"KV20CF__KV25F____x", u"POS打印机", 2020, 8, 12, u"2020-08-12 13:06:01.001"},
    {21, 1003, u"VR-B510T", u"VR-B510T", u"VR_B510T 20200628_172201_0002", 1, 1, "", "", u"VR_B510T____x", u"（充电）便携整机 VR-B510T-蓝牙+USB-黑色-中文-Quorin", 2020, 8, 12, u"2020-08-14 10:00:01.001"},
    {22, 2009, u"CNE8T", u"VR-B510T", u"VR_B510T__CNE8T__01", 2, 1, "", "", u"VR_B510T__CNE8T____x", u"（充电）便携整机 VR-B510T-蓝牙+USB", 2020, 8, 14, u"2020-08-14 10:05:01.001"},
    {23, 1019, u"VR-S740", u"VR-S740", u"VR_S740__01", 1, 0, "CPCL", "", u"VR_S740____x", u"", 2020, 8, 14, u"2020-08-14 17:34:01.001"},
    {24, 1001, u"S86Q", u"S86Q", u"S86Q__01 20200623_171901_0001", 1, 2, "", "Label, POS", u"S86Q____x", u"", 2020, 8, 15, u"2020-08-15 15:23:01.001"},
    {25, 2011, u"S76Q", u"S86Q", u"2011_S86Q__S76Q__01", 2, 2, "", "Label", u"S86Q__S76Q____x", u"", 2020, 8, 16, u"2020-08-16 18:15:01.001"},
    {26, 1021, u"VR-B860", u"VR-B860", u"VR_B860__01", 1, 3, "Esc, CPCL", "Mobile, POS", u"VR_B860____x", u"", 2020, 8, 20, u"2020-08-20 15:26:01.001"},
    {27, 1031, u"VR-U470", u"VR-U470", u"VR_U470__01", 1, 0, "", "POS", u"VR_U470____x", u"", 2020, 9, 2, u"2020-09-02 10:29:01.001"},
    {28, 1022, u"KV448", u"KV448", u"KV448__01", 1, 1, "", "POS", u"KV448____x", u"", 2020, 8, 21, u"2020-08-21 14:23:01.001"},
    {29, 2012, u"U240P", u"KV448", u"KV448__U240P__01", 2, 1, "", "POS", u"KV448__U240P____x", u"", 2020, 8, 21, u"2020-08-21 14:34:01.001"},
    {30, 2019, u"JX16", u"KV448", u"KV448__JX16__01", 1, 1, "", "POS", u"KV448__JX16____x", u"", 2020, 9, 13, u"2020-09-13 11:10:00.000"},
    {31, 2020, u"JX16-BT", u"JX16-BT", u"KV448__JX16_BT__01", 1, 1, "", "POS", u"KV448__JX16_BT____x", u"", 2020, 9, 13, u"2020-09-13 13:17:00.000"},
    {32, 1023, u"F57T", u"F57T", u"F57T__01", 1, 2, "", "Label, POS", u"F57T____x", u"", 2020, 8, 22, u"2020-08-22 09:37:01.001"},
    {33, 2013, u"F57M", u"F57T", u"F57T__F57M__01", 2, 2, "", "Label", u"F57T__F57M____x", u"", 2020, 8, 22, u"2020-08-22 09:46:01.001"},
    {34, 1024, u"KV919", u"KV919", u"KV919__01", 1, 1, "", "POS", u"KV919____x", u"", 2020, 8, 25, u"2020-08-25 10:37:01.001"},
    {35, 1025, u"KV919M", u"KV919M", u"KV919M__01", 1, 1, "", "POS", u"KV919M____x", u"", 2020, 8, 25, u"2020-08-25 10:41:01.001"},
    {36, 1026, u"VR-Y8", u"VR-Y8", u"VR_Y8__01", 1, 3, "", "Mobile, POS", u"VR_Y8____x", u"", 2020, 8, 28, u"2020-08-28 11:56:01.001"},
    {37, 1032, u"GC6000", u"GC6000", u"GC6000__01", 1, 2, "", "Label, POS", u"GC6000____x", u"", 2020, 9, 4, u"2020-09-04 14:48:01.001"},
    {38, 1033, u"NQ400", u"NQ400", u"NQ400__01", 1, 0, "", "Mobile", u"NQ400____x", u"", 2020, 9, 7, u"2020-09-07 16:09:02.000"},
    {39, 2018, u"NQ400R", u"NQ400", u"NQ400__NQ400R__01", 2, 0, "", "Mobile", u"NQ400__NQ400R____x", u"", 2020, 9, 7, u"2020-09-07 16:07:01.000"},
    {40, 2021, u"NQ422", u"NQ400", u"NQ400__NQ422__01", 2, 0, "", "Mobile", u"NQ400__NQ422____x", u"", 2020, 9, 28, u"2020-09-28 13:23:01.000"},
    {41, 1034, u"WS400", u"WS400", u"WS400__01", 1, 0, "", "Mobile", u"WS400____x", u"", 2020, 9, 7, u"2020-09-07 17:26:01.000"},
    {42, 1038, u"PL500", u"PL500", u"PL500__01", 1, 0, "", "Label, POS", u"PL500____x", u"", 2020, 9, 28, u"2020-09-28 08:41:01.000"},
    {43, 1039, u"PL700", u"PL700", u"PL700__01", 1, 0, "", "Label, POS", u"PL700____x", u"", 2020, 9, 28, u"2020-09-28 09:01:01.000"},
    {44, 1040, u"KV446", u"KV446", u"KV446__01", 1, 0, "", "POS", u"KV446____x", u"", 2020, 9, 28, u"2020-09-28 16:43:01.000"},
    {45, 2022, u"JX537 MkII", u"KV446", u"KV446__JX537_MKII__01", 2, 0, "", "POS", u"KV446__JX537_MKII____x", u"", 2020, 9, 28, u"2020-09-28 17:02:00.000"},
    {46, 1041, u"Lumen2900", u"Lumen2900", u"Lumen2900__01", 1, 0, "", "POS", u"Lumen2900____x", u"", 2020, 10, 9, u"2020-10-09 14:10:00.000"},
    {47, 1029, u"oK5V", u"oK5V", u"oK5V__01", 1, 0, "", "Brelin", u"oK5V____x", u"", 2020, 8, 31, u"2020-08-31 15:50:01.001"},
    {48, 2016, u"Theta", u"oK5V", u"oK5V__Theta__01", 2, 0, "", "Brelin", u"oK5V__Theta____x", u"", 2020, 8, 31, u"2020-08-31 16:01:01.001"},
    {49, 2017, u"oN5C", u"oK5V", u"oK5V__oN5C__01", 2, 0, "", "Brelin", u"oK5V__oN5C____x", u"", 2020, 9, 1, u"2020-09-01 08:33:01.001"},
    {50, 1030, u"oK5R", u"oK5R", u"oK5R__01", 1, 0, "", "Brelin", u"oK5R____x", u"", 2020, 8, 31, u"2020-08-31 14:17:01.001"},
    {51, 2015, u"Nebula", u"oK5R", u"oK5R__Nebula__01", 2, 0, "", "Brelin", u"oK5R__Nebula____x", u"", 2020, 8, 31, u"2020-08-31 14:18:01.001"},
    {52, 1036, u"oU7C", u"oU7C", u"oU7C__01", 1, 0, "", "Brelin", u"oU7C_AlikeFtn_oU7T____x", u"", 2020, 9, 14, u"2020-09-14 15:11:00.000"},
    {53, 1037, u"oU7S", u"oU7S", u"oU7S__01", 1, 0, "", "Brelin", u"oU7S_Alike_oU7R____x", u"", 2020, 9, 14, u"2020-09-14 15:11:00.000"},
    {54, 1042, u"oU7R", u"oU7R", u"oU7R__01", 1, 0, "", "Brelin", u"oU7R____x", u"", 2020, 10, 12, u"2020-10-12 15:43:00.000"},
    {55, 2023, u"U216", u"oU7R", u"oU7R__U216__01", 2, 0, "", "Brelin", u"oU7R__U216____x", u"", 2020, 10, 12, u"2020-10-12 16:02:00.000"},
};

// PrtProtCount, PrtProt01 to PrtProt03 and the text of PrtProt01.
struct Languages {
  // Languages fill the columns from the left and 99 stands in a column without one. Esc is 0 and
  // CPCL is 3, so a zero here is a real language and not an empty column.
  int64_t count, p1, p2, p3;
  const char16_t* firstText;
};
// With "Esc, CPCL" the count is 2, the columns are 0, 3 and 99, and the text is that of the first
// language alone, "Esc".
const std::map<std::string, Languages> kLanguages = {
    {"", {0, 99, 99, 99, u"Unknown"}},
    {"CPCL", {1, 3, 99, 99, u"CPCL"}},
    {"Esc, CPCL", {2, 0, 3, 99, u"Esc"}},
};

// The index decides the column: entry i is expected in PrtTool0 followed by i + 1, so Brelin
// belongs in PrtTool01 and POS in PrtTool04. No name is contained in another, which the substring
// search in the row test depends on.
const char* const kToolCategories[4] = {"Brelin", "Label", "Mobile", "POS"};

// Accepts 32 hexadecimal digits with capital letters, without hyphens or braces. The length has to
// be tested too, because all_of is true for an empty text.
bool IsGuid(const Text& text) {
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char16_t c) {
           return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
         });
}

// Pads to at least two digits: 6 becomes "06" and 29 stays "29". A number of 100 or more would
// keep all its digits.
Text TwoDigits(size_t n) { return (n < 10 ? u"0" : u"") + platform::IntToText(static_cast<int64_t>(n)); }

}  // namespace

// Walks the table and kExpected side by side. Mismatches in a row are collected with EXPECT so one
// run shows them all, while a wrong row count ends the test at once, since the pairs would no
// longer match.
TEST_F(BuiltCatalogue, EveryRowHoldsItsModelsValuesInInsertionOrder) {
  // The primary key is a text column, so SQLite numbers the rows separately in rowid. Sorting by
  // it gives the insertion order, which neither the ids nor the time stamps would.
  auto rows = Db().GetTable(u"SELECT * FROM Prt_Printer ORDER BY rowid");
  ASSERT_EQ(rows->Count(), 55);
  // Gathers the GUIDs over the whole loop; insert() reports false in second when a value was there
  // already.
  std::set<Text> guids;
  for (const ExpectedRow& e : kExpected) {
    SCOPED_TRACE(testing::Message() << "position " << e.position << ", row " << e.remarkId);
    ASSERT_FALSE(rows->Eof());
    const Text prtNo = rows->FieldAsString(u"PrtNo");
    // The table above gives no GUIDs, so their form, their uniqueness and their place in PrtNo are
    // checked rather than their values.
    const Text guid = rows->FieldAsString(u"Xx_S_0064_03");
    EXPECT_TRUE(IsGuid(guid)) << U8(guid);
    EXPECT_TRUE(guids.insert(guid).second) << "GUID used twice";
    EXPECT_EQ(prtNo, Text(e.key) + u" " + guid);
    EXPECT_EQ(rows->FieldAsString(u"PrtDefName"), e.defName);
    EXPECT_EQ(rows->FieldAsString(u"PrtBasName"), e.basName);
    EXPECT_EQ(rows->FieldAsInteger(u"PrtKind"), e.kind);
    EXPECT_EQ(rows->FieldAsInteger(u"PrtType"), e.type);

    // Three texts cover all rows, so the five language expectations come from this one entry
    // instead of being repeated in each model.
    const Languages& langs = kLanguages.at(e.langs);
    EXPECT_EQ(rows->FieldAsInteger(u"PrtProtCount"), langs.count);
    EXPECT_EQ(rows->FieldAsInteger(u"PrtProt01"), langs.p1);
    EXPECT_EQ(rows->FieldAsInteger(u"PrtProt02"), langs.p2);
    EXPECT_EQ(rows->FieldAsInteger(u"PrtProt03"), langs.p3);

    int64_t toolCount = 0;
    for (int i = 0; i < 4; ++i) {
      const std::string category = kToolCategories[i];
      const bool applies = e.tools.find(category) != std::string::npos;
      toolCount += applies;
      // "Label, POS" gives Brelin____x, Label, Mobile____x and POS; an empty list gives four empty
      // texts.
      const std::string expected = e.tools.empty() ? "" : applies ? category : category + "____x";
      EXPECT_EQ(U8(rows->FieldAsString(u"PrtTool0" + platform::IntToText(i + 1))), expected);
    }
    // Counts the categories that apply, not the columns that are filled: "Label, POS" fills four
    // columns but counts 2.
    EXPECT_EQ(rows->FieldAsInteger(u"PrtToolCount"), toolCount);
    // Four categories leave the fifth and sixth tool column empty. The two OEM columns are empty
    // as well, even for DV-C66T and KQ-Q90, whose remarks mention an OEM name.
    EXPECT_EQ(rows->FieldAsString(u"PrtTool05"), u"");
    EXPECT_EQ(rows->FieldAsString(u"PrtTool06"), u"");
    EXPECT_EQ(rows->FieldAsString(u"PrtOemCoNo"), u"");
    EXPECT_EQ(rows->FieldAsString(u"PrtOemCoName"), u"");

    EXPECT_EQ(rows->FieldAsString(u"PrtTitle"), e.title);
    EXPECT_EQ(rows->FieldAsString(u"PrtDesc"), e.title);
    EXPECT_EQ(rows->FieldAsInteger(u"PrtRemarkId"), e.remarkId);
    EXPECT_EQ(rows->FieldAsString(u"PrtRemarkS01"), e.remark);
    EXPECT_EQ(rows->FieldAsInteger(u"SysAddDateY"), e.y);
    EXPECT_EQ(rows->FieldAsInteger(u"SysAddDateM"), e.m);
    EXPECT_EQ(rows->FieldAsInteger(u"SysAddDateD"), e.d);
    EXPECT_EQ(rows->FieldAsString(u"SysAddDTime"), e.addTime);

    EXPECT_EQ(rows->FieldAsString(u"Xx_S_0064_01"), platform::IntToText(e.remarkId));
    EXPECT_EQ(rows->FieldAsString(u"Xx_S_0064_02"), e.key);
    // Three lengths: key, GUID and whole printer number. KV20CM__01 has 10 characters, so the text
    // is "10 32 43", where 43 is 10 + 1 for the blank + 32.
    EXPECT_EQ(rows->FieldAsString(u"Xx_S_0064_04"),
              TwoDigits(Text(e.key).size()) + u" 32 " + TwoDigits(prtNo.size()));
    EXPECT_EQ(rows->FieldAsString(u"Xx_S_0064_05"), langs.firstText);
    // Has to stay the last step of the loop, as the checks above read the current row.
    rows->Next();
  }
}

// Guards the totals independently of kExpected, so a slip made in both the catalogue and that
// table still shows here.
TEST_F(BuiltCatalogue, CountsByKindAndType) {
  // Returns a map from column value to number of rows. The column name is joined into the SQL
  // because a name cannot be bound as a parameter; the callers pass literals.
  auto count = [&](const Text& column) {
    std::map<int64_t, int64_t> counts;
    auto rows = Db().GetTable(u"SELECT " + column + u" AS V, COUNT(*) AS N FROM Prt_Printer GROUP BY " + column);
    // GROUP BY yields one row per distinct value, so no entry is overwritten.
    for (; !rows->Eof(); rows->Next()) counts[rows->FieldAsInteger(u"V")] = rows->FieldAsInteger(u"N");
    return counts;
  };
  // Whole maps are compared, so an unexpected extra value fails as well as a wrong count. Both
  // sets of counts add up to 55.
  EXPECT_EQ(count(u"PrtKind"), (std::map<int64_t, int64_t>{{0, 10}, {1, 29}, {2, 16}}));
  EXPECT_EQ(count(u"PrtType"), (std::map<int64_t, int64_t>{{0, 30}, {1, 13}, {2, 9}, {3, 3}}));
}

// Literal values of the rows whose derived fields are easiest to get wrong:
// a leading zero in the lengths, a key with a blank, both language codes,
// tool columns with and without "____x".
TEST_F(BuiltCatalogue, DerivedFieldsOfNamedRows) {
  // The expectations are written out in full here, so this test does not share the helper
  // functions and tables that the row test derives its values from.
  struct Case {
    int32_t id;
    const char16_t* lengths;
    const char16_t* language;
    int64_t protCount, prot01, prot02, prot03, toolCount;
    const char16_t* tools[4];
  };
  // Row 1001 shows the sum with a long key: 29 + 1 + 32 = 62. Row 1010 has the six-character key
  // Z6__01 and needs the leading zero in "06 32 39".
  const Case cases[] = {
      {1020, u"10 32 43", u"Unknown", 0, 99, 99, 99, 0, {u"", u"", u"", u""}},
      {1010, u"06 32 39", u"Unknown", 0, 99, 99, 99, 0, {u"", u"", u"", u""}},
      {1001, u"29 32 62", u"Unknown", 0, 99, 99, 99, 2, {u"Brelin____x", u"Label", u"Mobile____x", u"POS"}},
      {1021, u"11 32 44", u"Esc", 2, 0, 3, 99, 2, {u"Brelin____x", u"Label____x", u"Mobile", u"POS"}},
      {1019, u"11 32 44", u"CPCL", 1, 3, 99, 99, 0, {u"", u"", u"", u""}},
      {1029, u"08 32 41", u"Unknown", 0, 99, 99, 99, 1, {u"Brelin", u"Label____x", u"Mobile____x", u"POS____x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // PrtRemarkId is unique, so one row is expected; the assert below stops before fields of a
    // missing row are read.
    auto row = Db().GetTable(u"SELECT * FROM Prt_Printer WHERE PrtRemarkId = " + platform::IntToText(c.id));
    ASSERT_EQ(row->Count(), 1);
    EXPECT_EQ(row->FieldAsString(u"Xx_S_0064_04"), c.lengths);
    EXPECT_EQ(row->FieldAsString(u"Xx_S_0064_05"), c.language);
    EXPECT_EQ(row->FieldAsInteger(u"PrtProtCount"), c.protCount);
    EXPECT_EQ(row->FieldAsInteger(u"PrtProt01"), c.prot01);
    EXPECT_EQ(row->FieldAsInteger(u"PrtProt02"), c.prot02);
    EXPECT_EQ(row->FieldAsInteger(u"PrtProt03"), c.prot03);
    EXPECT_EQ(row->FieldAsInteger(u"PrtToolCount"), c.toolCount);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(row->FieldAsString(u"PrtTool0" + platform::IntToText(i + 1)), c.tools[i]) << i + 1;
    }
  }
  // The loop above has already asserted that row 1001 exists.
  auto s86q = Db().GetTable(u"SELECT PrtNo FROM Prt_Printer WHERE PrtRemarkId = 1001");
  const Text prtNo = s86q->FieldAsString(u"PrtNo");
  // One blank lies inside the key "S86Q__01 20200623_171901_0001" and one before the GUID, so
  // cutting PrtNo at its first blank would not separate the two.
  EXPECT_EQ(std::count(prtNo.begin(), prtNo.end(), u' '), 2);

  // The date numbers are the row's own, not the day of its time stamp.
  auto mw65 = Db().GetTable(u"SELECT * FROM Prt_Printer WHERE PrtRemarkId = 1006");
  EXPECT_EQ(mw65->FieldAsInteger(u"SysAddDateY"), 2020);
  EXPECT_EQ(mw65->FieldAsInteger(u"SysAddDateM"), 7);
  EXPECT_EQ(mw65->FieldAsInteger(u"SysAddDateD"), 27);
  EXPECT_EQ(mw65->FieldAsString(u"SysAddDTime"), u"2020-08-06 19:05:01.001");
}

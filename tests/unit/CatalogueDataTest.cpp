// Checks of the built-in catalogue data: the faults these catch are those of
// writing the tables down (a wrong or repeated value, a row out of place, a
// name that no longer matches its key).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "UnitText.h"
#include "catalogue/data/BuiltInLists.h"
#include "catalogue/data/ModelNames.h"
#include "catalogue/data/PermissionRows.h"
#include "catalogue/data/PrinterRows.h"
#include "platform/Text.h"

namespace {


// A row has either a function that builds its number or a text of its own. The own text is read
// only when the function is null, as for rows 1006 and 2004.
Text RowPrtNo(const PrinterRowData& row) { return row.prtNo ? row.prtNo() : Text(row.ownPrtNo); }
Text PrtPrtNo(const BuiltInPrtData& prt) { return prt.prtNo ? prt.prtNo() : Text(prt.ownPrtNo); }

// The split is at the last blank, since a key may contain one: "S86Q__01 20200623_171901_0001" is
// all key. Without a blank both functions return the whole text, because npos + 1 wraps to 0.
Text GuidOf(const Text& prtNo) { return prtNo.substr(prtNo.rfind(u' ') + 1); }
Text KeyOf(const Text& prtNo) { return prtNo.substr(0, prtNo.rfind(u' ')); }

// Only the form with 32 upper-case hex digits passes; hyphens, braces and lower-case letters do
// not.
bool IsGuid(const Text& text) {
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char16_t c) {
           return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
         });
}

bool IsDigits(const Text& text, size_t count) {
  return text.size() == count &&
         std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// "yyyy-mm-dd hh:nn:ss.zzz"
bool IsDateTimeLiteral(const Text& text) {
  // A 'd' in the shape stands for one digit and every other character for itself. The sizes are
  // compared first, so both strings can be indexed together.
  static const std::string kShape = "dddd-dd-dd dd:dd:dd.ddd";
  if (text.size() != kShape.size()) return false;
  for (size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] == 'd' ? !(text[i] >= u'0' && text[i] <= u'9') : text[i] != char16_t(kShape[i])) return false;
  }
  return true;
}

// std::stoi throws on text without a leading number, so callers check the shape first. It reads in
// base ten, so "08" gives 8.
int Number(const Text& text, size_t pos, size_t len) { return std::stoi(U8(text.substr(pos, len))); }

// A model name as it is written inside a key.
Text KeyForm(const Text& name) {
  Text out;
  for (char16_t c : name) {
    // A closing bracket is dropped while an opening one becomes an underscore: "VR-G580(P44)"
    // turns into "VR_G580_P44", with no underscore left at the end.
    if (c == u'-' || c == u' ' || c == u'(') out += u'_';
    else if (c != u')') out += c;
  }
  return out;
}

// Changes only a to z and works on its own copy. Names and keys may differ in case, as "JX537
// MkII" does from the "JX537_MKII" in the remark of row 2022.
Text Upper(Text text) {
  for (char16_t& c : text) if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  return text;
}

bool EndsWith(const Text& text, const Text& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A common form for catalogue rows and built-in printers, so that uniqueness can be tested across
// both tables.
struct Model {
  int32_t remarkId;
  Text prtNo, defName, basName;
};

// Every model with a printer number: the 55 catalogue rows and the built-in
// printers that are not catalogue rows.
std::vector<Model> AllModels() {
  std::vector<Model> models;
  std::set<int32_t> seen;
  for (const auto& row : kPrinterRows) {
    models.push_back({row.remarkId, RowPrtNo(row), row.defName(), row.basName()});
    seen.insert(row.remarkId);
  }
  for (const auto& prt : kBuiltInPrts) {
    // Of the eight built-in printers, 1001 and 1003 are catalogue rows as well. Without this skip
    // their numbers would be reported as used twice.
    if (seen.count(prt.remarkId)) continue;
    models.push_back({prt.remarkId, PrtPrtNo(prt), prt.defName(), prt.basName()});
  }
  return models;
}

TEST(ModelNames, MakePrtNoJoinsWithOneBlankAndChecksNothing) {
  // The blank is written even between two empty parts, and blanks inside the key are kept. The
  // shape of a number is thus up to the caller.
  EXPECT_EQ(MakePrtNo(u"", u""), u" ");
  EXPECT_EQ(MakePrtNo(u"a b", u"xy"), u"a b xy");
}

TEST(ModelNames, PrinterNumbersHaveTheirDocumentedShape) {
  const Text n1020 = PrtNo_1020();
  // 10 characters of key, one blank and 32 of GUID make 43.
  EXPECT_EQ(n1020.size(), 43u);
  EXPECT_EQ(KeyOf(n1020), u"KV20CM__01");

  const Text n1001 = PrtNo_1001();
  // This key is 29 characters long with its time stamp, and 29 + 1 + 32 = 62. One of the two
  // blanks belongs to the key.
  EXPECT_EQ(n1001.size(), 62u);
  EXPECT_EQ(std::count(n1001.begin(), n1001.end(), u' '), 2);
  EXPECT_EQ(KeyOf(n1001), u"S86Q__01 20200623_171901_0001");

  // Lengths that the catalogue writes into its length column ("06 32 39").
  EXPECT_EQ(KeyOf(PrtNo_1010()).size(), 6u);
  EXPECT_EQ(PrtNo_1010().size(), 39u);

  // Each call builds the same text again.
  EXPECT_EQ(PrtNo_2023(), PrtNo_2023());
}

TEST(ModelNames, EveryModelHasAWellFormedDistinctNumberAndName) {
  const auto models = AllModels();
  // 55 catalogue rows and the six built-in printers 1002, 1004, 1005, 2001, 2002 and 2003.
  ASSERT_EQ(models.size(), 61u);
  std::set<Text> guids, keys, numbers, defNames;
  std::set<int32_t> ids;
  for (const auto& m : models) {
    SCOPED_TRACE(U8(m.prtNo));
    const Text guid = GuidOf(m.prtNo), key = KeyOf(m.prtNo);
    EXPECT_TRUE(IsGuid(guid));
    // Joining the two parts again must restore the number. A number without a blank fails here, as
    // both parts would then be the whole text.
    EXPECT_EQ(MakePrtNo(key, guid), m.prtNo);
    EXPECT_LE(m.prtNo.size(), 64u);
    // GUID and key are tested apart because two numbers can differ as a whole and still share one
    // of them.
    EXPECT_TRUE(guids.insert(guid).second) << "GUID used twice";
    EXPECT_TRUE(keys.insert(key).second) << "key used twice";
    EXPECT_TRUE(numbers.insert(m.prtNo).second);
    EXPECT_TRUE(defNames.insert(m.defName).second) << "display name used twice: " << U8(m.defName);
    EXPECT_TRUE(ids.insert(m.remarkId).second) << m.remarkId;
  }
}

// Keys were written apart from the names; a name that drifts from its key
// shows up here.
TEST(ModelNames, KeysAgreeWithBaseAndDisplayNames) {
  for (const auto& m : AllModels()) {
    SCOPED_TRACE(m.remarkId);
    const Text key = KeyOf(m.prtNo);
    // 2011 starts with its row number; 2020 is named after itself but keyed under KV448.
    if (m.remarkId != 2011 && m.remarkId != 2020) {
      const Text base = KeyForm(m.basName);
      // Fatal, because the character right after the base name is read below and has to exist.
      ASSERT_GT(key.size(), base.size());
      EXPECT_EQ(key.substr(0, base.size()), base) << U8(key);
      // Requiring a separator keeps a shorter name from matching a longer one: "Q70" is a prefix
      // of "Q70BT__01" but is followed by a B there.
      EXPECT_TRUE(key[base.size()] == u'_' || key[base.size()] == u' ') << U8(key);
    }
  }
  for (const auto& row : kPrinterRows) {
    if (row.kind != 2) continue;
    SCOPED_TRACE(row.remarkId);
    // In rows of kind 2 the key closes with the row's own display name, so a name "F83" needs the
    // ending "__F83__01". Both sides are put in upper case because the case may differ.
    EXPECT_TRUE(EndsWith(Upper(KeyOf(RowPrtNo(row))), Upper(u"__" + KeyForm(row.defName()) + u"__01")))
        << U8(RowPrtNo(row));
  }
}

TEST(ModelNames, NamedCasesOfBaseNames) {
  // 2020 keeps its own name as its base while 2019 points to KV448. This is why 2020 is exempt
  // from the key test above and singled out in BaseNamesFollowTheKind.
  EXPECT_EQ(PrtBasName_2020(), u"JX16-BT");
  EXPECT_EQ(PrtBasName_2019(), u"KV448");
  EXPECT_EQ(PrtDefName_1020(), u"KV20CM");
  EXPECT_EQ(PrtBasName_1020(), u"KV20CM");
  EXPECT_EQ(PrtBasName_2007(), u"KV20CM");
  EXPECT_EQ(PrtBasName_2004(), u"C66T");
  EXPECT_EQ(PrtBasName_1004(), u"VR-B510");
  EXPECT_EQ(PrtBasName_1017(), u"KV20CF");
  EXPECT_EQ(PrtBasName_1015(), u"E9");
  EXPECT_EQ(PrtBasName_1042(), u"oU7R");
  EXPECT_EQ(PrtDefName_2022(), u"JX537 MkII");
  EXPECT_EQ(PrtDefName_1035(), u"VR-G580(P44)");
}

TEST(ModelNames, AliasListAndMapNames) {
  // Functions are stored instead of texts, so each name is built only when the loop calls it. Each
  // entry ties a name to its base, and several names may share one, as ZLZ505 and ZLZ707 share
  // PL500.
  struct Case { Text (*name)(); Text (*basName)(); const char16_t* nameText; const char16_t* basText; };
  const Case cases[] = {
      {PrtDefName_2006, PrtBasName_2006, u"F83", u"Q70"},
      {AliasName_F83BT, AliasBasName_F83BT, u"F83BT", u"Q70BT"},
      {PrtDefName_2001, PrtBasName_2001, u"ZLZ505", u"PL500"},
      {PrtDefName_2002, PrtBasName_2002, u"ZLZ707", u"PL500"},
      {AliasName_VR7, AliasBasName_VR7, u"VR7", u"F57"},
      {AliasName_VR6, AliasBasName_VR6, u"VR6", u"F47"},
      {PrtDefName_2003, PrtBasName_2003, u"RJ290", u"MW66"},
      {AliasName_RJ93, AliasBasName_RJ93, u"RJ93", u"Q90"},
      {AliasName_ZLV779, AliasBasName_ZLV779, u"ZLV779", u"PL700"},
      {AliasName_KV13, AliasBasName_KV13, u"KV13", u"LLSKK-A(COM)"},
      {AliasName_eGLIDE_2, AliasBasName_eGLIDE_2, u"eGLIDE 2", u"VR-J480"},
      {AliasName_U290, AliasBasName_U290, u"U290", u"oG7T"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.name(), c.nameText) << U8(c.nameText);
    EXPECT_EQ(c.basName(), c.basText) << U8(c.nameText);
  }

  struct Named { Text (*get)(); const char16_t* text; };
  const Named names[] = {
      {ListModelName_VR_U750, u"VR-U750"}, {ListModelName_oG7R, u"oG7R"}, {ListModelName_oG7T, u"oG7T"},
      {ListModelName_oK7R, u"oK7R"},       {ListModelName_oK7T, u"oK7T"}, {ListModelName_oU7V, u"oU7V"},
      {ListModelName_oU7F, u"oU7F"},       {ListModelName_oU7T, u"oU7T"}, {ListModelName_oY7F, u"oY7F"},
      {ListModelName_oY7R, u"oY7R"},       {MapModelName_NTB9, u"NTB9"},
  };
  for (const auto& n : names) EXPECT_EQ(n.get(), n.text) << U8(n.text);
}

TEST(PrinterRows, InsertionOrder) {
  const int32_t expected[55] = {1020, 2007, 1016, 1006, 2004, 2005, 1007, 1008, 2014, 1009, 1010,
                                1011, 1012, 2006, 1013, 1014, 1015, 1035, 1017, 2008, 1003, 2009,
                                1019, 1001, 2011, 1021, 1031, 1022, 2012, 2019, 2020, 1023, 2013,
                                1024, 1025, 1026, 1032, 1033, 2018, 2021, 1034, 1038, 1039, 1040,
                                2022, 1041, 1029, 2016, 2017, 1030, 2015, 1036, 1037, 1042, 2023};
  // The position is part of the data: other tests here read kPrinterRows[3] and [4] as rows 1006
  // and 2004. A row inserted in front of them shifts those as well.
  for (size_t i = 0; i < 55; ++i) EXPECT_EQ(kPrinterRows[i].remarkId, expected[i]) << "position " << i + 1;
  EXPECT_EQ(kPrinterRows[0].defName(), u"KV20CM");
  EXPECT_EQ(kPrinterRows[54].defName(), u"U216");
}

TEST(PrinterRows, CountsByKindTypeAndText) {
  std::map<int32_t, int> kinds, types;
  int emptyTitles = 0, emptyRemarks = 0;
  for (const auto& row : kPrinterRows) {
    ++kinds[row.kind];
    ++types[row.type];
    // The comparison counts as 0 or 1, so the sum is the number of rows with an empty text. 48 of
    // 55 leaves seven rows with a title.
    emptyTitles += Text(row.title).empty();
    emptyRemarks += Text(row.remark).empty();
  }
  // Both tallies add up to the 55 rows: 10 + 29 + 16 and 30 + 13 + 9 + 3. A row that changes its
  // kind or type shifts two of the counts.
  EXPECT_EQ(kinds, (std::map<int32_t, int>{{0, 10}, {1, 29}, {2, 16}}));
  EXPECT_EQ(types, (std::map<int32_t, int>{{0, 30}, {1, 13}, {2, 9}, {3, 3}}));
  EXPECT_EQ(emptyTitles, 48);
  EXPECT_EQ(emptyRemarks, 9);
}

TEST(PrinterRows, OwnNumbersOnlyWhereThereIsNoConstant) {
  for (const auto& row : kPrinterRows) {
    SCOPED_TRACE(row.remarkId);
    const bool own = row.remarkId == 1006 || row.remarkId == 2004;
    // Together with the next check this makes the two sources exclude each other, which RowPrtNo
    // relies on when it picks one.
    EXPECT_EQ(row.prtNo == nullptr, own);
    EXPECT_EQ(row.ownPrtNo != nullptr, own);
    // The other tests call these functions and build a Text from these pointers without checking
    // them again.
    ASSERT_TRUE(row.defName && row.basName && row.remark && row.title && row.addTime);
  }
  EXPECT_EQ(KeyOf(RowPrtNo(kPrinterRows[3])), u"MW65 20200727_134101_0001");
  EXPECT_EQ(KeyOf(RowPrtNo(kPrinterRows[4])), u"C66T__DV_C66T__01");
}

TEST(PrinterRows, BaseNamesFollowTheKind) {
  std::set<Text> displayNames;
  // The names are gathered in a pass of their own, so that a base is found wherever its row stands
  // in relation to the derivative.
  for (const auto& row : kPrinterRows) displayNames.insert(row.defName());
  for (const auto& row : kPrinterRows) {
    SCOPED_TRACE(row.remarkId);
    // Rows numbered from 2000 on are derivatives in name; only 2020 keeps its own name.
    EXPECT_EQ(row.defName() == row.basName(), row.remarkId < 2000 || row.remarkId == 2020);
    // A derivative's base is another catalogue model, except for two OEM bases.
    if (row.kind == 2 && row.remarkId != 2004 && row.remarkId != 2005) {
      // Rows 2004 and 2005 are exempt above; a new derivative of a model outside the catalogue has
      // to be exempted there too.
      EXPECT_TRUE(displayNames.count(row.basName())) << U8(row.basName());
    }
  }
}

// The remark of most rows is the key with "____x" in place of its "__01".
TEST(PrinterRows, RemarksAgreeWithKeys) {
  // These three remarks also end in "____x" but do not follow from the key, such as
  // "Mirask____x,E9____x" for 1015.
  const std::set<int32_t> namingOtherModels = {1015, 1036, 1037};
  int checked = 0;
  for (const auto& row : kPrinterRows) {
    const Text remark = row.remark;
    if (!EndsWith(remark, u"____x") || namingOtherModels.count(row.remarkId)) continue;
    SCOPED_TRACE(row.remarkId);
    Text key = KeyOf(RowPrtNo(row));
    // The stamp has to go first, since "__01" stands before it. "S86Q__01 20200623_171901_0001"
    // has its blank at 29 - 21 = 8, is cut to "S86Q__01" and then to "S86Q", which calls for the
    // remark "S86Q____x".
    if (key.size() > 21 && key[key.size() - 21] == u' ') key.resize(key.size() - 21);  // " yyyymmdd_hhnnss_nnnn"
    const Text rowPrefix = platform::IntToText(row.remarkId) + u"_";
    // Takes off a leading row number, such as the "2011_" of row 2011; a key without one stays as
    // it is.
    if (key.compare(0, rowPrefix.size(), rowPrefix) == 0) key.erase(0, rowPrefix.size());
    if (EndsWith(key, u"__01")) key.resize(key.size() - 4);
    EXPECT_EQ(remark, key + u"____x") << U8(remark);
    ++checked;
  }
  // The count keeps the loop from passing by skipping rows. Of 55 rows, nine have no remark, three
  // are exempt, and 1006, 2004 and 2005 have free text, which leaves 40.
  EXPECT_EQ(checked, 40);
}

TEST(PrinterRows, LanguagesAndTools) {
  // Each group is keyed by its exact combination of flags, so a row belongs in one group only. If
  // a number stood in two, the loop below would take the later one.
  const std::map<uint8_t, std::set<int32_t>> rowsByTools = {
      {kToolLabel | kToolPos, {2014, 1001, 1023, 1032, 1038, 1039}},
      {kToolMobile | kToolPos, {1035, 1021, 1026}},
      {kToolPos, {1031, 1022, 2012, 2019, 2020, 1024, 1025, 1040, 2022, 1041}},
      {kToolLabel, {2011, 2013}},
      {kToolMobile, {1033, 2018, 2021, 1034}},
      {kToolBrelin, {1029, 2016, 2017, 1030, 2015, 1036, 1037, 1042, 2023}},
  };
  int withTools = 0;
  for (const auto& row : kPrinterRows) {
    SCOPED_TRACE(row.remarkId);
    // Rows in no group must have no tools at all; that is 21 of the 55.
    uint8_t expected = 0;
    for (const auto& [tools, ids] : rowsByTools) {
      if (ids.count(row.remarkId)) expected = tools;
    }
    EXPECT_EQ(row.tools, expected);
    withTools += row.tools != 0;
    const PrtLangs langs = row.remarkId == 1019 ? PrtLangs::Cpcl : row.remarkId == 1021 ? PrtLangs::EscCpcl : PrtLangs::None;
    EXPECT_EQ(row.langs, langs);
  }
  // The sum of the groups above: 6 + 3 + 10 + 2 + 4 + 9.
  EXPECT_EQ(withTools, 34);
}

TEST(PrinterRows, DateNumbersAndLiterals) {
  // Only these rows carry date numbers of a day before their literal.
  const std::set<int32_t> earlier = {1006, 2004, 2005, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 2006, 1003};
  for (const auto& row : kPrinterRows) {
    SCOPED_TRACE(row.remarkId);
    const Text t = row.addTime;
    // Fatal, because Number throws on text that is not numeric and the fixed offsets below need
    // this shape.
    ASSERT_TRUE(IsDateTimeLiteral(t)) << U8(t);
    const int y = Number(t, 0, 4), m = Number(t, 5, 2), d = Number(t, 8, 2);
    // Both dates are packed as yyyymmdd, so comparing the numbers compares the days. Row 1006
    // gives 20200727 against 20200806 and is earlier. The time of day plays no part.
    const long literalDay = y * 10000L + m * 100 + d, numbersDay = row.addY * 10000L + row.addM * 100 + row.addD;
    if (earlier.count(row.remarkId)) {
      EXPECT_LT(numbersDay, literalDay);
    } else {
      EXPECT_EQ(numbersDay, literalDay);
    }
  }
  EXPECT_EQ(kPrinterRows[3].addY * 10000 + kPrinterRows[3].addM * 100 + kPrinterRows[3].addD, 20200727);
  EXPECT_EQ(Text(kPrinterRows[3].addTime), u"2020-08-06 19:05:01.001");
}

TEST(PrinterRows, ExactTexts) {
  std::map<int32_t, const PrinterRowData*> byId;
  // The pointers refer to the table itself and not to copies, so they stay valid for the whole
  // test.
  for (const auto& row : kPrinterRows) byId[row.remarkId] = &row;
  struct Case { int32_t id; const char16_t* remark; const char16_t* title; };
  const Case cases[] = {
      {1016, u"RDQ20GW____x", u"RDQ20GW台式POS打印机-USB-黑色-英文-欧规线 中性"},
      {1006, u"[Label053=MW]:MW65 Map:NTB9", u"标签打印机 USB-电脑白+紫色半透明视窗3-英文 中性"},
      {2004, u"(Label_DANVOLT) (PrtOemCoName) (厂商信息（英文）:DANVOLT)", u""},
      {2005, u"(Label_Quenda) (PrtOemCoName) (厂商信息（英文）:Quenda)", u"标签打印机"},
      {1015, u"Mirask____x,E9____x", u""},
      {1017, u"KV20CF____x", u"POS打印机"},
      {2008, u"KV20CF__KV25F____x", u"POS打印机"},
      {1003, u"VR_B510T____x", u"（充电）便携整机 VR-B510T-蓝牙+USB-黑色-中文-Quorin"},
      {2009, u"VR_B510T__CNE8T____x", u"（充电）便携整机 VR-B510T-蓝牙+USB"},
      {1036, u"oU7C_AlikeFtn_oU7T____x", u""},
      {1037, u"oU7S_Alike_oU7R____x", u""},
      {2022, u"KV446__JX537_MKII____x", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Text(byId.at(c.id)->remark), c.remark) << U8(byId.at(c.id)->remark);
    EXPECT_EQ(Text(byId.at(c.id)->title), c.title) << U8(byId.at(c.id)->title);
  }
  // Two pairs of rows share a time stamp.
  EXPECT_EQ(Text(byId.at(2005)->addTime), Text(byId.at(1014)->addTime));
  EXPECT_EQ(Text(byId.at(1036)->addTime), Text(byId.at(1037)->addTime));
}

TEST(PermissionRows, NumbersAscendAndTextsAreWellFormed) {
  std::set<Text> titles;
  for (size_t i = 0; i < 60; ++i) {
    const auto& row = kPermissionRows[i];
    const Text no = row.pmsNo, title = row.title;
    SCOPED_TRACE(U8(no));
    ASSERT_TRUE(IsDigits(no, 10));
    // With ten digits on both sides, text order is the same as numeric order. The strict
    // comparison also rules out repeated numbers.
    if (i > 0) { EXPECT_LT(Text(kPermissionRows[i - 1].pmsNo), no); }
    EXPECT_TRUE(IsDateTimeLiteral(row.addTime)) << U8(row.addTime);
    EXPECT_TRUE(titles.insert(title).second);
    // A title that starts with a number starts with its own.
    if (IsDigits(title.substr(0, 10), 10)) { EXPECT_EQ(title.substr(0, 10), no); }
    const Text category = no.substr(0, 2);
    // The first two digits decide which word the title must contain: 01 and 03 have their own, and
    // any other category falls back to the last.
    const Text mark = category == u"01" ? u"设置" : category == u"03" ? u"等" : u"其他";
    EXPECT_NE(title.find(mark), Text::npos) << U8(title);
    // The comparison holds in both directions: 9902010001 must have this second text and the other
    // rows must leave it null.
    EXPECT_EQ(row.numberFailureText != nullptr, no == u"9902010001");
  }
  EXPECT_EQ(Text(kPermissionRows[0].pmsNo), u"0102030001");
  EXPECT_EQ(Text(kPermissionRows[59].pmsNo), u"9999030101");
}

TEST(PermissionRows, FailureTexts) {
  // The numbers whose failure text ends with the bracket. The texts of all other rows must end in
  // ",Msg:", so a new row without that ending has to be listed here.
  const std::set<Text> standAlone = {u"0121000001", u"0122000001", u"0123000001", u"0123000051",
                                     u"0123000052", u"0123000053", u"0124000001", u"0125000001",
                                     u"0128000051", u"0302000001", u"0303000001", u"0304000001"};
  std::map<Text, std::vector<Text>> rowsByText;
  for (const auto& row : kPermissionRows) {
    const Text text = row.failureText;
    SCOPED_TRACE(U8(row.pmsNo));
    const bool withMsg = EndsWith(text, u",Msg:");
    EXPECT_EQ(!withMsg, standAlone.count(row.pmsNo) == 1) << U8(text);
    // "(ERRNO:yyyymmdd_hhnnss)"
    const Text id = text.substr(0, withMsg ? text.size() - 5 : text.size());
    // 7 characters of "(ERRNO:", 8 of date, an underscore, 6 of time and the bracket make 23.
    // Fatal, because positions 15 and 22 are read directly below.
    ASSERT_EQ(id.size(), 23u) << U8(text);
    EXPECT_EQ(id.substr(0, 7), u"(ERRNO:");
    EXPECT_TRUE(IsDigits(id.substr(7, 8), 8) && id[15] == u'_' && IsDigits(id.substr(16, 6), 6) && id[22] == u')')
        << U8(text);
    rowsByText[text].push_back(row.pmsNo);
  }
  // Just two texts may be shared, each by exactly the rows named here. The lists are in ascending
  // order because the rows are read in that order; any further sharing fails in the last branch.
  for (const auto& [text, rows] : rowsByText) {
    if (text == u"(ERRNO:20200825_105901),Msg:") {
      EXPECT_EQ(rows, (std::vector<Text>{u"0135000051", u"0135000052", u"9999020101"}));
    } else if (text == u"(ERRNO:20200806_174201)") {
      EXPECT_EQ(rows, (std::vector<Text>{u"0302000001", u"0303000001"}));
    } else {
      EXPECT_EQ(rows.size(), 1u) << U8(text);
    }
  }
}

TEST(PermissionRows, ExactRows) {
  std::map<Text, const PermissionRowData*> byNo;
  for (const auto& row : kPermissionRows) byNo[row.pmsNo] = &row;
  // A repeated number would overwrite its predecessor in the map, so the size also shows that the
  // numbers are distinct.
  ASSERT_EQ(byNo.size(), 60u);
  struct Case { const char16_t* no; const char16_t* title; const char16_t* time; const char16_t* failure; };
  // The time in the failure text is not derived from the row's time: 0121000001 has 17:01:01 in
  // one and 165601 in the other. Both have to be written down separately.
  const Case cases[] = {
      {u"0102030001", u"0102030001 设置 - 蓝牙 - 简单配对 - 01(是否支持 类型)", u"2020-08-28 11:33:01.001",
       u"(ERRNO:20200828_113301),Msg:"},
      {u"0121000001", u"设置 - 纸张类型 - 01(读取或设置类型,比如 可以读取 可以设置 或 ...)", u"2020-08-10 17:01:01.001",
       u"(ERRNO:20200810_165601)"},
      {u"0121000005", u"设置 - 纸张类型 - 05(指令 类型 - 设置指令类型)", u"2020-09-11 14:17:00.000",
       u"(ERRNO:20200911_141701),Msg:"},
      {u"0122000003", u"设置 - 打印浓度 - 03(指令 类型)", u"2020-09-11 11:37:00.000", u"(ERRNO:20200911_113701),Msg:"},
      {u"0136000001", u"0136000001设置 - 起始页打印位置 - (是否支持 类型)", u"2020-09-24 16:01:00.000",
       u"(ERRNO:20200924_160101),Msg:"},
      {u"0139000001", u"0139000001设置 - AD阈值 - (是否支持 类型)", u"2020-10-09 15:30:00.000",
       u"(ERRNO:20201009_153000),Msg:"},
      {u"0302000001", u"0302000001 ...等 - 前侦测学习 - 请确保打印机处于无纸状态，再进行前侦测学习操作！{0}继续吗？",
       u"2020-08-06 18:45:27.001", u"(ERRNO:20200806_174201)"},
      {u"0306000001", u"01 ...等 - 模块测试 - (是否支持 类型)", u"2020-09-29 16:48:01.000", u"(ERRNO:20200929_164801),Msg:"},
      {u"9999020101", u"9999020101 其他 - 其他 - 某些总的开关(不是细化的开关) - 切刀 - 是否带切刀 ",
       u"2020-08-25 10:59:01.001", u"(ERRNO:20200825_105901),Msg:"},
      {u"9999030101", u"9999030101 其他 - 其他 - 某些总的开关(不是细化的开关)(指令) - 参数设置指令方式 - 参数设置指令方式 ",
       u"2020-09-15 10:40:00.000", u"(ERRNO:20200915_104001),Msg:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.no));
    ASSERT_TRUE(byNo.count(c.no));
    const auto& row = *byNo.at(c.no);
    EXPECT_EQ(Text(row.title), c.title) << U8(row.title);
    EXPECT_EQ(Text(row.addTime), c.time);
    EXPECT_EQ(Text(row.failureText), c.failure);
  }
  EXPECT_EQ(Text(byNo.at(u"9902010001")->numberFailureText), u"(ERRNO:20200813_094701),Msg:");

  // Trailing blanks are part of the titles; only these two have one.
  for (const auto& row : kPermissionRows) {
    const Text title = row.title;
    const bool blank = Text(row.pmsNo) == u"9999020101" || Text(row.pmsNo) == u"9999030101";
    EXPECT_EQ(EndsWith(title, u" "), blank) << U8(row.pmsNo);
    // The placeholder {0} occurs in this one title only, so code that shows titles has to expect
    // it there.
    EXPECT_EQ(title.find(u"{0}") != Text::npos, Text(row.pmsNo) == u"0302000001") << U8(row.pmsNo);
  }
}

TEST(BuiltInLists, SettingModules) {
  std::set<Text> ids;
  for (int i = 0; i < 10; ++i) {
    const auto& m = kSwModules[i];
    SCOPED_TRACE(i + 1);
    // The index in the data counts from 1, one more than the position in the array.
    EXPECT_EQ(m.index, i + 1);
    EXPECT_TRUE(IsGuid(m.id));
    EXPECT_TRUE(ids.insert(m.id).second);
    // Entry 0 is called as a function below, so it must not be null.
    ASSERT_NE(m.printers[0], nullptr);
    // In the first eight modules the remark repeats the name. The ninth differs in its remark and
    // the tenth in its control name too, hence the two bounds.
    if (i < 8) { EXPECT_EQ(Text(m.remark), Text(m.name)); }
    if (i < 9) {
      EXPECT_EQ(Text(m.controlName), Text(m.name));
      EXPECT_EQ(m.printers[0](), PrtNo_1001());
      // A null entry marks the unused second place of a module with one printer.
      EXPECT_EQ(m.printers[1], nullptr);
    }
  }
  EXPECT_EQ(Text(kSwModules[0].id), u"5B5815C0587349A5AD0ED545C4FDE904");
  EXPECT_EQ(Text(kSwModules[0].name), u"波特率");
  EXPECT_EQ(Text(kSwModules[6].name), u"重打功能开关");
  EXPECT_EQ(Text(kSwModules[8].id), u"A8FA88D46CBC42728CFF2DE612EC9F26");
  EXPECT_EQ(Text(kSwModules[8].name), u"黑标光电对");
  EXPECT_EQ(Text(kSwModules[8].remark), u"(0:透射,1:反射)");

  const auto& last = kSwModules[9];
  EXPECT_EQ(Text(last.id), u"9BC75CC060CD471CA6E86B568FD771B5");
  EXPECT_EQ(Text(last.name), u"关机时间");
  EXPECT_EQ(Text(last.remark), u"(...)");
  EXPECT_EQ(Text(last.controlName), u"...cmbPowerDown...");
  // The last module is the one with two printers, and their order matters: 1003 comes before 1002.
  ASSERT_NE(last.printers[1], nullptr);
  EXPECT_EQ(last.printers[0](), PrtNo_1003());
  EXPECT_EQ(last.printers[1](), PrtNo_1002());
}

TEST(BuiltInLists, Printers) {
  const int32_t order[8] = {1001, 1003, 1004, 1005, 2003, 1002, 2001, 2002};
  for (int i = 0; i < 8; ++i) {
    const auto& p = kBuiltInPrts[i];
    SCOPED_TRACE(order[i]);
    EXPECT_EQ(p.remarkId, order[i]);
    EXPECT_EQ(p.type, p.remarkId == 1004 ? 3 : 2);
    // 2001 and 2002 have a text of their own instead of a number function, so PrtPrtNo takes its
    // second branch for them.
    const bool own = p.remarkId == 2001 || p.remarkId == 2002;
    EXPECT_EQ(p.prtNo == nullptr, own);
    EXPECT_EQ(p.ownPrtNo != nullptr, own);
  }
  EXPECT_EQ(KeyOf(PrtPrtNo(kBuiltInPrts[6])), u"PL500__ZLZ505__01");
  EXPECT_EQ(KeyOf(PrtPrtNo(kBuiltInPrts[7])), u"PL500__ZLZ707__01");
  // Compares the function pointers and not the texts: the table has to refer to the shared number
  // functions, so an equal text from another function would not pass.
  EXPECT_EQ(kBuiltInPrts[0].prtNo, PrtNo_1001);
  EXPECT_EQ(kBuiltInPrts[1].prtNo, PrtNo_1003);

  const char16_t* titles[8] = {
      u"", u"...", u"...", u"...", u"...",
      u"(Halvor协议)(产品名称 [3英寸 便携式 热敏 标签打印机])(新创 机型)", u"",
      u"产品名称:标签打印机 ZLZ707-USB+串口+以太网-黑色+紫色半透明视窗-带碳带-中文 Quorin"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Text(kBuiltInPrts[i].title), titles[i]) << order[i];

  // i is the position in kBuiltInPrts. Positions 0 and 1 are left out here, as 1001 and 1003 also
  // belong to the catalogue rows.
  struct Names { int i; const char16_t* def; const char16_t* bas; const char16_t* key; };
  const Names names[] = {
      {2, u"VR-B510", u"VR-B510", u"VR_B510 20200707_095101_0001"},
      {3, u"MW66", u"MW66", u"MW66 20200707_165401_0001"},
      {4, u"RJ290", u"MW66", u"MW66__RJ290__01"},
      {5, u"VR-U930", u"VR-U930", u"VR_U930 20200628_172201_0001"},
      {6, u"ZLZ505", u"PL500", u"PL500__ZLZ505__01"},
      {7, u"ZLZ707", u"PL500", u"PL500__ZLZ707__01"},
  };
  for (const auto& n : names) {
    const auto& p = kBuiltInPrts[n.i];
    EXPECT_EQ(p.defName(), n.def);
    EXPECT_EQ(p.basName(), n.bas);
    // Keys come in two endings: a time stamp with a counter for 1002, 1004 and 1005, and the
    // derivative's name with "__01" for 2001, 2002 and 2003.
    EXPECT_EQ(KeyOf(PrtPrtNo(p)), n.key);
  }
}

}  // namespace

// The diagnostic window's form without a display: its layout and captions,
// and the printer grid that FormCreate and a click of Find fill from the
// catalogue.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UnitText.h"
#include "BuiltCatalogue.h"
#include "catalogue/data/PrinterRows.h"
#include "platform/Form.h"
#include "runtime/FrmUltPrinter.h"

using platform::TControl;

namespace {

// Creates the diagnostic form without showing it and compares its controls and grid cells with
// expected values. The form reads the catalogue as it is created and again on each click of Find,
// so a test must prepare the catalogue before it creates the form. Without a database, or without
// a match, the grid shrinks to its header row, which one shared helper checks. With the built
// catalogue, the expected rows come from a separate query on the same database and from the
// built-in printer rows.
const Text kHeaders[18] = {u"IDX",          u"PrtDefName",     u"PrtBasName",     u"PrtKind",
                           u"PrtRemarkS01", u"PrtType",        u"ProtCount",      u"PrtProt01",
                           u"PrtProt02",    u"PrtProtTitle01", u"PrtProtTitle02", u"PrtToolCount",
                           u"PrtTool01",    u"PrtTool02",      u"PrtTool03",      u"PrtTool04",
                           u"PrtTool05",    u"PrtTool06"};
// Column widths in the same order as the headers; both arrays must change together when a column
// is added.
const int32_t kWidths[18] = {32, 64, 64, 44, 192, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64};

// The grid is already filled when this returns, as the tests read it without any further call.
std::unique_ptr<TfrmUltPrinter> NewForm() { return platform::CreateForm<TfrmUltPrinter>(); }

std::vector<Text> GridRow(const TfrmUltPrinter& form, int32_t row) {
  std::vector<Text> cells;
  // Goes by the grid's own column count, so a missing or extra column makes the comparison with 18
  // expected cells fail.
  for (int32_t c = 0; c < form.sgridA.ColCount(); ++c) cells.push_back(form.sgridA.Cell(c, row));
  return cells;
}

// The grid of a form that shows its header row and nothing else.
void ExpectHeaderRowOnly(const TfrmUltPrinter& form) {
  EXPECT_EQ(form.sgridA.RowCount(), 1);
  EXPECT_EQ(form.sgridA.ColCount(), 18);
  EXPECT_EQ(form.sgridA.FixedRows(), 0) << "a single row cannot be fixed";
  EXPECT_EQ(form.sgridA.FixedCols(), 1);
  EXPECT_EQ(GridRow(form, 0), std::vector<Text>(std::begin(kHeaders), std::end(kHeaders)));
  // The count leaves out the header, so a grid of one row reports 0.
  EXPECT_EQ(form.txtTip_RecordCount.Text, u"RCount:0");
}


// A printer of values the built-in rows never have: a derivative with the
// command languages TSPL and EPL and a type outside the type list.
TObjPrt UnusualPrinter() {
  TObjPrt p;
  p.PrtNo = u"T__01 00000000000000000000000000000001";
  p.PrtDefName = u"T-Derived";
  p.PrtBasName = u"KV20CM";
  p.PrtRemarkId = 9001;
  p.PrtRemarkS01 = u"备注";
  p.PrtKind = 2;
  // Lies outside the known types 0 to 3, to show what the grid prints for a number without a name.
  p.PrtType = 7;
  p.PrtProtCount = 2;
  p.PrtProt01 = 1;
  p.PrtProt02 = 5;
  // The grid has columns for the first two languages only, so this value must not appear in the
  // row.
  p.PrtProt03 = 99;
  p.PrtToolCount = 6;
  p.PrtTool01 = u"Brelin";
  p.PrtTool02 = u"Label";
  p.PrtTool03 = u"Mobile____x";
  p.PrtTool04 = u"Pos";
  p.PrtTool05 = u"t5";
  p.PrtTool06 = u"t6";
  p.SysAddDTime = platform::StrToDateTime(u"2021-01-02 03:04:05.006");
  // These three repeat values from above as text: the remark's number and the two halves of PrtNo
  // on either side of the space.
  p.Xx_S_0064_01 = u"9001";
  p.Xx_S_0064_02 = u"T__01";
  p.Xx_S_0064_03 = u"00000000000000000000000000000001";
  return p;
}

}  // namespace

TEST(FrmUltPrinter, LayoutAndCaptionsAsTheWindowIsCreated) {
  const auto form = NewForm();
  EXPECT_EQ(form->Caption, u"Printer");
  EXPECT_EQ(form->ClientWidth, 554);
  EXPECT_EQ(form->ClientHeight, 290);
  EXPECT_EQ(form->Position, platform::TPosition::poDesktopCenter);
  EXPECT_EQ(form->Font.Name, u"Tahoma");
  EXPECT_EQ(form->Font.Size, 8);

  struct Placement {
    const TControl* control;
    const char16_t* name;
    // Positions are relative to the parent. The grid and the two panels stack to the form's full
    // height: 198 + 41 + 51 = 290.
    int32_t left, top, width, height;
  };
  // Panels within the form; the other controls within their panel.
  const Placement placements[] = {
      {&form->sgridA, u"sgridA", 0, 0, 554, 198},
      {&form->pnlNavigator, u"pnlNavigator", 0, 198, 554, 41},
      {&form->txtTip_RecordCount, u"txtTip_RecordCount", 5, 6, 104, 21},
      {&form->pnlA, u"pnlA", 0, 239, 554, 51},
      {&form->txtTip_PrtDefName, u"txtTip_PrtDefName", 5, 6, 104, 21},
      {&form->edtPrtDefName, u"edtPrtDefName", 110, 6, 121, 21},
      {&form->btnFind, u"btnFind", 338, 3, 75, 25},
  };
  for (const Placement& p : placements) {
    // Names the control in each failure message, since all of them share the same checks.
    SCOPED_TRACE(U8(p.name));
    EXPECT_EQ(p.control->Name, p.name);
    EXPECT_EQ(p.control->Left, p.left);
    EXPECT_EQ(p.control->Top, p.top);
    EXPECT_EQ(p.control->Width, p.width);
    EXPECT_EQ(p.control->Height, p.height);
  }
  // The parent lists matter as much as the numbers: the same Left and Top under another parent
  // would be another place on the window.
  EXPECT_EQ(form->pnlNavigator.Controls, std::vector<TControl*>{&form->txtTip_RecordCount});
  EXPECT_EQ(form->pnlA.Controls,
            (std::vector<TControl*>{&form->txtTip_PrtDefName, &form->edtPrtDefName, &form->btnFind}));
  EXPECT_FALSE(form->pnlNavigator.Bevel);
  EXPECT_FALSE(form->pnlA.Bevel);
  for (const platform::TEdit* tip : {&form->txtTip_RecordCount, &form->txtTip_PrtDefName}) {
    EXPECT_TRUE(tip->Italic);
    EXPECT_EQ(tip->Color, platform::clActiveCaption);
  }
  EXPECT_FALSE(form->edtPrtDefName.Italic);
  EXPECT_EQ(form->txtTip_PrtDefName.Text, u"PrtDefName:");
  EXPECT_EQ(form->edtPrtDefName.Text, u"");
  EXPECT_EQ(form->btnFind.Caption, u"Find");
}

TEST(FrmUltPrinter, BeforeReadinessTheGridHasItsHeaderRowOnly) {
  // The catalogue is global, so one left over from an earlier test in this process would fill the
  // grid; stop here in that case.
  ASSERT_EQ(G_UltDbScript.Get(), nullptr);
  const auto form = NewForm();
  ExpectHeaderRowOnly(*form);
  for (int32_t c = 0; c < 18; ++c) EXPECT_EQ(form->sgridA.ColWidth(c), kWidths[c]) << c;
  // Compares the whole option set, so an additional option fails as well as a missing one.
  EXPECT_EQ(form->sgridA.Options, platform::goFixedVertLine | platform::goFixedHorzLine | platform::goVertLine |
                                      platform::goHorzLine | platform::goRangeSelect | platform::goColSizing);
  // Find must cope with a missing database too and leave the header row in place.
  form->btnFind.Click();
  ExpectHeaderRowOnly(*form);
}

TEST_F(BuiltCatalogue, DiagnosticWindowListsEveryPrinterInInsertionOrder) {
  const std::map<int64_t, Text> kinds = {{0, u"Unknown"}, {1, u"Bas"}, {2, u"Derivative"}};
  const std::map<int64_t, Text> types = {{0, u"Unknown"}, {1, u"Pos"}, {2, u"Label"}, {3, u"Mobile"}};
  // Lookups use at(), which throws for an unlisted number, so a new code in the catalogue fails
  // the test instead of being compared with an empty name.
  const std::map<int64_t, Text> langs = {{99, u"Unknown"}, {0, u"Esc"}, {1, u"TSPL"}, {2, u"STAR"},
                                         {3, u"CPCL"},     {4, u"ZPL"}, {5, u"EPL"}};
  auto number = [](int64_t n) { return platform::IntToText(n); };
  // Row ids grow as rows are inserted, which gives this query the order the grid is expected to
  // show.
  auto rows = Db().GetTable(u"SELECT * FROM Prt_Printer ORDER BY rowid");

  const auto form = NewForm();
  // 55 printers and the header row.
  ASSERT_EQ(form->sgridA.RowCount(), 56);
  EXPECT_EQ(form->sgridA.FixedRows(), 1);
  EXPECT_EQ(form->sgridA.FixedCols(), 1);
  EXPECT_EQ(form->txtTip_RecordCount.Text, u"RCount:55");
  EXPECT_EQ(GridRow(*form, 0), std::vector<Text>(std::begin(kHeaders), std::end(kHeaders)));
  // The query's cursor moves along with i, so grid row i + 1 is compared with the i-th record; row
  // 0 is the header.
  for (int32_t i = 0; i < 55; ++i, rows->Next()) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(rows->Eof());
    // Number and name are joined by a colon, so 0 reads "0:Esc". The same text is expected again
    // in the matching title column.
    const Text prot01 = number(rows->FieldAsInteger(u"PrtProt01")) + u":" + langs.at(rows->FieldAsInteger(u"PrtProt01"));
    const Text prot02 = number(rows->FieldAsInteger(u"PrtProt02")) + u":" + langs.at(rows->FieldAsInteger(u"PrtProt02"));
    const std::vector<Text> expected = {
        number(i + 1),
        rows->FieldAsString(u"PrtDefName"),
        rows->FieldAsString(u"PrtBasName"),
        number(rows->FieldAsInteger(u"PrtKind")) + u":" + kinds.at(rows->FieldAsInteger(u"PrtKind")),
        rows->FieldAsString(u"PrtRemarkS01"),
        number(rows->FieldAsInteger(u"PrtType")) + u":" + types.at(rows->FieldAsInteger(u"PrtType")),
        number(rows->FieldAsInteger(u"PrtProtCount")),
        prot01,
        prot02,
        prot01,
        prot02,
        number(rows->FieldAsInteger(u"PrtToolCount")),
        rows->FieldAsString(u"PrtTool01"),
        rows->FieldAsString(u"PrtTool02"),
        rows->FieldAsString(u"PrtTool03"),
        rows->FieldAsString(u"PrtTool04"),
        rows->FieldAsString(u"PrtTool05"),
        rows->FieldAsString(u"PrtTool06"),
    };
    EXPECT_EQ(GridRow(*form, i + 1), expected);
    // The query and the grid could share a wrong order, so the name is also checked against the
    // built-in rows.
    EXPECT_EQ(form->sgridA.Cell(1, i + 1), kPrinterRows[i].defName()) << "the catalogue's insertion order";
  }
}

TEST_F(BuiltCatalogue, DiagnosticWindowFindsOnlyTheTrimmedDisplayName) {
  const Text someName = kPrinterRows[20].defName();
  struct Case {
    Text find;
    int32_t count;
  };
  // Blank input, with or without spaces, lists everything. Otherwise the trimmed text must equal
  // the whole name: one extra letter finds nothing, and a quote is just part of the name sought,
  // so the OR clause does not widen the result.
  const Case cases[] = {
      {u"", 55},
      {someName, 1},
      {u"  " + someName + u" \t", 1},
      {u"   ", 55},
      {u"NoSuchPrinter", 0},
      {someName + u"x", 0},
      {someName + u"' OR '1'='1", 0},
  };
  // One form serves every case, so each click must also clear the rows of the search before it.
  const auto form = NewForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.find));
    form->edtPrtDefName.Text = c.find;
    form->btnFind.Click();
    if (c.count == 0) {
      ExpectHeaderRowOnly(*form);
      // The checks below expect at least one data row, which an empty result lacks.
      continue;
    }
    EXPECT_EQ(form->sgridA.RowCount(), 1 + c.count);
    EXPECT_EQ(form->sgridA.FixedRows(), 1);
    EXPECT_EQ(form->txtTip_RecordCount.Text, u"RCount:" + platform::IntToText(c.count));
    // The index numbers the rows found, not the place in the catalogue, so the printer at position
    // 20 shows as 1.
    EXPECT_EQ(form->sgridA.Cell(0, 1), u"1");
    if (c.count == 1) {
      EXPECT_EQ(form->sgridA.Cell(1, 1), someName);
    }
  }
}

TEST_F(BuiltCatalogue, DiagnosticWindowNamesKindsTypesAndLanguages) {
  // Inserted before the form is created, because the first count is taken from the grid filled at
  // creation.
  Catalogue().InsertPrtPrinter(UnusualPrinter());
  const auto form = NewForm();
  // The 55 built-in printers plus the one just inserted.
  EXPECT_EQ(form->txtTip_RecordCount.Text, u"RCount:56");
  form->edtPrtDefName.Text = u"T-Derived";
  form->btnFind.Click();
  ASSERT_EQ(form->sgridA.RowCount(), 2);
  // Type 7 has no name, so its cell ends after the colon, while kind 2 and languages 1 and 5 are
  // named. Both language texts appear a second time in the title columns.
  const std::vector<Text> expected = {u"1",     u"T-Derived", u"KV20CM", u"2:Derivative", u"备注",
                                      u"7:",    u"2",         u"1:TSPL", u"5:EPL",        u"1:TSPL",
                                      u"5:EPL", u"6",         u"Brelin", u"Label",        u"Mobile____x",
                                      u"Pos",   u"t5",        u"t6"};
  EXPECT_EQ(GridRow(*form, 1), expected);
  EXPECT_EQ(form->txtTip_RecordCount.Text, u"RCount:1");
}

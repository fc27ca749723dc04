// The 55 catalogue rows: one operation per row of kPrinterRows, each a call
// of AddPrtRow, which derives every further field of the record.
#include "catalogue/UltDbScript.h"
#include "catalogue/data/PrinterRows.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "runtime/CommonFunctions.h"

namespace {

// The row is found by its number, so an operation cannot drift from the row
// it is named after.
const PrinterRowData& Row(int32_t remarkId) {
  // The loop variable must stay a reference: the function returns it, and a copy would be gone by
  // then. The first row with the number wins.
  for (const PrinterRowData& row : kPrinterRows) {
    if (row.remarkId == remarkId) return row;
  }
  // Within InsertAllPrtPrinters this exception rolls back the whole transaction, so one missing
  // number leaves the printer table without rows.
  throw platform::Exception(u"No catalogue row " + platform::IntToText(remarkId));
}

// PrtProtCount, PrtProt01, PrtProt02 and PrtProt03, by PrtLangs.
const int32_t kLangCodes[][4] = {
    /* None */    {0, 99, 99, 99},
    /* Cpcl */    {1, 3, 99, 99},
    /* EscCpcl */ {2, 0, 3, 99},
};

// The tool columns in their order.
struct ToolColumn {
  // Mask tested against the row's tools; it decides between the plain category and the marked one.
  uint8_t bit;
  const char16_t* category;
  // The record field that receives the text, held as a member pointer so that one loop can fill
  // all the tool columns.
  Text TObjPrt::*field;
};
const ToolColumn kToolColumns[] = {
    {kToolBrelin, u"Brelin", &TObjPrt::PrtTool01},
    {kToolLabel,  u"Label",  &TObjPrt::PrtTool02},
    {kToolMobile, u"Mobile", &TObjPrt::PrtTool03},
    {kToolPos,    u"POS",    &TObjPrt::PrtTool04},
};

// "%.2d"
Text AtLeastTwoDigits(size_t value) {
  // Pads but does not cut: 7 gives 07, 12 stays 12 and 123 stays 123.
  const Text digits = platform::IntToText(static_cast<int64_t>(value));
  return digits.size() < 2 ? u"0" + digits : digits;
}

}  // namespace

// Copies the row's own values into a fresh record, derives the rest and inserts it. PrtNo has to
// be set first, because the parts and lengths near the end are taken from it.
void TUltDbScript::AddPrtRow(const PrinterRowData& row) {
  TObjPrt prt;
  // A row gives its number either through a function or as its own text; the function wins when it
  // is set.
  prt.PrtNo = row.prtNo != nullptr ? row.prtNo() : Text(row.ownPrtNo);
  prt.PrtDefName = row.defName();
  prt.PrtBasName = row.basName();

  prt.PrtKind = row.kind;
  prt.PrtType = row.type;
  // langs serves directly as the index, so its enumerators must keep the order of the rows in
  // kLangCodes. The EscCpcl entry, for example, gives a count of 2, protocols 0 and 3, and 99 in
  // the unused third place.
  const int32_t* codes = kLangCodes[static_cast<size_t>(row.langs)];
  prt.PrtProtCount = codes[0];
  prt.PrtProt01 = codes[1];
  prt.PrtProt02 = codes[2];
  prt.PrtProt03 = codes[3];
  // Only the first protocol is put into words; an entry without languages passes 99 here.
  prt.Xx_S_0064_05 = PrtProtToText(prt.PrtProt01);

  for (const ToolColumn& tool : kToolColumns) {
    // A row without any tool leaves all four fields as the record was created, without even the
    // "____x" texts.
    if (row.tools == 0) break;
    const bool applies = (row.tools & tool.bit) != 0;
    // With the Brelin and POS bits set, the fields become Brelin, Label____x, Mobile____x and POS,
    // and the count grows by 2. A tool thus keeps its column whether or not it applies.
    prt.*tool.field = Text(tool.category) + (applies ? u"" : u"____x");
    prt.PrtToolCount += applies ? 1 : 0;
  }

  prt.PrtTitle = row.title;
  prt.PrtDesc = row.title;
  prt.PrtRemarkId = row.remarkId;
  prt.PrtRemarkS01 = row.remark;

  // The date parts and addTime are separate values in the row, so a changed date has to be entered
  // in both.
  prt.SysAddDateY = row.addY;
  prt.SysAddDateM = row.addM;
  prt.SysAddDateD = row.addD;
  prt.SysAddDTime = platform::StrToDateTime(row.addTime);

  // A key may hold a blank itself; the GUID never does.
  const size_t lastBlank = prt.PrtNo.rfind(u' ');
  prt.Xx_S_0064_01 = platform::IntToText(row.remarkId);
  // For a key "AB C1 1234" the last blank is at 5, so the parts are "AB C1" and "1234", and the
  // lengths below read "05 04 10"; the total counts the blank too. Without a blank, npos + 1 wraps
  // to 0 and both parts hold the whole key.
  prt.Xx_S_0064_02 = prt.PrtNo.substr(0, lastBlank);
  prt.Xx_S_0064_03 = prt.PrtNo.substr(lastBlank + 1);
  prt.Xx_S_0064_04 = AtLeastTwoDigits(prt.Xx_S_0064_02.size()) + u" " +
                     AtLeastTwoDigits(prt.Xx_S_0064_03.size()) + u" " +
                     AtLeastTwoDigits(prt.PrtNo.size());

  // A failed insert raises from here and ends the caller's transaction, so no later row is tried.
  InsertPrtPrinter(prt);
}

// The order of these definitions has no effect; rows are inserted in the order of the calls in
// InsertAllPrtPrinters. A new printer needs its row in kPrinterRows, a declaration in the class, a
// definition here and a call there.
void TUltDbScript::AddPrtRow_1020() { AddPrtRow(Row(1020)); }
void TUltDbScript::AddPrtRow_2007() { AddPrtRow(Row(2007)); }
void TUltDbScript::AddPrtRow_1016() { AddPrtRow(Row(1016)); }
void TUltDbScript::AddPrtRow_1006() { AddPrtRow(Row(1006)); }
void TUltDbScript::AddPrtRow_2004() { AddPrtRow(Row(2004)); }
void TUltDbScript::AddPrtRow_2005() { AddPrtRow(Row(2005)); }
void TUltDbScript::AddPrtRow_1007() { AddPrtRow(Row(1007)); }
void TUltDbScript::AddPrtRow_1008() { AddPrtRow(Row(1008)); }
void TUltDbScript::AddPrtRow_2014() { AddPrtRow(Row(2014)); }
void TUltDbScript::AddPrtRow_1009() { AddPrtRow(Row(1009)); }
void TUltDbScript::AddPrtRow_1010() { AddPrtRow(Row(1010)); }
void TUltDbScript::AddPrtRow_1011() { AddPrtRow(Row(1011)); }
void TUltDbScript::AddPrtRow_1012() { AddPrtRow(Row(1012)); }
void TUltDbScript::AddPrtRow_2006() { AddPrtRow(Row(2006)); }
void TUltDbScript::AddPrtRow_1013() { AddPrtRow(Row(1013)); }
void TUltDbScript::AddPrtRow_1014() { AddPrtRow(Row(1014)); }
void TUltDbScript::AddPrtRow_1015() { AddPrtRow(Row(1015)); }
void TUltDbScript::AddPrtRow_1035() { AddPrtRow(Row(1035)); }
void TUltDbScript::AddPrtRow_1017() { AddPrtRow(Row(1017)); }
void TUltDbScript::AddPrtRow_2008() { AddPrtRow(Row(2008)); }
void TUltDbScript::AddPrtRow_1003() { AddPrtRow(Row(1003)); }
void TUltDbScript::AddPrtRow_2009() { AddPrtRow(Row(2009)); }
void TUltDbScript::AddPrtRow_1019() { AddPrtRow(Row(1019)); }
void TUltDbScript::AddPrtRow_1001() { AddPrtRow(Row(1001)); }
void TUltDbScript::AddPrtRow_2011() { AddPrtRow(Row(2011)); }
void TUltDbScript::AddPrtRow_1021() { AddPrtRow(Row(1021)); }
void TUltDbScript::AddPrtRow_1031() { AddPrtRow(Row(1031)); }
void TUltDbScript::AddPrtRow_1022() { AddPrtRow(Row(1022)); }
void TUltDbScript::AddPrtRow_2012() { AddPrtRow(Row(2012)); }
void TUltDbScript::AddPrtRow_2019() { AddPrtRow(Row(2019)); }
void TUltDbScript::AddPrtRow_2020() { AddPrtRow(Row(2020)); }
void TUltDbScript::AddPrtRow_1023() { AddPrtRow(Row(1023)); }
void TUltDbScript::AddPrtRow_2013() { AddPrtRow(Row(2013)); }
void TUltDbScript::AddPrtRow_1024() { AddPrtRow(Row(1024)); }
void TUltDbScript::AddPrtRow_1025() { AddPrtRow(Row(1025)); }
void TUltDbScript::AddPrtRow_1026() { AddPrtRow(Row(1026)); }
void TUltDbScript::AddPrtRow_1032() { AddPrtRow(Row(1032)); }
void TUltDbScript::AddPrtRow_1033() { AddPrtRow(Row(1033)); }
void TUltDbScript::AddPrtRow_2018() { AddPrtRow(Row(2018)); }
void TUltDbScript::AddPrtRow_2021() { AddPrtRow(Row(2021)); }
void TUltDbScript::AddPrtRow_1034() { AddPrtRow(Row(1034)); }
void TUltDbScript::AddPrtRow_1038() { AddPrtRow(Row(1038)); }
void TUltDbScript::AddPrtRow_1039() { AddPrtRow(Row(1039)); }
void TUltDbScript::AddPrtRow_1040() { AddPrtRow(Row(1040)); }
void TUltDbScript::AddPrtRow_2022() { AddPrtRow(Row(2022)); }
void TUltDbScript::AddPrtRow_1041() { AddPrtRow(Row(1041)); }
void TUltDbScript::AddPrtRow_1029() { AddPrtRow(Row(1029)); }
void TUltDbScript::AddPrtRow_2016() { AddPrtRow(Row(2016)); }
void TUltDbScript::AddPrtRow_2017() { AddPrtRow(Row(2017)); }
void TUltDbScript::AddPrtRow_1030() { AddPrtRow(Row(1030)); }
void TUltDbScript::AddPrtRow_2015() { AddPrtRow(Row(2015)); }
void TUltDbScript::AddPrtRow_1036() { AddPrtRow(Row(1036)); }
void TUltDbScript::AddPrtRow_1037() { AddPrtRow(Row(1037)); }
void TUltDbScript::AddPrtRow_1042() { AddPrtRow(Row(1042)); }
void TUltDbScript::AddPrtRow_2023() { AddPrtRow(Row(2023)); }

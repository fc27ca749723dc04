/*
 * Defines the printer grid as a table in which each row pairs a header and width with the
 * catalogue flag it needs and a function that writes its cell. The cell functions are templates
 * over a member pointer, so one body serves many fields. PrinterGridSelection walks the same
 * table, so a column added there is also selected from the catalogue.
 */
#include "runtime/PrinterGridColumns.h"

#include "runtime/CommonFunctions.h"

namespace {

Text RowNo(const TObjPrt&, int32_t rowNo) { return platform::IntToText(rowNo); }

template <Text TObjPrt::*field>
Text Field(const TObjPrt& prt, int32_t) {
  return prt.*field;
}

template <int32_t TObjPrt::*field>
Text Number(const TObjPrt& prt, int32_t) {
  return platform::IntToText(prt.*field);
}

// The value, a colon and its name ("2:Derivative"); an unknown value keeps
// the colon and has no name.
template <int32_t TObjPrt::*field, Text (*nameOf)(int32_t)>
Text Named(const TObjPrt& prt, int32_t) {
  return platform::IntToText(prt.*field) + u":" + nameOf(prt.*field);
}

}  // namespace

// The order here is the order of the array, and its size is fixed: a new row needs a larger
// kPrinterGridColumnCount, and a missing one would leave an entry with a null cell function.
const PrinterGridColumn kPrinterGridColumns[kPrinterGridColumnCount] = {
    {u"IDX", 32, nullptr, RowNo},
    {u"PrtDefName", 64, &TObjFlgPrt::PrtDefName, Field<&TObjPrt::PrtDefName>},
    {u"PrtBasName", 64, &TObjFlgPrt::PrtBasName, Field<&TObjPrt::PrtBasName>},
    {u"PrtKind", 44, &TObjFlgPrt::PrtKind, Named<&TObjPrt::PrtKind, PrtKindToText>},
    {u"PrtRemarkS01", 192, &TObjFlgPrt::PrtRemarkS01, Field<&TObjPrt::PrtRemarkS01>},
    {u"PrtType", 64, &TObjFlgPrt::PrtType, Named<&TObjPrt::PrtType, PrtTypeToText>},
    {u"ProtCount", 64, &TObjFlgPrt::PrtProtCount, Number<&TObjPrt::PrtProtCount>},
    {u"PrtProt01", 64, &TObjFlgPrt::PrtProt01, Named<&TObjPrt::PrtProt01, PrtProtToText>},
    {u"PrtProt02", 64, &TObjFlgPrt::PrtProt02, Named<&TObjPrt::PrtProt02, PrtProtToText>},
    {u"PrtProtTitle01", 64, &TObjFlgPrt::PrtProt01, Named<&TObjPrt::PrtProt01, PrtProtToText>},
    {u"PrtProtTitle02", 64, &TObjFlgPrt::PrtProt02, Named<&TObjPrt::PrtProt02, PrtProtToText>},
    {u"PrtToolCount", 64, &TObjFlgPrt::PrtToolCount, Number<&TObjPrt::PrtToolCount>},
    {u"PrtTool01", 64, &TObjFlgPrt::PrtTool01, Field<&TObjPrt::PrtTool01>},
    {u"PrtTool02", 64, &TObjFlgPrt::PrtTool02, Field<&TObjPrt::PrtTool02>},
    {u"PrtTool03", 64, &TObjFlgPrt::PrtTool03, Field<&TObjPrt::PrtTool03>},
    {u"PrtTool04", 64, &TObjFlgPrt::PrtTool04, Field<&TObjPrt::PrtTool04>},
    {u"PrtTool05", 64, &TObjFlgPrt::PrtTool05, Field<&TObjPrt::PrtTool05>},
    {u"PrtTool06", 64, &TObjFlgPrt::PrtTool06, Field<&TObjPrt::PrtTool06>},
};

TObjFlgPrt PrinterGridSelection() {
  TObjFlgPrt cols;
  for (const PrinterGridColumn& column : kPrinterGridColumns) {
    // The row number has no flag, and a null member pointer must not be applied. Setting a flag
    // twice is harmless: the 17 other columns set 15 flags, as PrtProt01 and PrtProt02 each appear
    // twice.
    if (column.selects != nullptr) cols.*column.selects = true;
  }
  return cols;
}

#include "runtime/FrmUltPrinter.h"

#include <memory>
#include <vector>

#include "catalogue/CatalogueLock.h"
#include "catalogue/UltDbScript.h"
#include "platform/Trim.h"
#include "runtime/CmnException.h"
#include "runtime/PrinterGridColumns.h"

using platform::TAlign;

namespace {

// A control whose place the alignment gives; only its height is its own.
void Aligned(platform::TControl& control, const char16_t* name, TAlign align, int32_t height) {
  control.Name = name;
  control.Align = align;
  control.Height = height;
}

void Place(platform::TControl& control, const char16_t* name, int32_t left, int32_t top, int32_t width,
           int32_t height) {
  control.Name = name;
  control.SetBounds(left, top, width, height);
}

// A panel without bevel at the bottom of the form.
void Panel(platform::TPanel& panel, const char16_t* name, int32_t height,
           std::vector<platform::TControl*> controls) {
  Aligned(panel, name, TAlign::alBottom, height);
  panel.Bevel = false;
  panel.Controls = std::move(controls);
}

// An edit box that serves as a label.
void TipBox(platform::TEdit& edit, const char16_t* name, int32_t left, int32_t top, int32_t width,
            int32_t height) {
  Place(edit, name, left, top, width, height);
  edit.Italic = true;
  edit.Color = platform::clActiveCaption;
}

// The catalogue printers for the find text (all of them when it is empty);
// false when there is no catalogue yet or nothing came back.
bool QueryPrinters(const Text& find, std::vector<std::unique_ptr<TObjPrt>>& printers) {
  const LockedCatalogue locked;
  TUltDbScript* catalogue = locked.Get();
  if (catalogue == nullptr) return false;
  TObjPrt filter;
  filter.PrtDefName = find;
  TObjFlgPrt where;
  where.PrtDefName = !find.empty();
  const TObjFlgPrt cols = PrinterGridSelection();
  return catalogue->SelectPrtPrinters(&filter, &printers, &where, &cols);
}

}  // namespace

TfrmUltPrinter::TfrmUltPrinter() {
  ClientWidth = 554;
  ClientHeight = 290;
  Position = platform::TPosition::poDesktopCenter;
  // Bottom panels stack upwards in this order: pnlA lowest, pnlNavigator
  // above it, the grid in the rest.
  Controls = {&sgridA, &pnlA, &pnlNavigator};
  Aligned(sgridA, u"sgridA", TAlign::alClient, 0);
  Panel(pnlNavigator, u"pnlNavigator", 41, {&txtTip_RecordCount});
  TipBox(txtTip_RecordCount, u"txtTip_RecordCount", 5, 6, 104, 21);
  Panel(pnlA, u"pnlA", 51, {&txtTip_PrtDefName, &edtPrtDefName, &btnFind});
  TipBox(txtTip_PrtDefName, u"txtTip_PrtDefName", 5, 6, 104, 21);
  Place(edtPrtDefName, u"edtPrtDefName", 110, 6, 121, 21);
  Place(btnFind, u"btnFind", 338, 3, 75, 25);
  btnFind.OnClick = [this] { btnFindClick(); };
  OnCreate = [this] { FormCreate(); };
}

void TfrmUltPrinter::FormCreate() {
  Guarded(u"ERRNO:20200804_113301,Msg:", [this] {
    SetCaptions();
    FillGrid();
  });
}

void TfrmUltPrinter::btnFindClick() { FillGrid(); }

void TfrmUltPrinter::SetCaptions() {
  Caption = u"Printer";
  txtTip_PrtDefName.Text = u"PrtDefName:";
  btnFind.Caption = u"Find";
}

Text TfrmUltPrinter::GetFindPrtDefName() const { return platform::Trim(edtPrtDefName.Text); }

void TfrmUltPrinter::FillGrid() {
  sgridA.Options = platform::goFixedVertLine | platform::goFixedHorzLine | platform::goVertLine |
                   platform::goHorzLine | platform::goRangeSelect | platform::goColSizing;
  // A single row cannot be fixed: from here until rows are added the grid
  // has no fixed row.
  sgridA.SetRowCount(1);
  sgridA.SetColCount(kPrinterGridColumnCount);
  for (int32_t c = 0; c < kPrinterGridColumnCount; ++c) {
    sgridA.SetCell(c, 0, kPrinterGridColumns[c].header);
    sgridA.SetColWidth(c, kPrinterGridColumns[c].width);
  }
  txtTip_RecordCount.Text.clear();

  std::vector<std::unique_ptr<TObjPrt>> printers;
  if (QueryPrinters(GetFindPrtDefName(), printers)) {
    const auto count = static_cast<int32_t>(printers.size());
    sgridA.SetRowCount(1 + count);
    for (int32_t i = 0; i < count; ++i) {
      for (int32_t c = 0; c < kPrinterGridColumnCount; ++c) {
        sgridA.SetCell(c, i + 1, kPrinterGridColumns[c].cell(*printers[static_cast<size_t>(i)], i + 1));
      }
    }
    txtTip_RecordCount.Text = u"RCount:" + platform::IntToText(count);
  } else {
    txtTip_RecordCount.Text = u"RCount:0";
  }

  if (sgridA.RowCount() > 1) sgridA.SetFixedRows(1);
  if (sgridA.ColCount() > 1) sgridA.SetFixedCols(1);
}

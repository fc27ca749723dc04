// TfrmUltPrinter: the library's diagnostic window.  It lists the printer
// catalogue in a grid and finds a printer by its display name.
#pragma once

#include "platform/Form.h"
#include "platform/Text.h"

class TfrmUltPrinter : public platform::TForm {
 public:
  // The window's layout: a client area of 554 x 290 centred on the desktop,
  // the grid above two bottom panels, the record count in the upper panel
  // and the find controls in the lower one.  The platform runs FormCreate
  // when it creates the form (platform::CreateForm).
  TfrmUltPrinter();

  // The creation event: SetCaptions, then FillGrid.  Any failure raises
  // TObjCmnException "ERRNO:20200804_113301,Msg:" + its message.
  void FormCreate();
  // A click of btnFind: FillGrid with the find text as it stands.
  void btnFindClick();

  platform::TStringGrid sgridA;
  platform::TPanel pnlNavigator;
  platform::TEdit txtTip_RecordCount;
  platform::TPanel pnlA;
  platform::TEdit txtTip_PrtDefName;
  platform::TEdit edtPrtDefName;
  platform::TButton btnFind;

 private:
  // Window "Printer", label box "PrtDefName:", button "Find".
  void SetCaptions();
  // The text of edtPrtDefName without leading and trailing blanks; empty
  // means every printer.
  Text GetFindPrtDefName() const;
  // Rebuilds the grid: the 18 headers in row 0, then one row per catalogue
  // printer whose display name equals the find text (every printer when it
  // is empty), numbered from 1 in the catalogue's order, and
  // "RCount:" + their number in txtTip_RecordCount.  Without a catalogue
  // (before readiness) or when nothing matches: the header row alone and
  // "RCount:0".  Row 0 and column 0 are fixed when there is more than one.
  void FillGrid();
};

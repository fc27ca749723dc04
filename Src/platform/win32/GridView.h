// The view of a string grid in a native window: a list view in report mode
// whose column headers are the grid's fixed row.  The list view scrolls,
// selects and sizes the columns; the cells and the headers it leaves to the
// grid's own drawing: the fixed ones in the button face colour, every text
// from two pixels in and cut off by its column without an ellipsis, and the
// lines that the grid's options ask for.  Only the form window uses it.
#pragma once

#include "platform/FormControls.h"
#include "platform/win32/Win32.h"

#include <commctrl.h>

namespace platform::win32 {

class GridView {
 public:
  // Makes the list view a child of parent at x, y, the grid's size, in font,
  // with the dialog control id id.  Raises Exception "Cannot create the
  // window" (with the system's reason) when the system refuses it.
  GridView(const TStringGrid& grid, HWND parent, int x, int y, HFONT font, int id);
  ~GridView();
  GridView(const GridView&) = delete;
  GridView& operator=(const GridView&) = delete;

  HWND Window() const { return window_; }
  // Whether a notification from this window is the list view's own or its
  // column headers'.
  bool Sent(HWND from) const { return from == window_ || from == ListView_GetHeader(window_); }

  // Takes the grid's current rows, columns, texts, widths and options.
  void Refresh();

  // Handles a notification the list view sent its parent; true when it did,
  // with the result the parent is to return in result.
  bool Notify(const NMHDR& header, LRESULT& result) const;

 private:
  // The list view's own procedure, ahead of the system's: it sees what the
  // column headers send the list view.
  static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DrawHeader(NMCUSTOMDRAW& draw) const;
  LRESULT DrawCells(NMLVCUSTOMDRAW& draw) const;
  // Draws the cell text of (col, row) of the grid in box.
  void DrawCell(HDC dc, RECT box, int32_t col, int32_t row, bool fixed, bool selected) const;

  const TStringGrid& grid_;
  HWND window_ = nullptr;
  WNDPROC systemProc_ = nullptr;
  // Gives the rows the grid's row height: a list view's rows are as high
  // as its small images.
  HIMAGELIST rowHeight_ = nullptr;
  int headerRows_ = 0;  // 1 when the grid's row 0 is fixed and shown as the column headers
};

}  // namespace platform::win32

/*
 * Copies a string grid into a report-mode list view and paints its cells and headers from the grid
 * itself. The constructor replaces the control's window procedure and then fills it through
 * Refresh. Custom-draw requests arrive by two routes: the headers send theirs to the list view,
 * where ListProc catches them, while the list view's own go to its parent, which hands them to
 * Notify. Both routes end in DrawCell, which reads the grid at the moment of painting, so the grid
 * must outlive the view. headerRows_, set by Refresh, is the offset between list view items and
 * grid rows.
 */
#include "platform/win32/GridView.h"

#include <string>

#include "platform/win32/CommonControls.h"
#include "platform/win32/MakeWindow.h"

namespace platform::win32 {

namespace {

// The property of the list view that leads its procedure to the view.
constexpr wchar_t kViewProperty[] = L"TolvaneGridView";

// A text of the grid as the list view takes it: it only reads it.  (The
// messages are named with their W: the build does not define UNICODE, and
// the macros would send the ANSI ones.)
wchar_t* Cell(const Text& text) { return const_cast<wchar_t*>(Wide(text)); }

// LineTo leaves out the end point, so x1 and y1 are exclusive, like the right and bottom of a
// RECT.
void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

}  // namespace

GridView::GridView(const TStringGrid& grid, HWND parent, int x, int y, HFONT font, int id) : grid_(grid) {
  const CommonControls& controls = LoadCommonControls();
  // Several rows can be selected at once, as a range of the grid can; the
  // texts cannot be edited.
  window_ = MakeWindow(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, x, y, grid.Width,
                       grid.Height, parent, id);
  // The property has to be in place before the procedure is swapped: ListProc finds the view
  // through it and gives messages to DefWindowProcW without it.
  SetPropW(window_, kViewProperty, this);
  systemProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GridView::ListProc)));
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ListView_SetExtendedListViewStyle(window_, LVS_EX_FULLROWSELECT);
  // The image list holds no image and is one pixel wide; its height is what counts.
  rowHeight_ = controls.imageListCreate(1, grid.DefaultRowHeight, ILC_COLOR, 0, 1);
  if (rowHeight_ != nullptr) ListView_SetImageList(window_, rowHeight_, LVSIL_SMALL);
  Refresh();
}

GridView::~GridView() {
  // The list view itself goes with its parent window; the image list is ours.
  if (IsWindow(window_)) {
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemProc_));
    RemovePropW(window_, kViewProperty);
  }
  if (rowHeight_ != nullptr) LoadCommonControls().imageListDestroy(rowHeight_);
}

// Rebuilds everything, so the selection and any widths the user dragged are lost. Redrawing is off
// meanwhile, and the final InvalidateRect paints the result once.
void GridView::Refresh() {
  SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(window_);
  while (ListView_DeleteColumn(window_, 0)) {
  }

  // One row at most becomes the headers. With 5 rows of which 2 are fixed, 4 items remain, and
  // item 0 is grid row 1, which DrawCells still paints as fixed.
  headerRows_ = grid_.FixedRows() > 0 ? 1 : 0;
  LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  style = headerRows_ == 1 ? (style & ~LVS_NOCOLUMNHEADER) : (style | LVS_NOCOLUMNHEADER);
  SetWindowLongPtrW(window_, GWL_STYLE, style);

  for (int32_t c = 0; c < grid_.ColCount(); ++c) {
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = grid_.ColWidth(c);
    column.pszText = headerRows_ == 1 ? Cell(grid_.Cell(c, 0)) : const_cast<wchar_t*>(L"");
    column.iSubItem = c;
    SendMessageW(window_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
  }
  const int32_t items = grid_.RowCount() - headerRows_;
  // This reserves room for the items; they still have to be inserted below.
  ListView_SetItemCount(window_, items);
  for (int32_t i = 0; i < items; ++i) {
    const int32_t row = i + headerRows_;
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = Cell(grid_.Cell(0, row));
    SendMessageW(window_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    for (int32_t c = 1; c < grid_.ColCount(); ++c) {
      LVITEMW cell{};
      cell.iSubItem = c;
      cell.pszText = Cell(grid_.Cell(c, row));
      SendMessageW(window_, LVM_SETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&cell));
    }
  }
  SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(window_, nullptr, TRUE);
}

// The header's tracking codes are taken in both their W and A forms. When it returns false, result
// is left untouched.
bool GridView::Notify(const NMHDR& header, LRESULT& result) const {
  switch (header.code) {
    case HDN_BEGINTRACKW:
    case HDN_BEGINTRACKA:
    case HDN_DIVIDERDBLCLICKW:
    case HDN_DIVIDERDBLCLICKA:
      // TRUE keeps a column's width as it is.
      result = (grid_.Options & goColSizing) == 0 ? TRUE : FALSE;
      return true;
    case NM_CUSTOMDRAW:
      if (header.hwndFrom != window_) return false;
      result = DrawCells(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK GridView::ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto* view = static_cast<const GridView*>(GetPropW(window, kViewProperty));
  if (view == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NOTIFY) {
    auto& header = *reinterpret_cast<NMHDR*>(lParam);
    if (header.code == NM_CUSTOMDRAW && header.hwndFrom == ListView_GetHeader(window)) {
      return view->DrawHeader(*reinterpret_cast<NMCUSTOMDRAW*>(lParam));
    }
  }
  const WNDPROC system = view->systemProc_;
  // This is the last message a window gets. Unhooking here leaves the destructor nothing to undo
  // when the parent destroyed the list view first.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system));
    RemovePropW(window, kViewProperty);
  }
  return CallWindowProcW(system, window, message, wParam, lParam);
}

// Per-column calls come only if the first stage asks for them. The strip right of the last column
// is left to the system.
LRESULT GridView::DrawHeader(NMCUSTOMDRAW& draw) const {
  if (draw.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  const auto col = static_cast<int32_t>(draw.dwItemSpec);
  if (col >= grid_.ColCount() || headerRows_ == 0) return CDRF_DODEFAULT;
  DrawCell(draw.hdc, draw.rc, col, 0, true, false);
  return CDRF_SKIPDEFAULT;
}

// The stages descend from control to item to cell, each return value requesting the next.
LRESULT GridView::DrawCells(NMLVCUSTOMDRAW& draw) const {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const auto item = static_cast<int>(draw.nmcd.dwItemSpec);
      const int32_t row = item + headerRows_;
      const int32_t col = draw.iSubItem;
      // The grid may have shrunk since the last Refresh; this keeps the painting from reading
      // cells that are gone.
      if (row >= grid_.RowCount() || col >= grid_.ColCount()) return CDRF_DODEFAULT;
      RECT box{};
      // The message takes its input in the rectangle it fills: the column goes in top, the kind of
      // bounds in left.
      box.top = col;
      box.left = LVIR_BOUNDS;
      SendMessageW(window_, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&box));
      // The first column's bounds are the whole row's.
      if (col == 0) box.right = box.left + ListView_GetColumnWidth(window_, 0);
      const bool fixed = col < grid_.FixedCols() || row < grid_.FixedRows();
      // Asked of the control, because the selected flag in the drawing data is unreliable with
      // LVS_SHOWSELALWAYS.
      const bool selected = ListView_GetItemState(window_, item, LVIS_SELECTED) != 0;
      DrawCell(draw.nmcd.hdc, box, col, row, fixed, selected && !fixed);
      return CDRF_SKIPDEFAULT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

void GridView::DrawCell(HDC dc, RECT box, int32_t col, int32_t row, bool fixed, bool selected) const {
  const int background = fixed ? COLOR_BTNFACE : selected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
  const int foreground = fixed ? COLOR_BTNTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
  FillRect(dc, &box, GetSysColorBrush(background));
  // RestoreDC undoes the text colour, background mode and pen, so the control's later painting in
  // this DC is unaffected.
  const int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(foreground));
  RECT text = box;
  text.left += 2;
  text.right -= 2;
  const Text& cell = grid_.Cell(col, row);
  DrawTextW(dc, Wide(cell), static_cast<int>(cell.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  const uint32_t vertLine = fixed ? goFixedVertLine : goVertLine;
  const uint32_t horzLine = fixed ? goFixedHorzLine : goHorzLine;
  SelectObject(dc, GetStockObject(DC_PEN));
  SetDCPenColor(dc, GetSysColor(fixed ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW));
  // The lines lie on the last pixels inside the box: for a box from 100 to 180 the vertical one is
  // at 179, so it does not touch the neighbouring cell.
  if ((grid_.Options & vertLine) != 0) Line(dc, box.right - 1, box.top, box.right - 1, box.bottom);
  if ((grid_.Options & horzLine) != 0) Line(dc, box.left, box.bottom - 1, box.right, box.bottom - 1);
  RestoreDC(dc, saved);
}

}  // namespace platform::win32

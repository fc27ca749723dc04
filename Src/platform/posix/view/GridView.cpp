/*
 * Draws a string grid as an FLTK table from a UTF-8 copy of the cell texts. Refresh fills the copy
 * and sets the table's dimensions to match; the draw methods then turn table positions into grid
 * positions and look the text up in that copy. A change of a cell's text therefore shows only
 * after the next Refresh.
 */
#include "platform/posix/view/GridView.h"

#include <FL/fl_draw.H>

namespace platform {

GridView::GridView(const TStringGrid& grid, int x, int y, int fontSize)
    : Fl_Table(x, y, grid.Width, grid.Height), grid_(grid), fontSize_(fontSize) {
  // The table is a group that stays open for new children; without this, widgets made next would
  // land inside it instead of in the window.
  end();
  Refresh();
}

void GridView::Refresh() {
  // The table has one header row and one header column; the grid's first
  // fixed row and column are shown there.
  headerRows_ = grid_.FixedRows() > 0 ? 1 : 0;
  headerCols_ = grid_.FixedCols() > 0 ? 1 : 0;
  // Indexed by grid row, then grid column, fixed ones included. DrawGridCell reads it without a
  // range check, so its size must stay in step with rows() and cols() below.
  utf8_.assign(static_cast<size_t>(grid_.RowCount()), {});
  for (int32_t r = 0; r < grid_.RowCount(); ++r) {
    for (int32_t c = 0; c < grid_.ColCount(); ++c) {
      utf8_[static_cast<size_t>(r)].push_back(TextToUtf8(grid_.Cell(c, r)));
    }
  }
  col_header(headerRows_);
  col_header_height(grid_.DefaultRowHeight);
  row_header(headerCols_);
  if (headerCols_ == 1) row_header_width(grid_.ColWidth(0));
  // A grid of 5 rows and 3 columns with both headers becomes a table of 4 rows and 2 columns,
  // whose cell (0, 0) is grid cell (1, 1).
  rows(grid_.RowCount() - headerRows_);
  cols(grid_.ColCount() - headerCols_);
  // Sets the height of the rows that exist now, so it has to follow rows().
  row_height_all(grid_.DefaultRowHeight);
  for (int c = 0; c < cols(); ++c) col_width(c, grid_.ColWidth(c + headerCols_));
  col_resize((grid_.Options & goColSizing) != 0 ? 1 : 0);
  redraw();
}

void GridView::draw() {
  // The base class paints the corner blank, so the corner cell is drawn after it.
  Fl_Table::draw();
  if (headerRows_ == 1 && headerCols_ == 1) {
    DrawGridCell(0, 0, true, false, wix, wiy, row_header_width(), col_header_height());
  }
}

// A header call has one meaningful index, the column or the row; the other grid index is 0.
// Contexts that stand for no cell, such as the start of a page, draw nothing.
void GridView::draw_cell(TableContext context, int row, int col, int x, int y, int w, int h) {
  switch (context) {
    case CONTEXT_COL_HEADER:
      DrawGridCell(col + headerCols_, 0, true, false, x, y, w, h);
      return;
    case CONTEXT_ROW_HEADER:
      DrawGridCell(0, row + headerRows_, true, false, x, y, w, h);
      return;
    case CONTEXT_CELL:
      DrawGridCell(col + headerCols_, row + headerRows_, false, is_selected(row, col) != 0, x, y, w, h);
      return;
    default:
      return;
  }
}

void GridView::DrawGridCell(int gridCol, int gridRow, bool fixed, bool selected, int x, int y, int w,
                            int h) {
  const uint32_t vertLine = fixed ? goFixedVertLine : goVertLine;
  const uint32_t horzLine = fixed ? goFixedHorzLine : goHorzLine;
  const Fl_Color background = fixed ? FL_BACKGROUND_COLOR : selected ? FL_SELECTION_COLOR : FL_BACKGROUND2_COLOR;
  fl_push_clip(x, y, w, h);
  fl_color(background);
  fl_rectf(x, y, w, h);
  fl_font(FL_HELVETICA, fontSize_);
  // Keeps the text readable on the selection colour too, by switching to black or white where the
  // contrast is too low.
  fl_color(fl_contrast(FL_FOREGROUND_COLOR, background));
  const std::string& text = utf8_[static_cast<size_t>(gridRow)][static_cast<size_t>(gridCol)];
  // Leaves 2 pixels free on both sides. The last argument turns symbols off, so an @ in a cell is
  // drawn as it is.
  fl_draw(text.c_str(), x + 2, y, w - 4, h, FL_ALIGN_LEFT, nullptr, 0);
  fl_color(fixed ? FL_DARK3 : FL_DARK1);
  // The lines lie on the last pixels inside the box: with x = 10 and w = 50 the vertical one is at
  // 59. One pixel further it would be clipped away.
  if ((grid_.Options & vertLine) != 0) fl_yxline(x + w - 1, y, y + h - 1);
  if ((grid_.Options & horzLine) != 0) fl_xyline(x, y + h - 1, x + w - 1);
  fl_pop_clip();
}

}  // namespace platform

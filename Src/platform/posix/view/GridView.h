// The view of a string grid in a window: an FLTK table that draws the
// grid's state.  Only the form view uses it.
#pragma once

#include <FL/Fl_Table.H>

#include <string>
#include <vector>

#include "platform/FormControls.h"

namespace platform {

class GridView : public Fl_Table {
 public:
  // Placed at x, y in the window; shows grid as it is now.
  GridView(const TStringGrid& grid, int x, int y, int fontSize);

  // Takes the grid's current rows, columns, texts, widths and options.
  void Refresh();

  // Fl_Table draws no text in the corner where the fixed row and the fixed
  // column meet; the grid has a cell there.
  void draw() override;

 protected:
  void draw_cell(TableContext context, int row, int col, int x, int y, int w, int h) override;

 private:
  // Draws cell (gridCol, gridRow) of the grid in the given box.
  void DrawGridCell(int gridCol, int gridRow, bool fixed, bool selected, int x, int y, int w, int h);

  const TStringGrid& grid_;
  int fontSize_;
  int headerRows_ = 0;  // 1 when the grid's row 0 is fixed and shown as column header
  int headerCols_ = 0;  // the same for column 0 and the row header
  std::vector<std::vector<std::string>> utf8_;  // the cells as FLTK draws them
};

}  // namespace platform

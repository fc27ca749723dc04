// The components a form is built of: panels, edit boxes, buttons and string
// grids.  Each keeps its whole state in plain members, so that a form runs
// and can be looked at without a display; the form view shows that state in
// a real window (TForm::ShowModal).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Text.h"

namespace platform {

// Where a control sits in its parent: at its own bounds, stacked at the
// bottom (the first such control lowest), or in the space that is left.
enum class TAlign { alNone, alBottom, alClient };

// A colour as 0xRRGGBB; the named ones are the system colours of the
// platform's classic scheme.
using TColor = uint32_t;
constexpr TColor clWindow = 0xFFFFFF;
constexpr TColor clBtnFace = 0xF0F0F0;
constexpr TColor clActiveCaption = 0x99B4D1;

class TControl {
 public:
  virtual ~TControl() = default;

  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    Left = left, Top = top, Width = width, Height = height;
  }

  Text Name;
  TAlign Align = TAlign::alNone;
  // In the parent's client coordinates, in pixels at 96 dots per inch.
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// A plain container.  Its controls are not owned: they are members of the
// form, like the panel itself.
class TPanel : public TControl {
 public:
  bool Bevel = true;
  std::vector<TControl*> Controls;
};

// A one-line edit box.
class TEdit : public TControl {
 public:
  bool Italic = false;
  TColor Color = clWindow;
  std::u16string Text;
};

class TButton : public TControl {
 public:
  // Runs OnClick, when there is one, as a click of the user does.
  void Click() const {
    if (OnClick) OnClick();
  }

  Text Caption;
  std::function<void()> OnClick;
};

// The options of a string grid; a set of these flags.
enum TGridOption : uint32_t {
  goFixedVertLine = 1u << 0,
  goFixedHorzLine = 1u << 1,
  goVertLine = 1u << 2,
  goHorzLine = 1u << 3,
  goRangeSelect = 1u << 4,
  goColSizing = 1u << 5,
};

// A grid of texts.  Its first FixedRows rows and FixedCols columns are
// fixed: they stay in place while the rest scrolls and serve as headers.
class TStringGrid : public TControl {
 public:
  // Five rows and five columns, one of each fixed, as the component starts.
  TStringGrid();

  int32_t RowCount() const { return static_cast<int32_t>(cells_.size()); }
  int32_t ColCount() const { return static_cast<int32_t>(colWidths_.size()); }
  int32_t FixedRows() const { return fixedRows_; }
  int32_t FixedCols() const { return fixedCols_; }

  // At least 1.  A count that leaves no row beside the fixed ones lowers the
  // fixed rows to one less than it.  Cells of rows that go are dropped; new
  // rows are empty.
  void SetRowCount(int32_t count);
  // The same for columns; new columns have the default width.
  void SetColCount(int32_t count);
  // Raises Exception "Fixed row count must be less than row count" unless
  // 0 <= count < RowCount().
  void SetFixedRows(int32_t count);
  // Raises Exception "Fixed column count must be less than column count"
  // unless 0 <= count < ColCount().
  void SetFixedCols(int32_t count);

  // The text of column col in row row.  Outside the grid: raises ERangeError.
  const Text& Cell(int32_t col, int32_t row) const;
  void SetCell(int32_t col, int32_t row, Text text);
  // Outside the grid: raises ERangeError.
  int32_t ColWidth(int32_t col) const;
  void SetColWidth(int32_t col, int32_t width);

  uint32_t Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
  int32_t DefaultColWidth = 64;
  int32_t DefaultRowHeight = 24;

 private:
  std::vector<std::vector<Text>> cells_;  // by row, then column
  std::vector<int32_t> colWidths_;
  int32_t fixedRows_ = 1;
  int32_t fixedCols_ = 1;
};

}  // namespace platform

/*
 * Keeps the string grid rectangular as it is resized: the list of column widths is the column
 * count, each row has one cell per width, and the accessors check their indexes against these
 * counts before touching storage.
 */
#include "platform/FormControls.h"

#include "platform/Exceptions.h"

namespace platform {

namespace {

void CheckIndex(int32_t index, int32_t count) {
  if (index < 0 || index >= count) throw ERangeError(u"Grid index out of range");
}

}  // namespace

TStringGrid::TStringGrid() {
  SetColCount(5);
  SetRowCount(5);
}

void TStringGrid::SetRowCount(int32_t count) {
  if (count < 1) count = 1;
  // At least one row stays unfixed: with 3 fixed rows, a count of 3 leaves 2 fixed and a count of
  // 1 leaves none. Growing again does not restore them.
  if (count <= fixedRows_) fixedRows_ = count - 1;
  cells_.resize(static_cast<size_t>(count), std::vector<Text>(colWidths_.size()));
}

void TStringGrid::SetColCount(int32_t count) {
  if (count < 1) count = 1;
  if (count <= fixedCols_) fixedCols_ = count - 1;
  colWidths_.resize(static_cast<size_t>(count), DefaultColWidth);
  // Without this, a new column would pass CheckIndex and then reach past the end of a row.
  for (std::vector<Text>& row : cells_) row.resize(colWidths_.size());
}

void TStringGrid::SetFixedRows(int32_t count) {
  if (count < 0 || count >= RowCount()) {
    throw Exception(u"Fixed row count must be less than row count");
  }
  fixedRows_ = count;
}

void TStringGrid::SetFixedCols(int32_t count) {
  if (count < 0 || count >= ColCount()) {
    throw Exception(u"Fixed column count must be less than column count");
  }
  fixedCols_ = count;
}

const Text& TStringGrid::Cell(int32_t col, int32_t row) const {
  CheckIndex(col, ColCount());
  CheckIndex(row, RowCount());
  return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TStringGrid::SetCell(int32_t col, int32_t row, Text text) {
  CheckIndex(col, ColCount());
  CheckIndex(row, RowCount());
  cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = std::move(text);
}

int32_t TStringGrid::ColWidth(int32_t col) const {
  CheckIndex(col, ColCount());
  return colWidths_[static_cast<size_t>(col)];
}

void TStringGrid::SetColWidth(int32_t col, int32_t width) {
  CheckIndex(col, ColCount());
  colWidths_[static_cast<size_t>(col)] = width;
}

}  // namespace platform

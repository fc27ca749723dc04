// The string grid's state rules, which the diagnostic window's fixed row
// and column depend on.
#include <gtest/gtest.h>

#include "RaisedMessage.h"
#include "platform/Exceptions.h"
#include "platform/FormControls.h"

using platform::TStringGrid;

TEST(StringGrid, StartsWithFiveRowsAndColumnsOneOfEachFixed) {
  const TStringGrid grid;
  EXPECT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.ColWidth(4), 64);
  EXPECT_EQ(grid.Cell(4, 4), u"");
}

TEST(StringGrid, TooFewRowsOrColumnsLowerTheFixedOnes) {
  TStringGrid grid;
  grid.SetRowCount(1);
  EXPECT_EQ(grid.FixedRows(), 0);
  // A count below one is raised to one, so asking for 0 rows leaves the grid as the call before it
  // did.
  grid.SetRowCount(0);
  EXPECT_EQ(grid.RowCount(), 1) << "a grid keeps one row";
  grid.SetColCount(1);
  EXPECT_EQ(grid.FixedCols(), 0);
  grid.SetColCount(3);
  grid.SetRowCount(3);
  EXPECT_EQ(grid.FixedRows(), 0) << "growing again does not fix a row";
  // Column 2 went when the count fell to 1, so this reads the width a newly added column gets.
  EXPECT_EQ(grid.ColWidth(2), 64);
}

TEST(StringGrid, FixingEveryRowOrColumnAndCellsOutsideRaise) {
  TStringGrid grid;
  grid.SetRowCount(1);
  // The limit is strict: with one row, fixing 1 fails because 1 is not less than 1. The refused
  // call must leave the old value standing.
  EXPECT_EQ(RaisedMessage<platform::Exception>([&] { grid.SetFixedRows(1); }),
            u"Fixed row count must be less than row count");
  EXPECT_EQ(grid.FixedRows(), 0);
  EXPECT_EQ(RaisedMessage<platform::Exception>([&] { grid.SetFixedCols(5); }),
            u"Fixed column count must be less than column count");
  EXPECT_EQ(grid.FixedCols(), 1);
  // The column comes first. Column 0 exists, but row 1 does not, since the grid was cut to one row
  // above. Valid indexes run from 0 to count - 1, so column 5 of 5 is outside as well.
  EXPECT_EQ(RaisedMessage<platform::ERangeError>([&] { grid.SetCell(0, 1, u"x"); }), u"Grid index out of range");
  EXPECT_EQ(RaisedMessage<platform::ERangeError>([&] { (void)grid.Cell(5, 0); }), u"Grid index out of range");
  EXPECT_EQ(RaisedMessage<platform::ERangeError>([&] { grid.SetColWidth(-1, 10); }), u"Grid index out of range");
}

TEST(StringGrid, RowsThatGoTakeTheirCellsWithThem) {
  TStringGrid grid;
  grid.SetCell(2, 3, u"kept?");
  grid.SetCell(2, 1, u"kept");
  // Two rows leave indexes 0 and 1: the cell at column 2, row 1 survives, while the one in row 3
  // is dropped and must come back empty.
  grid.SetRowCount(2);
  grid.SetRowCount(5);
  EXPECT_EQ(grid.Cell(2, 1), u"kept");
  EXPECT_EQ(grid.Cell(2, 3), u"");
}

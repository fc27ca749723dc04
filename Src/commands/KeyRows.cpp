/*
 * Fills, empties and searches the two row lists reached through G_UtilityVar. Filling joins a name
 * table and a quoted table by field number. The rows hold their own copies of the texts, so a
 * search for an action reads only the list.
 */
#include "commands/KeyRows.h"

#include "commands/KeywordTables.h"
#include "commands/UtilityVar.h"

namespace {

TKeyNameISList& ISRows() { return *G_UtilityVar.Get()->ISRowList; }
TKeyNameDoList& DoRows() { return *G_UtilityVar.Get()->DoRowList; }

// Pops from the back so that rows are freed last to first, an order the vector's own clear does
// not promise.
template <class List>
void ClearRows(List& rows) {
  while (!rows.empty()) rows.pop_back();
}

}  // namespace

void FillKeyNameIS() {
  const TConstKeyName& names = *G_ConstKeyName.Get();
  const TConstKeyS& quoted = *G_ConstKeyS.Get();
  for (int j = 1; j <= TConstKeyS::kCount; ++j) {
    ISRows().push_back(std::make_unique<TObjKeyNameIS>());
    TObjKeyNameIS& row = *ISRows().back();
    // Steps over names 10 and 11, which have no quoted form: j = 9 takes name 9, j = 10 takes name
    // 12 and j = 134 takes name 136.
    row.KeyName = names.Field(j < TConstKeyName::kBtNeedPwd ? j : j + 2);
    row.QuotedKey = quoted.Field(j);
    row.QuotedKeyW = platform::AsciiToText(row.QuotedKey);
    row.KeyNoW = row.KeyNo;
  }
}

void FillKeyNameDo() {
  const TConstKeyDoName& names = *G_ConstKeyDoName.Get();
  const TConstKeyDo& quoted = *G_ConstKeyDo.Get();
  for (int i = 1; i <= TConstKeyDo::kCount; ++i) {
    auto row = std::make_unique<TObjKeyNameDo>();
    row->ActionName = names.Field(i);
    row->QuotedAction = quoted.Field(i);
    row->QuotedActionW = platform::AsciiToText(row->QuotedAction);
    AddKeyNameDo(std::move(row));
  }
}

void AddKeyNameDo(std::unique_ptr<TObjKeyNameDo> row) { DoRows().push_back(std::move(row)); }

void ClearKeyNameIS() { ClearRows(ISRows()); }

void ClearKeyNameDo() { ClearRows(DoRows()); }

// Searches from the front and returns a copy, so the caller's text does not depend on the row.
AnsiText FindKeyNameDo(const Text& actionName) {
  for (const auto& row : DoRows()) {
    if (row->ActionName == actionName) return row->QuotedAction;
  }
  return AnsiText();
}

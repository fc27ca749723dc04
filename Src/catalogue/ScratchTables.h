// The scratch tables of the debug self-tests and the single-line statement
// forms they are written with.  Unlike the catalogue tables they carry no
// line breaks or comments, and their text values are double-quoted.
#pragma once

#include <initializer_list>
#include <span>

#include "platform/SQLiteDatabase.h"
#include "platform/Text.h"

struct ScratchTable {
  const char16_t* name;
  // Each declaration after the first brings its own comma.
  std::span<const char16_t* const> declarations;
};

extern const ScratchTable kTestTable1;
extern const ScratchTable kTestTable2;  // made beside testTable1, never written
extern const ScratchTable kTestTableMoney1;
extern const ScratchTable kTestTableVarchar1;
extern const ScratchTable kTestTableDateTime1;

// "CREATE TABLE " + name + " (" + the declarations one after the other + ");".
Text ScratchCreateTableSql(const ScratchTable& table);

// Creates the table when the table-exists test does not find it.  A
// definition that SQLite rejects raises the connection's exception.
void CreateScratchTable(TSQLiteDatabase& db, const ScratchTable& table);

// "INSERT INTO " + table + "(" + columns + ") " + "VALUES (" + the values
// joined by "," + ");".  columns is the column list as written.
Text ScratchInsertSql(const Text& table, const Text& columns, std::initializer_list<Text> values);

// A text literal in double quotes (a double quote inside is doubled).
// SQLite takes a double-quoted token that names no column as a text, and
// the system's SQLite keeps that enabled.
Text DoubleQuoted(const Text& value);

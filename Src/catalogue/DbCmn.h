// TObjDbCmn: the next-identifier object.  It borrows the catalogue's
// connection (attached by the catalogue object before the build) and never
// opens or closes one.  One instance, made by the readiness step just before
// the catalogue object and freed right after it.
#pragma once

#include <cstdint>

#include "platform/SQLiteDatabase.h"
#include "runtime/Singleton.h"

class TObjDbCmn {
 public:
  TObjDbCmn() = default;
  virtual ~TObjDbCmn() = default;

  // True when a connection is attached.
  bool IsReady() const { return FDb != nullptr; }
  // Marks the object ready once a connection is attached.
  void SetReady();
  void Attach(TSQLiteDatabase* db) { FDb = db; }
  // Forgets the connection when it is db (the catalogue object closes it).
  void Detach(TSQLiteDatabase* db);

  // MAX(column) + 1 over table (1 for an empty table); 0 without a
  // connection.  Table and column are the library's own names.  Any failure
  // raises TObjCmnException "(ERRNO:20200807_090701)".
  int64_t NextId(const Text& table, const Text& column);

  bool FReady = false;
  TSQLiteDatabase* FDb = nullptr;
};

extern GlobalSingleton<TObjDbCmn> G_DbCmn;

// TUltDbSrtFtn: the table script of Prt_Functn, the capability table.  It
// creates the table and fills it from the built-in capability sets when the
// catalogue is built, and answers the value query of the permission look-up.
// The connection is borrowed: attach the catalogue's connection right after
// creating the script; the script never closes it.  One object serves one
// use (the build, or one look-up).
#pragma once

#include <memory>
#include <vector>

#include "catalogue/ConstFtnVar.h"
#include "catalogue/FunctnRecords.h"
#include "platform/SQLiteDatabase.h"

class TUltDbSrtFtn {
 public:
  TUltDbSrtFtn() = default;
  virtual ~TUltDbSrtFtn() = default;

  void Attach(TSQLiteDatabase* db) { FDb = db; }
  // True exactly when a connection is attached.
  bool IsReady() const { return FDb != nullptr; }
  // Marks the script ready once a connection is attached; call it after
  // Attach.
  void SetReady();

  // Creates Prt_Functn when the connection lacks it; without a connection,
  // or when the table is there, sends nothing.  Any failure raises
  // TObjCmnException "ERRNO:20200815-182801,Msg:" + its message.
  void CreateTable();

  // Inserts ftn when its FtnInUse is 1, after numbering it (PrepareInsert:
  // SysTheId from the next-identifier object, and the three date columns).
  // A record not in use, or no connection: nothing is drawn or sent.  Any
  // failure of the numbering or the insert raises TObjCmnException
  // "ERRNO:20200731_113701,Msg:" + its message.
  void InsertOne(TObjFunctn& ftn);
  // InsertOne for every record of the set, in slot order; the first failure
  // leaves at once, rows inserted before it stay.
  void InsertSet(TConstFtnVar& set);
  // Creates the 27 built-in capability sets and inserts them in their order
  // (89 rows on an empty table, SysTheId 1 to 89).  Raises what a set's
  // constructor or InsertSet raises; every set made is freed in any case.
  void InsertAll();

  // The value query: Ftn_PmsRes of Prt_Functn, under the conditions that
  // where selects, in this order: FtnIsLock = filter->FtnIsLock, Ftn_PmsNo =
  // filter->Ftn_PmsNo, Ftn_PrtNo = filter->Ftn_PrtNo (the texts bound as
  // parameters); without where, or with none of these flags, every row.
  // True when at least one row matched.  When list is given, each row is
  // appended as a fresh record holding its Ftn_PmsRes, and loaded (when
  // given) gets its Ftn_PmsRes flag set.  Writes one host-log line:
  //   "(xxxxTemp)(20200719_155201)xxxx temp sql:" + the statement
  //   + " ,Count:" + rows [+ " ,Ftn_PmsRes:" + value, per record].
  // No filter: false, no query, no log line.  A failure (no connection, a failing query) is swallowed: no log
  // line, and the result and the records added so far stay.
  bool SelectPmsRes(const TObjFunctn* filter, std::vector<std::unique_ptr<TObjFunctn>>* list,
                    const TObjFlgFunctn* where, TObjFlgFunctn* loaded);

  bool FReady = false;
  TSQLiteDatabase* FDb = nullptr;
};

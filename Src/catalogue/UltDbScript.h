// TUltDbScript: the catalogue object.  It owns the library's only lasting
// database connection, builds the catalogue in it when it is made, and then
// answers the printer queries.  One instance, made by the readiness step
// right after TObjDbCmn and freed first by CmdsUnInit.  It is made, used and
// freed only under the catalogue lock (catalogue/CatalogueLock.h), by one
// thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "catalogue/PrtRecords.h"
#include "platform/SQLiteDatabase.h"
#include "platform/Text.h"
#include "runtime/Singleton.h"

struct PrinterRowData;

class TUltDbScript {
 public:
  // Opens the connection (":memory:", or the developer database file when the
  // developer markers select style 3), lends it to G_DbCmn and builds the
  // catalogue with Init1.  Precondition: G_DbCmn exists.  When any step
  // raises, the destructor runs before the exception leaves: the connection
  // is closed and the destroy line logged.
  TUltDbScript();
  // Takes the connection back from G_DbCmn, closes it (an open transaction
  // is rolled back) and writes "TUltDbScript____x, Destroy____x".
  virtual ~TUltDbScript();
  TUltDbScript(const TUltDbScript&) = delete;
  TUltDbScript& operator=(const TUltDbScript&) = delete;

  // The catalogue connection, lent to the capability queries; never null.
  TSQLiteDatabase& Db() const { return *FDb; }

  // The build sequence: in memory (with the debug switch on, the self-tests
  // first) the printer, permission and capability tables; with the debug
  // switch on, in either style, the two copies.
  void Init1();
  // The 55 catalogue rows in one transaction.  Any failure rolls it back and
  // is swallowed: Prt_Printer then stays empty and the build goes on.
  void InsertAllPrtPrinters();
  // Creates and fills Prt_Permission; raises the failing row's exception.
  void RunPermissionScript();
  // Creates and fills Prt_Functn.
  void RunFunctionScript();
  // Copies the whole database of src over the database file fileName
  // (created when missing).  An incomplete copy is ignored; a file that cannot
  // be opened or a backup that cannot start raises.
  static void BackupToFile(TSQLiteDatabase& src, const Text& fileName);

  // The debug self-tests, run by Init1 in this order before any catalogue
  // table exists.  Each creates its scratch table when absent (a rejected
  // definition raises), writes its sample rows in a transaction whose
  // failure is swallowed, and reads them back into a text that is
  // discarded.  SelfTestTable1 also creates testTable2, rolls its second
  // transaction back on failure and lets a failing read-back raise;
  // SelfTestDateTime1 rolls back on failure; the other transactions are left
  // open on failure, so the next begin fails and the next roll-back closes
  // them.  The other read-backs swallow their failures.
  void SelfTestTable1();
  void SelfTestMoney1();
  void SelfTestVarchar1();
  void SelfTestDateTime1();

  // Prt_Printer and its index on PrtRemarkId, when the table is absent.
  // Raises the connection's exception when a definition is rejected.
  void CreatePrtPrinterTable();
  // Inserts one row, columns in table order.  Any failure raises
  // TObjCmnException "ERRNO:20200730_141301,Msg:" + the caught message.
  void InsertPrtPrinter(const TObjPrt& prt);
  // The printer rows; false when filter is null (no query runs) or nothing
  // matched.  Selects PrtNo and the columns flagged in cols (PrtNo alone when
  // cols is null); when where flags PrtDefName, only the rows whose display
  // name equals filter's, compared exactly and bound as a parameter.  Records
  // are appended to list when it is given, each holding the columns that cols
  // flags (none when cols is null), in the table's insertion order.  Failures
  // are not reported: the result stays as it stood and a half-filled record
  // is dropped.
  bool SelectPrtPrinters(const TObjPrt* filter, std::vector<std::unique_ptr<TObjPrt>>* list,
                         const TObjFlgPrt* where, const TObjFlgPrt* cols);
  // The base model of a derivative: true with its PrtBasName when a row of
  // kind 2 has that display name (bound as a parameter); false with an empty
  // basName otherwise or on any failure of the query.  Writes two host-log
  // lines.
  bool Prt_Printer_FindPrtBasName_ByPrtDefName(const Text& defName, Text& basName);

 private:
  struct Unbuilt {};
  // An object without connection; the public constructor builds on it.
  explicit TUltDbScript(Unbuilt) {}

  void WriteDebugCopies();

  // Builds the record of one catalogue row with every derived field and
  // inserts it.
  void AddPrtRow(const PrinterRowData& row);
  void AddPrtRow_1020();
  void AddPrtRow_2007();
  void AddPrtRow_1016();
  void AddPrtRow_1006();
  void AddPrtRow_2004();
  void AddPrtRow_2005();
  void AddPrtRow_1007();
  void AddPrtRow_1008();
  void AddPrtRow_2014();
  void AddPrtRow_1009();
  void AddPrtRow_1010();
  void AddPrtRow_1011();
  void AddPrtRow_1012();
  void AddPrtRow_2006();
  void AddPrtRow_1013();
  void AddPrtRow_1014();
  void AddPrtRow_1015();
  void AddPrtRow_1035();
  void AddPrtRow_1017();
  void AddPrtRow_2008();
  void AddPrtRow_1003();
  void AddPrtRow_2009();
  void AddPrtRow_1019();
  void AddPrtRow_1001();
  void AddPrtRow_2011();
  void AddPrtRow_1021();
  void AddPrtRow_1031();
  void AddPrtRow_1022();
  void AddPrtRow_2012();
  void AddPrtRow_2019();
  void AddPrtRow_2020();
  void AddPrtRow_1023();
  void AddPrtRow_2013();
  void AddPrtRow_1024();
  void AddPrtRow_1025();
  void AddPrtRow_1026();
  void AddPrtRow_1032();
  void AddPrtRow_1033();
  void AddPrtRow_2018();
  void AddPrtRow_2021();
  void AddPrtRow_1034();
  void AddPrtRow_1038();
  void AddPrtRow_1039();
  void AddPrtRow_1040();
  void AddPrtRow_2022();
  void AddPrtRow_1041();
  void AddPrtRow_1029();
  void AddPrtRow_2016();
  void AddPrtRow_2017();
  void AddPrtRow_1030();
  void AddPrtRow_2015();
  void AddPrtRow_1036();
  void AddPrtRow_1037();
  void AddPrtRow_1042();
  void AddPrtRow_2023();

  std::unique_ptr<TSQLiteDatabase> FDb;
  Text FCopyBaseName;
  // The style chosen when the connection was opened; the build follows it
  // even if the marker files change meanwhile.
  int32_t FDbSupportStyle = 1;
};

// Reached through LockedCatalogue.
extern GlobalSingleton<TUltDbScript> G_UltDbScript;

// TUltDbSrtPms: the script of the table Prt_Permission, made for one build.
// It borrows the catalogue's connection and never closes it.
#pragma once

#include "catalogue/PermissionRecord.h"
#include "catalogue/data/PermissionRows.h"
#include "platform/SQLiteDatabase.h"

class TUltDbSrtPms {
 public:
  TUltDbSrtPms() = default;
  virtual ~TUltDbSrtPms() = default;

  void Attach(TSQLiteDatabase* db) { FDb = db; }
  // True once a connection is attached and SetReady was called; a script
  // that is not ready creates and inserts nothing.
  bool IsReady() const { return FReady && FDb != nullptr; }
  void SetReady() { FReady = true; }

  // Prt_Permission, when ready and the table is absent.  A rejected
  // definition raises the connection's exception.
  void CreateTable();
  // One row, after PrepareInsert has set its date columns.  A failure raises
  // TObjCmnException "ERRNO:20200731_102001,Msg:" + the caught message.
  void InsertOne(TObjPermission& pms);
  // The 60 built-in rows in ascending PmsNo.  The first failure ends it with
  // that row's own exception; the rows before it stay.
  void InsertAll();

 private:
  // Makes and inserts the record of one row.  Any failure raises
  // TObjCmnException with the row's failure text, followed by the caught
  // message where that text ends in ",Msg:".
  void AddPms(const PermissionRowData& row);
  void AddPms_0102030001();
  void AddPms_0102090001();
  void AddPms_0103310051();
  void AddPms_0103510001();
  void AddPms_0103510004();
  void AddPms_0121000001();
  void AddPms_0121000002();
  void AddPms_0121000003();
  void AddPms_0121000005();
  void AddPms_0121000050();
  void AddPms_0121000051();
  void AddPms_0121000052();
  void AddPms_0121000053();
  void AddPms_0121000054();
  void AddPms_0121000055();
  void AddPms_0121000056();
  void AddPms_0121000057();
  void AddPms_0122000001();
  void AddPms_0122000003();
  void AddPms_0122000005();
  void AddPms_0122000071();
  void AddPms_0122000072();
  void AddPms_0123000001();
  void AddPms_0123000005();
  void AddPms_0123000006();
  void AddPms_0123000051();
  void AddPms_0123000052();
  void AddPms_0123000053();
  void AddPms_0124000001();
  void AddPms_0125000001();
  void AddPms_0127000051();
  void AddPms_0127000052();
  void AddPms_0127000053();
  void AddPms_0128000003();
  void AddPms_0128000005();
  void AddPms_0128000051();
  void AddPms_0132000001();
  void AddPms_0133000001();
  void AddPms_0134000001();
  void AddPms_0135000001();
  void AddPms_0135000051();
  void AddPms_0135000052();
  void AddPms_0136000001();
  void AddPms_0137000001();
  void AddPms_0139000001();
  void AddPms_0301000001();
  void AddPms_0302000001();
  void AddPms_0303000001();
  void AddPms_0304000001();
  void AddPms_0306000001();
  void AddPms_0306000003();
  void AddPms_9902010001();
  void AddPms_9902010002();
  void AddPms_9903010001();
  void AddPms_9999010101();
  void AddPms_9999010201();
  void AddPms_9999010301();
  void AddPms_9999010401();
  void AddPms_9999020101();
  void AddPms_9999030101();

  bool FReady = false;
  TSQLiteDatabase* FDb = nullptr;
};

/*
 * Holds the printer catalogue as one constant array, written through two macros that complete each
 * line with the constants belonging to its RemarkId. The name and number constants are stored as
 * function pointers and none is called here; a reader calls them when it needs the text. The lines
 * follow neither RemarkId nor date: 2014 stands between 1008 and 1009, so sorting them would
 * change the insert order. The bound 55 is repeated in the header, so a new row changes both; one
 * line too many fails to compile, one too few leaves a zeroed last row with null name pointers.
 */
#include "catalogue/data/PrinterRows.h"

#include "catalogue/data/ModelNames.h"

namespace {

// These two rows write their printer numbers themselves; their GUIDs are as
// fixed as those of the constants and differ from every other one.
constexpr const char16_t kPrtNo_1006[] = u"MW65 20200727_134101_0001 EF294A5DF2B147BB983B5E1405A4ED77";
// Pointers to these arrays go into the table as ownPrtNo, which works because the arrays live as
// long as the program. Their names begin with kPrtNo_ and not PrtNo_, so the pasting in ROW does
// not reach them and each is passed to OWN_ROW by hand; swapping the two would compile and give
// rows 1006 and 2004 each other's number. The blank-separated parts differ in count: the number of
// 1006 has three, this one two, so the 32 hexadecimal digits are at the same place in both only
// when counted from the end.
constexpr const char16_t kPrtNo_2004[] = u"C66T__DV_C66T__01 870ACCE159BB4B99BCC04A570E572D61";

using enum PrtLangs;

}  // namespace

// Pastes the RemarkId into three function names and leaves ownPrtNo null: ROW(1020, 1, 1, None, 0,
// ...) becomes {1020, PrtNo_1020, nullptr, PrtDefName_1020, PrtBasName_1020, 1, 1, None, 0, ...}.
// The id has to be a bare number, and a model whose three names are not declared does not compile.
// The other ten arguments fill the fields from kind to addTime by position; kind and type, or
// remark and title, share a C++ type, so the compiler does not notice when they are exchanged.
// Kind does not follow from the id: 2019 and 2020 are written as 1, not 2.
#define ROW(id, ...) {id, PrtNo_##id, nullptr, PrtDefName_##id, PrtBasName_##id, __VA_ARGS__}
// The same row for a model that brings its own number: prtNo goes to the third field and the
// function pointer stays null, so exactly one of the two is set in every row and a reader must
// test before calling prtNo. The two name functions are still pasted from the id. In both macros
// tools may combine bits: kToolLabel | kToolPos is 2 + 8 = 10, a constant that fits uint8_t and so
// passes brace initialisation without a cast. SysAddDTime identifies no row: 2005 and 1014 share
// one value, and so do 1036 and 1037.
#define OWN_ROW(id, prtNo, ...) {id, nullptr, prtNo, PrtDefName_##id, PrtBasName_##id, __VA_ARGS__}

// Duplicate names, numbers or keys would make the insert of the later row fail
// and with it the whole table.
const PrinterRowData kPrinterRows[55] = {
  // RemarkId [own number]  kind, type, langs, tools,            PrtRemarkS01, PrtTitle, date numbers (Y, M, D), SysAddDTime
  ROW(1020,                 1, 1, None,    0,                      u"KV20CM____x", u"", 2020, 8, 17, u"2020-08-17 13:41:01.001"),
  ROW(2007,                 2, 1, None,    0,                      u"KV20CM__KV25W____x", u"", 2020, 8, 12, u"2020-08-12 10:33:01.001"),
  ROW(1016,                 1, 1, None,    0,                      u"RDQ20GW____x", u"RDQ20GW台式POS打印机-USB-黑色-英文-欧规线 中性", 2020, 8, 12, u"2020-08-12 10:04:01.001"),
  OWN_ROW(1006, kPrtNo_1006, 1, 2, None,    0,                      u"[Label053=MW]:MW65 Map:NTB9", u"标签打印机 USB-电脑白+紫色半透明视窗3-英文 中性", 2020, 7, 27, u"2020-08-06 19:05:01.001"),
  OWN_ROW(2004, kPrtNo_2004, 2, 2, None,    0,                      u"(Label_DANVOLT) (PrtOemCoName) (厂商信息（英文）:DANVOLT)", u"", 2020, 7, 27, u"2020-08-06 19:05:01.002"),
  ROW(2005,                 2, 2, None,    0,                      u"(Label_Quenda) (PrtOemCoName) (厂商信息（英文）:Quenda)", u"标签打印机", 2020, 7, 30, u"2020-08-06 19:05:01.003"),
  ROW(1007,                 0, 0, None,    0,                      u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.004"),
  ROW(1008,                 0, 0, None,    0,                      u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.005"),
  ROW(2014,                 2, 2, None,    kToolLabel | kToolPos,  u"Q70__W2____x", u"", 2020, 8, 24, u"2020-08-24 11:41:01.001"),
  ROW(1009,                 0, 0, None,    0,                      u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.006"),
  ROW(1010,                 0, 0, None,    0,                      u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.007"),
  ROW(1011,                 0, 0, None,    0,                      u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.008"),
  ROW(1012,                 0, 0, None,    0,                      u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.009"),
  ROW(2006,                 0, 0, None,    0,                      u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.010"),
  ROW(1013,                 0, 0, None,    0,                      u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.012"),
  ROW(1014,                 0, 0, None,    0,                      u"", u"", 2020, 7, 30, u"2020-08-06 19:05:01.003"),
  ROW(1015,                 0, 0, None,    0,                      u"Mirask____x,E9____x", u"", 2020, 8, 10, u"2020-08-10 17:24:01.003"),
  ROW(1035,                 1, 3, None,    kToolMobile | kToolPos, u"VR_G580_P44____x", u"", 2020, 9, 11, u"2020-09-11 08:43:00.000"),
  ROW(1017,                 1, 1, None,    0,                      u"KV20CF____x", u"POS打印机", 2020, 8, 12, u"2020-08-12 11:44:01.001"),
  ROW(2008,                 2, 1, None,    0,                      u"KV20CF__KV25F____x", u"POS打印机", 2020, 8, 12, u"2020-08-12 13:06:01.001"),
  ROW(1003,                 1, 1, None,    0,                      u"VR_B510T____x", u"（充电）便携整机 VR-B510T-蓝牙+USB-黑色-中文-Quorin", 2020, 8, 12, u"2020-08-14 10:00:01.001"),
  ROW(2009,                 2, 1, None,    0,                      u"VR_B510T__CNE8T____x", u"（充电）便携整机 VR-B510T-蓝牙+USB", 2020, 8, 14, u"2020-08-14 10:05:01.001"),
  ROW(1019,                 1, 0, Cpcl,    0,                      u"VR_S740____x", u"", 2020, 8, 14, u"2020-08-14 17:34:01.001"),
  ROW(1001,                 1, 2, None,    kToolLabel | kToolPos,  u"S86Q____x", u"", 2020, 8, 15, u"2020-08-15 15:23:01.001"),
  ROW(2011,                 2, 2, None,    kToolLabel,             u"S86Q__S76Q____x", u"", 2020, 8, 16, u"2020-08-16 18:15:01.001"),
  ROW(1021,                 1, 3, EscCpcl, kToolMobile | kToolPos, u"VR_B860____x", u"", 2020, 8, 20, u"2020-08-20 15:26:01.001"),
  ROW(1031,                 1, 0, None,    kToolPos,               u"VR_U470____x", u"", 2020, 9, 2, u"2020-09-02 10:29:01.001"),
  ROW(1022,                 1, 1, None,    kToolPos,               u"KV448____x", u"", 2020, 8, 21, u"2020-08-21 14:23:01.001"),
  ROW(2012,                 2, 1, None,    kToolPos,               u"KV448__U240P____x", u"", 2020, 8, 21, u"2020-08-21 14:34:01.001"),
  ROW(2019,                 1, 1, None,    kToolPos,               u"KV448__JX16____x", u"", 2020, 9, 13, u"2020-09-13 11:10:00.000"),
  ROW(2020,                 1, 1, None,    kToolPos,               u"KV448__JX16_BT____x", u"", 2020, 9, 13, u"2020-09-13 13:17:00.000"),
  ROW(1023,                 1, 2, None,    kToolLabel | kToolPos,  u"F57T____x", u"", 2020, 8, 22, u"2020-08-22 09:37:01.001"),
  ROW(2013,                 2, 2, None,    kToolLabel,             u"F57T__F57M____x", u"", 2020, 8, 22, u"2020-08-22 09:46:01.001"),
  ROW(1024,                 1, 1, None,    kToolPos,               u"KV919____x", u"", 2020, 8, 25, u"2020-08-25 10:37:01.001"),
  ROW(1025,                 1, 1, None,    kToolPos,               u"KV919M____x", u"", 2020, 8, 25, u"2020-08-25 10:41:01.001"),
  ROW(1026,                 1, 3, None,    kToolMobile | kToolPos, u"VR_Y8____x", u"", 2020, 8, 28, u"2020-08-28 11:56:01.001"),
  ROW(1032,                 1, 2, None,    kToolLabel | kToolPos,  u"GC6000____x", u"", 2020, 9, 4, u"2020-09-04 14:48:01.001"),
  ROW(1033,                 1, 0, None,    kToolMobile,            u"NQ400____x", u"", 2020, 9, 7, u"2020-09-07 16:09:02.000"),
  ROW(2018,                 2, 0, None,    kToolMobile,            u"NQ400__NQ400R____x", u"", 2020, 9, 7, u"2020-09-07 16:07:01.000"),
  ROW(2021,                 2, 0, None,    kToolMobile,            u"NQ400__NQ422____x", u"", 2020, 9, 28, u"2020-09-28 13:23:01.000"),
  ROW(1034,                 1, 0, None,    kToolMobile,            u"WS400____x", u"", 2020, 9, 7, u"2020-09-07 17:26:01.000"),
  ROW(1038,                 1, 0, None,    kToolLabel | kToolPos,  u"PL500____x", u"", 2020, 9, 28, u"2020-09-28 08:41:01.000"),
  ROW(1039,                 1, 0, None,    kToolLabel | kToolPos,  u"PL700____x", u"", 2020, 9, 28, u"2020-09-28 09:01:01.000"),
  ROW(1040,                 1, 0, None,    kToolPos,               u"KV446____x", u"", 2020, 9, 28, u"2020-09-28 16:43:01.000"),
  ROW(2022,                 2, 0, None,    kToolPos,               u"KV446__JX537_MKII____x", u"", 2020, 9, 28, u"2020-09-28 17:02:00.000"),
  ROW(1041,                 1, 0, None,    kToolPos,               u"Lumen2900____x", u"", 2020, 10, 9, u"2020-10-09 14:10:00.000"),
  ROW(1029,                 1, 0, None,    kToolBrelin,            u"oK5V____x", u"", 2020, 8, 31, u"2020-08-31 15:50:01.001"),
  ROW(2016,                 2, 0, None,    kToolBrelin,            u"oK5V__Theta____x", u"", 2020, 8, 31, u"2020-08-31 16:01:01.001"),
  ROW(2017,                 2, 0, None,    kToolBrelin,            u"oK5V__oN5C____x", u"", 2020, 9, 1, u"2020-09-01 08:33:01.001"),
  ROW(1030,                 1, 0, None,    kToolBrelin,            u"oK5R____x", u"", 2020, 8, 31, u"2020-08-31 14:17:01.001"),
  ROW(2015,                 2, 0, None,    kToolBrelin,            u"oK5R__Nebula____x", u"", 2020, 8, 31, u"2020-08-31 14:18:01.001"),
  ROW(1036,                 1, 0, None,    kToolBrelin,            u"oU7C_AlikeFtn_oU7T____x", u"", 2020, 9, 14, u"2020-09-14 15:11:00.000"),
  ROW(1037,                 1, 0, None,    kToolBrelin,            u"oU7S_Alike_oU7R____x", u"", 2020, 9, 14, u"2020-09-14 15:11:00.000"),
  ROW(1042,                 1, 0, None,    kToolBrelin,            u"oU7R____x", u"", 2020, 10, 12, u"2020-10-12 15:43:00.000"),
  ROW(2023,                 2, 0, None,    kToolBrelin,            u"oU7R__U216____x", u"", 2020, 10, 12, u"2020-10-12 16:02:00.000"),
};

#undef OWN_ROW
#undef ROW

// The 60 permission rows: one operation per row of kPermissionRows, each a
// call of AddPms.
#include <charconv>
#include <string>

#include "catalogue/UltDbSrtPms.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "runtime/CmnException.h"

namespace {

// The row is found by its number, so an operation cannot drift from the row
// it is named after.
const PermissionRowData& Row(const Text& pmsNo) {
  // A linear search that compares the numbers as text, so leading zeros count: u"102030001" does
  // not find the row u"0102030001". The first match wins, and the caller gets a reference to the
  // table's own element, not a copy.
  for (const PermissionRowData& row : kPermissionRows) {
    if (pmsNo == row.pmsNo) return row;
  }
  // Raised while the argument of AddPms is still being evaluated, so before AddPms enters its
  // guard: this message reaches the caller without any row's failure text.
  throw platform::Exception(u"No permission row " + pmsNo);
}

bool EndsWithMsg(const Text& text) {
  const Text tail = u",Msg:";
  // The size test has to come first, because a text shorter than the tail has no valid start
  // position. For "ERRNO:20200731_102001,Msg:", 26 characters long, the comparison starts at 26 -
  // 5 = 21.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Runs body under a row's failure text: a text that ends in ",Msg:" carries
// the caught message on, any other stands alone.
template <class Body>
auto UnderFailureText(const char16_t* failureText, Body&& body) -> decltype(body()) {
  // The return type is that of body, so the same template serves the insertion in AddPms, which
  // returns nothing, and the number conversion nested in it, which returns an int64_t.
  if (EndsWithMsg(failureText)) return Guarded(failureText, body);
  return GuardedFixed(failureText, body);
}

// The whole text as a signed decimal 64-bit integer.
int64_t DecimalToInt64(const Text& text) {
  // from_chars reads char, not char16_t, hence the conversion. A character outside ASCII becomes
  // bytes that are not digits, so it is refused below like any other stray character.
  const std::string ascii = platform::TextToUtf8(text);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // from_chars stops quietly at the first character it cannot use, so the end test is what refuses
  // "12a", where it reads 12 and stops before the "a". Leading blanks, a plus sign and values
  // outside 64 bits come back as an error. Leading zeros are accepted: "0102030001" gives
  // 102030001.
  if (ascii.empty() || error != std::errc() || end != ascii.data() + ascii.size()) {
    throw platform::EConvertError(u"'" + text + u"' is not a valid integer value");
  }
  return value;
}

}  // namespace

// Builds a fresh record for each row and hands it to InsertOne, all under the row's failure text.
// Failures nest: InsertOne puts its own "ERRNO:20200731_102001,Msg:" before the cause, and the
// row's text then goes before that or, if it does not end in ",Msg:", replaces it. The date and
// number are converted even when the script is not ready, so bad row data raises although
// InsertOne would insert nothing.
void TUltDbSrtPms::AddPms(const PermissionRowData& row) {
  UnderFailureText(row.failureText, [&] {
    TObjPermission pms;
    pms.PmsNo = row.pmsNo;
    pms.PmsTitle = row.title;
    // Only the date-time column is filled here; the year, month and day columns are left to
    // PrepareInsert, which InsertOne calls.
    pms.SysAddDTime = platform::StrToDateTime(row.addTime);
    // The id is the permission number read as an integer, so it loses the leading zero that PmsNo
    // keeps. A row with a numberFailureText gets a second, inner guard around the conversion
    // alone; what that raises still passes through the outer guard of the row.
    pms.SysTheId = row.numberFailureText != nullptr
                       ? UnderFailureText(row.numberFailureText, [&] { return DecimalToInt64(pms.PmsNo); })
                       : DecimalToInt64(pms.PmsNo);
    InsertOne(pms);
  });
}

// Each call is an INSERT of its own, and no transaction is opened here; a caller that wants all
// rows or none has to provide it. PmsNo is the primary key, so a number may be listed only once. A
// new row needs four things: its entry in kPermissionRows, a declaration in the class, a
// definition below and a call at its place in the order. If the entry is missing, the code still
// compiles and Row raises when the call is reached.
void TUltDbSrtPms::InsertAll() {
  AddPms_0102030001();
  AddPms_0102090001();
  AddPms_0103310051();
  AddPms_0103510001();
  AddPms_0103510004();
  AddPms_0121000001();
  AddPms_0121000002();
  AddPms_0121000003();
  AddPms_0121000005();
  AddPms_0121000050();
  AddPms_0121000051();
  AddPms_0121000052();
  AddPms_0121000053();
  AddPms_0121000054();
  AddPms_0121000055();
  AddPms_0121000056();
  AddPms_0121000057();
  AddPms_0122000001();
  AddPms_0122000003();
  AddPms_0122000005();
  AddPms_0122000071();
  AddPms_0122000072();
  AddPms_0123000001();
  AddPms_0123000005();
  AddPms_0123000006();
  AddPms_0123000051();
  AddPms_0123000052();
  AddPms_0123000053();
  AddPms_0124000001();
  AddPms_0125000001();
  AddPms_0127000051();
  AddPms_0127000052();
  AddPms_0127000053();
  AddPms_0128000003();
  AddPms_0128000005();
  AddPms_0128000051();
  AddPms_0132000001();
  AddPms_0133000001();
  AddPms_0134000001();
  AddPms_0135000001();
  AddPms_0135000051();
  AddPms_0135000052();
  AddPms_0136000001();
  AddPms_0137000001();
  AddPms_0139000001();
  AddPms_0301000001();
  AddPms_0302000001();
  AddPms_0303000001();
  AddPms_0304000001();
  AddPms_0306000001();
  AddPms_0306000003();
  // From here on the numbers are above 2147483647, the largest 32-bit signed value, so the ids
  // made from them need the 64-bit conversion.
  AddPms_9902010001();
  AddPms_9902010002();
  AddPms_9903010001();
  AddPms_9999010101();
  AddPms_9999010201();
  AddPms_9999010301();
  AddPms_9999010401();
  AddPms_9999020101();
  AddPms_9999030101();
}

// In each of these definitions the number in the method name and the one in the literal have to
// agree; the compiler does not compare them. A wrong but existing number would insert another
// row's data and then collide on the primary key with that row's own call.
void TUltDbSrtPms::AddPms_0102030001() { AddPms(Row(u"0102030001")); }
void TUltDbSrtPms::AddPms_0102090001() { AddPms(Row(u"0102090001")); }
void TUltDbSrtPms::AddPms_0103310051() { AddPms(Row(u"0103310051")); }
void TUltDbSrtPms::AddPms_0103510001() { AddPms(Row(u"0103510001")); }
void TUltDbSrtPms::AddPms_0103510004() { AddPms(Row(u"0103510004")); }
void TUltDbSrtPms::AddPms_0121000001() { AddPms(Row(u"0121000001")); }
void TUltDbSrtPms::AddPms_0121000002() { AddPms(Row(u"0121000002")); }
void TUltDbSrtPms::AddPms_0121000003() { AddPms(Row(u"0121000003")); }
void TUltDbSrtPms::AddPms_0121000005() { AddPms(Row(u"0121000005")); }
void TUltDbSrtPms::AddPms_0121000050() { AddPms(Row(u"0121000050")); }
void TUltDbSrtPms::AddPms_0121000051() { AddPms(Row(u"0121000051")); }
void TUltDbSrtPms::AddPms_0121000052() { AddPms(Row(u"0121000052")); }
void TUltDbSrtPms::AddPms_0121000053() { AddPms(Row(u"0121000053")); }
void TUltDbSrtPms::AddPms_0121000054() { AddPms(Row(u"0121000054")); }
void TUltDbSrtPms::AddPms_0121000055() { AddPms(Row(u"0121000055")); }
void TUltDbSrtPms::AddPms_0121000056() { AddPms(Row(u"0121000056")); }
void TUltDbSrtPms::AddPms_0121000057() { AddPms(Row(u"0121000057")); }
void TUltDbSrtPms::AddPms_0122000001() { AddPms(Row(u"0122000001")); }
void TUltDbSrtPms::AddPms_0122000003() { AddPms(Row(u"0122000003")); }
void TUltDbSrtPms::AddPms_0122000005() { AddPms(Row(u"0122000005")); }
void TUltDbSrtPms::AddPms_0122000071() { AddPms(Row(u"0122000071")); }
void TUltDbSrtPms::AddPms_0122000072() { AddPms(Row(u"0122000072")); }
void TUltDbSrtPms::AddPms_0123000001() { AddPms(Row(u"0123000001")); }
void TUltDbSrtPms::AddPms_0123000005() { AddPms(Row(u"0123000005")); }
void TUltDbSrtPms::AddPms_0123000006() { AddPms(Row(u"0123000006")); }
void TUltDbSrtPms::AddPms_0123000051() { AddPms(Row(u"0123000051")); }
void TUltDbSrtPms::AddPms_0123000052() { AddPms(Row(u"0123000052")); }
void TUltDbSrtPms::AddPms_0123000053() { AddPms(Row(u"0123000053")); }
void TUltDbSrtPms::AddPms_0124000001() { AddPms(Row(u"0124000001")); }
void TUltDbSrtPms::AddPms_0125000001() { AddPms(Row(u"0125000001")); }
void TUltDbSrtPms::AddPms_0127000051() { AddPms(Row(u"0127000051")); }
void TUltDbSrtPms::AddPms_0127000052() { AddPms(Row(u"0127000052")); }
void TUltDbSrtPms::AddPms_0127000053() { AddPms(Row(u"0127000053")); }
void TUltDbSrtPms::AddPms_0128000003() { AddPms(Row(u"0128000003")); }
void TUltDbSrtPms::AddPms_0128000005() { AddPms(Row(u"0128000005")); }
void TUltDbSrtPms::AddPms_0128000051() { AddPms(Row(u"0128000051")); }
void TUltDbSrtPms::AddPms_0132000001() { AddPms(Row(u"0132000001")); }
void TUltDbSrtPms::AddPms_0133000001() { AddPms(Row(u"0133000001")); }
void TUltDbSrtPms::AddPms_0134000001() { AddPms(Row(u"0134000001")); }
void TUltDbSrtPms::AddPms_0135000001() { AddPms(Row(u"0135000001")); }
void TUltDbSrtPms::AddPms_0135000051() { AddPms(Row(u"0135000051")); }
void TUltDbSrtPms::AddPms_0135000052() { AddPms(Row(u"0135000052")); }
void TUltDbSrtPms::AddPms_0136000001() { AddPms(Row(u"0136000001")); }
void TUltDbSrtPms::AddPms_0137000001() { AddPms(Row(u"0137000001")); }
void TUltDbSrtPms::AddPms_0139000001() { AddPms(Row(u"0139000001")); }
void TUltDbSrtPms::AddPms_0301000001() { AddPms(Row(u"0301000001")); }
void TUltDbSrtPms::AddPms_0302000001() { AddPms(Row(u"0302000001")); }
void TUltDbSrtPms::AddPms_0303000001() { AddPms(Row(u"0303000001")); }
void TUltDbSrtPms::AddPms_0304000001() { AddPms(Row(u"0304000001")); }
void TUltDbSrtPms::AddPms_0306000001() { AddPms(Row(u"0306000001")); }
void TUltDbSrtPms::AddPms_0306000003() { AddPms(Row(u"0306000003")); }
void TUltDbSrtPms::AddPms_9902010001() { AddPms(Row(u"9902010001")); }
void TUltDbSrtPms::AddPms_9902010002() { AddPms(Row(u"9902010002")); }
void TUltDbSrtPms::AddPms_9903010001() { AddPms(Row(u"9903010001")); }
void TUltDbSrtPms::AddPms_9999010101() { AddPms(Row(u"9999010101")); }
void TUltDbSrtPms::AddPms_9999010201() { AddPms(Row(u"9999010201")); }
void TUltDbSrtPms::AddPms_9999010301() { AddPms(Row(u"9999010301")); }
void TUltDbSrtPms::AddPms_9999010401() { AddPms(Row(u"9999010401")); }
void TUltDbSrtPms::AddPms_9999020101() { AddPms(Row(u"9999020101")); }
void TUltDbSrtPms::AddPms_9999030101() { AddPms(Row(u"9999030101")); }

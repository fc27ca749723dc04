/*
 * Answers a handful of permission numbers from model lists built at load, without touching the
 * catalogue. AnswerFixedRule finds the number's entry in kFixedRules, then tests the base name
 * against that entry's lists.
 */
#include "catalogue/PermissionRules.h"

#include "catalogue/data/ModelNames.h"
#include "runtime/CommonFunctions.h"

namespace {

// Puts a comma on both sides of every name: "A" and "B" give ",A,B,", and no names give a single
// ",".
Text ModelList(std::initializer_list<Text> names) {
  Text list = u",";
  for (const Text& name : names) list += name + u",";
  return list;
}

}  // namespace

const Text FTN_Ethernet_GetType01IsY = ModelList({PrtBasName_1017()});
const Text FTN_0101000001_01IsY = ModelList({PrtBasName_1004()});
const Text FTN_0102010001_01IsY = ModelList({PrtBasName_1004()});
const Text FTN_0102020001_02IsY = ModelList({PrtBasName_1004()});
const Text FTN_0301000001_01IsY = ModelList({ListModelName_VR_U750()});
const Text FTN_0301000001_02IsY = ModelList({PrtBasName_2004()});
const Text FTN_0301000001_03IsY = ModelList({PrtBasName_1015()});
const Text FTN_9901000001_01IsY = ModelList(
    {ListModelName_oG7R(), ListModelName_oG7T(), ListModelName_oK7R(), ListModelName_oK7T(),
     ListModelName_oU7V(), PrtBasName_1042(), ListModelName_oU7F(), ListModelName_oU7T(),
     ListModelName_oY7F(), ListModelName_oY7R()});

std::atomic<int32_t> Permission_Ethernet_GetType = 0;
std::atomic<int32_t> Permission_PrintConfigInfo_Type = 0;

namespace {

// A list tested by a fixed rule and the value it gives; the first list that
// holds the name decides.
struct ListValue {
  // Null in the entries a rule does not use, because the initialiser leaves them zeroed;
  // AnswerFixedRule skips those.
  const Text* list;
  int32_t value;
};

struct FixedRule {
  std::u16string_view number;
  ListValue lists[3];
  const char16_t* tip;
};

const FixedRule kFixedRules[] = {
    {u"0101000001", {{&FTN_0101000001_01IsY, 1}},
     u"Tip:[0]表示[未知或自定义处理],[1]表示[需要执行ManuId这条指令]"},
    {u"0102010001", {{&FTN_0102010001_01IsY, 1}},
     u"Tip:[0]表示[未知或自定义处理],[1]表示[使用附加提示信息1]"},
    {u"0102020001", {{&FTN_0102020001_02IsY, 2}},
     u"Tip:[0]表示[未知或自定义处理],[1]表示[支持读取支持设置],[2]表示[支持读取不支持设置]"},
    {u"0301000001",
     {{&FTN_0301000001_01IsY, 1}, {&FTN_0301000001_02IsY, 2}, {&FTN_0301000001_03IsY, 3}},
     u"Tip:[0]表示[未知或自定义处理],[1]表示[UTILITIES__R_SELFPRINT],[2]表示[SELFTEST],[3]"
     u"表示[1b 1b 00]"},
    {u"9901000001", {{&FTN_9901000001_01IsY, 1}},
     u"Tip:[0]表示[未知或自定义处理],[1]表示[支持打印机固件版本更新检测]"},
};

}  // namespace

bool AnswerFixedRule(const Text& number, const Text& baseName, PermissionAnswer& answer) {
  for (const FixedRule& rule : kFixedRules) {
    if (number != rule.number) continue;
    answer.found = true;
    answer.tip = rule.tip;
    // A name in none of the lists is still an answer: found, with value 0 and the rule's tip.
    answer.value = 0;
    // List order matters for "0301000001": a name in both its first and third lists would give 1,
    // not 3.
    for (const ListValue& lv : rule.lists) {
      if (lv.list != nullptr && IsNameInList(baseName, *lv.list)) {
        answer.value = lv.value;
        break;
      }
    }
    return true;
  }
  // Leaves answer untouched, so the caller can turn to the catalogue.
  return false;
}

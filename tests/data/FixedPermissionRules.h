// The five permission numbers that built-in rules answer from the printer
// base name, whatever the catalogue holds: each rule's Tip, and the names to
// which a rule gives a value other than 0. Every other name, the empty one
// included, gets 0; all of them get Found 1 and the rule's Tip.
//
// Written out apart from the library's own rules, so that a wrong list there
// cannot agree with a copy of itself here.
#pragma once

#include <cstdint>

namespace expected {

struct FixedRuleTip {
  const char* number;
  const char* tip;
};

inline constexpr FixedRuleTip kFixedRuleTips[] = {
    {"0101000001", "Tip:[0]表示[未知或自定义处理],[1]表示[需要执行ManuId这条指令]"},
    {"0102010001", "Tip:[0]表示[未知或自定义处理],[1]表示[使用附加提示信息1]"},
    {"0102020001", "Tip:[0]表示[未知或自定义处理],[1]表示[支持读取支持设置],[2]表示[支持读取不支持设置]"},
    {"0301000001", "Tip:[0]表示[未知或自定义处理],[1]表示[UTILITIES__R_SELFPRINT],[2]表示[SELFTEST],[3]表示[1b 1b 00]"},
    {"9901000001", "Tip:[0]表示[未知或自定义处理],[1]表示[支持打印机固件版本更新检测]"},
};

struct FixedRuleValue {
  const char* number;
  const char* baseName;
  int32_t value;
};

inline constexpr FixedRuleValue kFixedRuleValues[] = {
    {"0101000001", "VR-B510", 1},
    {"0102010001", "VR-B510", 1},
    {"0102020001", "VR-B510", 2},
    {"0301000001", "VR-U750", 1},
    {"0301000001", "C66T", 2},
    {"0301000001", "E9", 3},
    {"9901000001", "oG7R", 1},
    {"9901000001", "oG7T", 1},
    {"9901000001", "oK7R", 1},
    {"9901000001", "oK7T", 1},
    {"9901000001", "oU7V", 1},
    {"9901000001", "oU7R", 1},
    {"9901000001", "oU7F", 1},
    {"9901000001", "oU7T", 1},
    {"9901000001", "oY7F", 1},
    {"9901000001", "oY7R", 1},
};

}  // namespace expected

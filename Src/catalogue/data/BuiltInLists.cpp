#include "catalogue/data/BuiltInLists.h"

#include "catalogue/data/ModelNames.h"

namespace {

// These two models have no printer-number constant; their GUIDs are as fixed as
// those of the constants and differ from every other one.
constexpr const char16_t kPrtNo_2001[] = u"PL500__ZLZ505__01 A8C53244DB054B3998820DA60B35D582";
constexpr const char16_t kPrtNo_2002[] = u"PL500__ZLZ707__01 37B19ABD55FB4CC788D9B4E3EEA94C28";

}  // namespace

// Modules in index order; a module's printers are added in the order listed.
const SwModuleData kSwModules[10] = {
  // Id, Name, Remark, Index, control name, supported printers
  {u"5B5815C0587349A5AD0ED545C4FDE904", u"波特率", u"波特率",  1, u"波特率", {PrtNo_1001, nullptr}},
  {u"5B1678D24064416E883BAFC2C22CAFD1", u"打印浓度", u"打印浓度",  2, u"打印浓度", {PrtNo_1001, nullptr}},
  {u"B29AB26C766E40F896A1B4C28C1D320E", u"蜂鸣器音量", u"蜂鸣器音量",  3, u"蜂鸣器音量", {PrtNo_1001, nullptr}},
  {u"4118DC334DBA4566B2BBED49079EB711", u"背光亮度", u"背光亮度",  4, u"背光亮度", {PrtNo_1001, nullptr}},
  {u"C0953051E5D242188B76F0B249E4CDB1", u"打印速度", u"打印速度",  5, u"打印速度", {PrtNo_1001, nullptr}},
  {u"B578E31F09ED482AA0118F495A77A61C", u"切刀位置", u"切刀位置",  6, u"切刀位置", {PrtNo_1001, nullptr}},
  {u"613BDA798D154C34A0672F2E95550EB8", u"重打功能开关", u"重打功能开关",  7, u"重打功能开关", {PrtNo_1001, nullptr}},
  {u"5D50181458C7473BAAD56F9375C542B7", u"纸张类型", u"纸张类型",  8, u"纸张类型", {PrtNo_1001, nullptr}},
  {u"A8FA88D46CBC42728CFF2DE612EC9F26", u"黑标光电对", u"(0:透射,1:反射)",  9, u"黑标光电对", {PrtNo_1001, nullptr}},
  {u"9BC75CC060CD471CA6E86B568FD771B5", u"关机时间", u"(...)", 10, u"...cmbPowerDown...", {PrtNo_1003, PrtNo_1002}},
};

#define PRT(id, ...) {id, PrtNo_##id, nullptr, PrtDefName_##id, PrtBasName_##id, __VA_ARGS__}
#define OWN_PRT(id, prtNo, ...) {id, nullptr, prtNo, PrtDefName_##id, PrtBasName_##id, __VA_ARGS__}

// Only 1001 and 1003 are catalogue models as well.
const BuiltInPrtData kBuiltInPrts[8] = {
  // RemarkId                PrtTitle, PrtType
  PRT(1001,                 u"", 2),
  PRT(1003,                 u"...", 2),
  PRT(1004,                 u"...", 3),
  PRT(1005,                 u"...", 2),
  PRT(2003,                 u"...", 2),
  PRT(1002,                 u"(Halvor协议)(产品名称 [3英寸 便携式 热敏 标签打印机])(新创 机型)", 2),
  OWN_PRT(2001, kPrtNo_2001, u"", 2),
  OWN_PRT(2002, kPrtNo_2002, u"产品名称:标签打印机 ZLZ707-USB+串口+以太网-黑色+紫色半透明视窗-带碳带-中文 Quorin", 2),
};

#undef OWN_PRT
#undef PRT

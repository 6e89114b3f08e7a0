/*
 * Holds the window's caption, one row per control, the Tab order and the radio-group lookup.
 * SpecOf indexes kControlTable by a Control's numeric value, so each row must sit at its enum
 * value's position. OtherRadioButtonsOf reads group runs from the kJoinsGroup flags and the row
 * order.
 */
#include "app/control_table.h"

#include "core/texts.h"

namespace velmora {

namespace {
// Text colours for the rows; the group boxes use StatusColor::kBlue instead.
constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kMagenta = 0xFF00FF;
}  // namespace

// Converted from code page 936 when the window is created.
const char* const kWindowCaption = "Velmora1.5";

// clang-format off
const std::array<ControlSpec, kControlCount> kControlTable = {{
  {Control::标签1, "标签1", ControlKind::kLabel, std::nullopt, 21, 8, 216, 24, "为了加快优化速度，请指定LOL安装盘符：\r\n", kBlack, false, kPlain, std::nullopt},
  {Control::驱动器框2, "驱动器框2", ControlKind::kDriveChooser, std::nullopt, 256, 11, 88, 20, "", kBlack, false, kPlain, std::nullopt},
  {Control::标签3, "标签3", ControlKind::kLabel, std::nullopt, 21, 32, 296, 24, NoDriveTip, kMagenta, false, kLiteral, std::nullopt},
  {Control::分组框1, "分组框1", ControlKind::kGroupBox, std::nullopt, 14, 64, 336, 120, "优化相关", StatusColor::kBlue, false, kPlain, std::nullopt},
  {Control::选择框_Cross, "选择框_Cross", ControlKind::kCheckBox, Control::分组框1, 24, 14, 88, 36, "Cross:提帧", kBlack, false, kPlain, std::nullopt},
  {Control::选择框_DX11, "选择框_DX11", ControlKind::kCheckBox, Control::分组框1, 24, 51, 114, 32, "DX11测试模式 ->", kBlack, false, kPlain, std::nullopt},
  {Control::选择框_log, "选择框_log", ControlKind::kCheckBox, Control::分组框1, 128, 16, 88, 32, "log文件清除", kBlack, false, kPlain, std::nullopt},
  {Control::选择框_电源, "选择框_电源", ControlKind::kCheckBox, Control::分组框1, 232, 21, 98, 24, "卓越性能电源", kBlack, false, kPlain, std::nullopt},
  {Control::选择框_ALL, "选择框_ALL", ControlKind::kCheckBox, Control::分组框1, 24, 89, 112, 21, "以上全选", kBlack, false, kPlain, std::nullopt},
  {Control::超级按钮1, "超级按钮1", ControlKind::kFlatButton, Control::分组框1, 133, 54, 64, 24, "点我恢复", kBlack, false, kPlain, Control::选择框_DX11},
  {Control::按钮1, "按钮1", ControlKind::kPushButton, Control::分组框1, 264, 76, 64, 28, "确定", kBlack, false, kPlain, std::nullopt},
  {Control::分组框2, "分组框2", ControlKind::kGroupBox, std::nullopt, 14, 190, 336, 66, "LOL国服主页替换", StatusColor::kBlue, false, kPlain, std::nullopt},
  {Control::单选框1, "单选框1", ControlKind::kRadioButton, Control::分组框2, 14, 29, 80, 24, "空白主页", kBlack, true, kPlain, std::nullopt},
  {Control::单选框2, "单选框2", ControlKind::kRadioButton, Control::分组框2, 100, 30, 80, 24, "美服主页", kBlack, false, kJoinsGroup, std::nullopt},
  {Control::按钮2, "按钮2", ControlKind::kPushButton, Control::分组框2, 182, 26, 64, 28, "确定", kBlack, false, kPlain, std::nullopt},
  {Control::按钮3, "按钮3", ControlKind::kPushButton, Control::分组框2, 262, 26, 64, 28, "时光机", kBlack, false, kPlain, std::nullopt},
  {Control::标签4, "标签4", ControlKind::kLabel, std::nullopt, 70, 260, 227, 32, "", kBlack, false, kCentred | kLiteral, std::nullopt},
}};

// Lists all twelve controls that are not labels or group boxes, starting at 按钮1 rather than in
// table order.
const std::array<Control, 12> kTabOrder = {
  Control::按钮1, Control::按钮2, Control::单选框1, Control::单选框2, Control::驱动器框2, Control::按钮3,
  Control::选择框_DX11, Control::选择框_Cross, Control::选择框_log, Control::选择框_ALL, Control::选择框_电源,
  Control::超级按钮1,
};
// clang-format on

const ControlSpec& SpecOf(Control control) { return kControlTable[static_cast<std::size_t>(control)]; }

std::vector<Control> OtherRadioButtonsOf(Control control) {
  std::vector<Control> others;
  // A control that is not a radio button has no group partners, so the result is empty.
  if (SpecOf(control).kind != ControlKind::kRadioButton) return others;
  // The row index is the enum value, matching SpecOf.
  std::size_t first = static_cast<std::size_t>(control);
  while (first > 0 && Has(kControlTable[first], kJoinsGroup)) --first;
  for (std::size_t i = first; i < kControlTable.size(); ++i) {
    const ControlSpec& row = kControlTable[i];
    // The first later row that starts its own group ends the run. From 12, row 13 joins and row 14
    // (按钮2) breaks, so 单选框2 yields {单选框1}.
    if (i > first && !Has(row, kJoinsGroup)) break;
    // Rows in the run that are not radio buttons are passed over, and so is the control itself.
    if (row.kind == ControlKind::kRadioButton && row.id != control) others.push_back(row.id);
  }
  return others;
}

}  // namespace velmora

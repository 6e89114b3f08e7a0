#include <gtest/gtest.h>

#include "app/control_table.h"
#include "app/start_up.h"
#include "core/texts.h"
#include "tests/support/test_app.h"

namespace velmora {
namespace {

TEST(StartState, AppStateStartsEmpty) {
  const AppState state;
  EXPECT_EQ(state.installRoot, "");
  EXPECT_EQ(state.foundFiles.Size(), 0);
  EXPECT_EQ(state.foundCount, 0);
}

// The stand-in starts from the same table the window is built from: both
// refusal tests report that no drive has been chosen.
TEST(StartState, ControlsStartAsTheTableSays) {
  TestApp t;
  EXPECT_EQ(t.controls.Caption(Control::标签3), AnsiText(NoDriveTip));
  EXPECT_EQ(t.controls.TextColor(Control::标签3), 0xFF00FFu);
  EXPECT_EQ(t.controls.Caption(Control::标签4), "");
  EXPECT_EQ(t.controls.TextColor(Control::标签4), 0u);
  EXPECT_EQ(t.controls.Caption(Control::标签1), AnsiText("为了加快优化速度，请指定LOL安装盘符：\r\n"));
  for (const ControlSpec& row : kControlTable) {
    EXPECT_EQ(t.controls.Caption(row.id), AnsiText(row.caption)) << row.name;
    EXPECT_EQ(t.controls.Ticked(row.id), row.id == Control::单选框1) << row.name;
  }
}

TEST(StartState, RadioButtonsFormOneGroup) {
  TestApp t;
  t.controls.SetTicked(Control::单选框2, true);
  EXPECT_FALSE(t.controls.Ticked(Control::单选框1));
  EXPECT_TRUE(t.controls.Ticked(Control::单选框2));
  t.controls.SetTicked(Control::单选框1, true);
  EXPECT_TRUE(t.controls.Ticked(Control::单选框1));
  EXPECT_FALSE(t.controls.Ticked(Control::单选框2));
}

// The window and the stand-in both take the groups from the table: the
// two radio buttons clear each other and nothing else.
TEST(ControlTable, RadioGroupsComeFromTheTable) {
  for (const ControlSpec& row : kControlTable) {
    std::vector<Control> expected;
    if (row.id == Control::单选框1) expected = {Control::单选框2};
    if (row.id == Control::单选框2) expected = {Control::单选框1};
    EXPECT_EQ(OtherRadioButtonsOf(row.id), expected) << row.name;
  }
  TestApp t;
  t.controls.SetTicked(Control::选择框_ALL, true);
  t.controls.SetTicked(Control::单选框2, true);
  EXPECT_TRUE(t.controls.Ticked(Control::选择框_ALL));
}

TEST(StartDirectoryFor, IsTheProgramsDirectoryWithARootMadeAbsolute) {
  EXPECT_EQ(StartDirectoryFor("D:\\Tools\\Velmora"), "D:\\Tools\\Velmora");
  EXPECT_EQ(StartDirectoryFor("D:"), "D:\\");
  EXPECT_EQ(StartDirectoryFor("\\\\server\\share"), "\\\\server\\share");
  EXPECT_EQ(StartDirectoryFor("D:\\英雄"), "D:\\英雄");
}

}  // namespace
}  // namespace velmora

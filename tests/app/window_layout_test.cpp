/*
 * Checks the layout functions the window is built from: scaling the control table's rectangles to
 * a DPI, centring the window on a screen, mapping numeric control ids back to controls, and moving
 * through the tab order. Expected rectangles are written as the table's 96-DPI values, with a
 * group child's rectangle given as its group's offset plus its own, so any change to the table
 * shows up here.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/window_layout.h"

namespace velmora {
namespace {

// Each case is value * dpi / 96 rounded half away from zero: 369 at 120 is 461.25 and gives 461,
// and -3 at 144 is -4.5 and gives -5.
TEST(ScaleToDpi, RoundsLikeMulDiv) {
  struct Case {
    int value, dpi, expected;
  };
  const Case cases[] = {
      {369, 96, 369}, {369, 120, 461},  // 461.25
      {369, 144, 554},                  // 553.5 rounds up
      {21, 144, 32},                    // 31.5 rounds up
      {133, 120, 166},                  // 166.25
      {-3, 144, -5},                    // -4.5 rounds away from zero
      {0, 192, 0},  {88, 192, 176},
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleToDpi(c.value, c.dpi), c.expected) << c.value << " at " << c.dpi;
}

// At 96 DPI every control is exactly where the table puts it, children of a
// group box moved by the group's offset.
TEST(ControlRect, At96DpiIsTheTablesRectangleInClientCoordinates) {
  EXPECT_EQ(ControlRect(Control::标签1, 96), (PixelRect{21, 8, 216, 24}));
  EXPECT_EQ(ControlRect(Control::分组框1, 96), (PixelRect{14, 64, 336, 120}));
  EXPECT_EQ(ControlRect(Control::选择框_Cross, 96), (PixelRect{14 + 24, 64 + 14, 88, 36}));
  EXPECT_EQ(ControlRect(Control::超级按钮1, 96), (PixelRect{14 + 133, 64 + 54, 64, 24}));
  EXPECT_EQ(ControlRect(Control::单选框2, 96), (PixelRect{14 + 100, 190 + 30, 80, 24}));
  EXPECT_EQ(ControlRect(Control::按钮3, 96), (PixelRect{14 + 262, 190 + 26, 64, 28}));
  EXPECT_EQ(ControlRect(Control::标签4, 96), (PixelRect{70, 260, 227, 32}));
}

TEST(ControlRect, DriveChooserIsCreatedTallEnoughForItsList) {
  // At 144 DPI every figure is multiplied by 1.5: the top 11 becomes 16.5, rounded to 17, and the
  // height 80 becomes 120.
  EXPECT_EQ(ControlRect(Control::驱动器框2, 96), (PixelRect{256, 11, 88, 80}));
  EXPECT_EQ(ControlRect(Control::驱动器框2, 144), (PixelRect{384, 17, 132, 120}));
}

// Scaling the absolute position keeps a child on the same scaled spot
// whatever the rounding of its group's offset.
TEST(ControlRect, ScalesTheAbsolutePosition) {
  // These are the 96-DPI figures times 1.25: 38 gives 47.5, rounded to 48; 153 gives 191.25,
  // rounded to 191; 21 gives 26.25, rounded to 26.
  EXPECT_EQ(ControlRect(Control::选择框_ALL, 120), (PixelRect{48, 191, 140, 26}));  // (38,153,112,21)
}

TEST(ControlRect, EveryGroupChildLiesInsideItsGroupAtEveryDpi) {
  for (int dpi : {96, 120, 144, 168, 192}) {
    for (const ControlSpec& row : kControlTable) {
      // Only rows with a parent group box are checked, and all four edges must stay within the
      // group's scaled rectangle.
      if (!row.parent) continue;
      const PixelRect group = ControlRect(*row.parent, dpi);
      const PixelRect child = ControlRect(row.id, dpi);
      EXPECT_GE(child.x, group.x) << row.name << " at " << dpi;
      EXPECT_GE(child.y, group.y) << row.name << " at " << dpi;
      EXPECT_LE(child.x + child.width, group.x + group.width) << row.name << " at " << dpi;
      EXPECT_LE(child.y + child.height, group.y + group.height) << row.name << " at " << dpi;
    }
  }
}

TEST(CentredWindowRect, HalvesTheFreeSpaceRoundingDown) {
  // The window is 369 by 328 at 96 DPI: (1280 - 369) / 2 is 455.5 and becomes 455, and (1024 -
  // 328) / 2 is 348. At 144 DPI it is 554 by 492, the width rounded up from 553.5.
  EXPECT_EQ(CentredWindowRect(1280, 1024, 96), (PixelRect{455, 348, 369, 328}));
  EXPECT_EQ(CentredWindowRect(1366, 767, 96), (PixelRect{498, 219, 369, 328}));  // 997/2, 439/2
  EXPECT_EQ(CentredWindowRect(1920, 1080, 144), (PixelRect{683, 294, 554, 492}));
}

TEST(ControlFromId, MapsEveryControlIdBackAndNothingElse) {
  for (const ControlSpec& row : kControlTable) EXPECT_EQ(ControlFromId(ControlIdOf(row.id)), row.id);
  // Ids run contiguously from kFirstControlId over kControlCount values, so the ids just outside
  // that range, and 0, map to nothing.
  EXPECT_EQ(ControlFromId(kFirstControlId - 1), std::nullopt);
  EXPECT_EQ(ControlFromId(kFirstControlId + kControlCount), std::nullopt);
  EXPECT_EQ(ControlFromId(0), std::nullopt);
}

TEST(NextTabStop, WalksTheTableOrderBothWaysAndWraps) {
  std::optional<Control> focused = Control::按钮1;
  std::vector<Control> forward;
  // From 按钮1, kTabOrder.size() forward steps visit every later stop in order and then wrap back to
  // 按钮1, so 按钮1 must be the first entry of the order.
  for (std::size_t i = 0; i < kTabOrder.size(); ++i) forward.push_back(*(focused = NextTabStop(focused, false)));
  std::vector<Control> expected(kTabOrder.begin() + 1, kTabOrder.end());
  expected.push_back(Control::按钮1);
  EXPECT_EQ(forward, expected);

  EXPECT_EQ(NextTabStop(Control::按钮1, true), Control::超级按钮1);
  EXPECT_EQ(NextTabStop(Control::驱动器框2, true), Control::单选框2);
  EXPECT_EQ(NextTabStop(Control::超级按钮1, false), Control::按钮1);
}

TEST(NextTabStop, FromOutsideTheOrderStartsAtAnEnd) {
  // Nothing focused, a label and a group box all lie outside the order: forward starts at its
  // first stop and backward at its last.
  for (std::optional<Control> focused : {std::optional<Control>{}, std::optional<Control>{Control::标签3},
                                         std::optional<Control>{Control::分组框2}}) {
    EXPECT_EQ(NextTabStop(focused, false), Control::按钮1);
    EXPECT_EQ(NextTabStop(focused, true), Control::超级按钮1);
  }
}

TEST(TabOrder, HoldsEveryControlThatTakesFocusOnce) {
  const std::set<Control> inOrder(kTabOrder.begin(), kTabOrder.end());
  // Equal sizes mean no control appears twice; each table row must then be in the order exactly
  // when it is neither a label nor a group box.
  EXPECT_EQ(inOrder.size(), kTabOrder.size());
  for (const ControlSpec& row : kControlTable) {
    const bool takesFocus = row.kind != ControlKind::kLabel && row.kind != ControlKind::kGroupBox;
    EXPECT_EQ(inOrder.count(row.id) == 1, takesFocus) << row.name;
  }
}

}  // namespace
}  // namespace velmora

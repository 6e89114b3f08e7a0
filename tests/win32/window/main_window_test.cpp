// The main window inside the test process, on the Windows stand-in: what
// handlers read and write through its controls.
#include <gtest/gtest.h>

#include <memory>

#include "app/control_table.h"
#include "app/texts.h"
#include "app/win32/main_window.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_windows_ops.h"
#include "tests/support/fake_windows.h"

namespace velmora {
namespace {

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    windows_.AddDrive('D', DriveKind::kFixed, "游戏盘");
    windows_.AddDrive('E', DriveKind::kCdRom);
    // The chooser selects the drive of the current directory.
    GetCurrentDirectoryW(MAX_PATH, previousDirectory_);
    SetCurrentDirectoryW(L"C:\\");
    window_ = std::make_unique<MainWindow>(state_, windows_);
    ASSERT_TRUE(window_->Open(GetModuleHandleW(nullptr), SW_HIDE));
  }
  void TearDown() override {
    if (window_ && IsWindow(window_->Handle())) DestroyWindow(window_->Handle());
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    SetCurrentDirectoryW(previousDirectory_);
  }
  HWND Handle(Control control) { return controls().Handle(control); }
  Win32Controls& controls() { return window_->controls(); }

  AppState state_;
  FakeWindows windows_;
  std::unique_ptr<MainWindow> window_;
  wchar_t previousDirectory_[MAX_PATH] = L"";
};

std::wstring TextOf(HWND window) {
  wchar_t text[512] = L"";
  GetWindowTextW(window, text, 512);
  return text;
}

// The marker test compares 标签3's caption with the tip byte for byte, so
// the caption must be what was set, also where a conversion would not give
// it back.
TEST_F(MainWindowTest, CaptionsAreTheExactBytesLastSet) {
  EXPECT_EQ(controls().Caption(Control::标签3), AnsiText(NoDriveTip));
  EXPECT_EQ(TextOf(Handle(Control::标签3)), WideFrom936(NoDriveTip));
  for (const AnsiText& text : {AnsiText("D:\\R&D\\LOL"), AnsiText("D:\\英雄联盟"), AnsiText(""),
                               AnsiText("D:\\\x81"), AnsiText("a\xFF\x80z")}) {
    controls().SetCaption(Control::标签3, text);
    EXPECT_EQ(controls().Caption(Control::标签3), text);
  }
  controls().SetCaption(Control::标签4, "D:\\英雄联盟");
  EXPECT_EQ(TextOf(Handle(Control::标签4)), WideFrom936("D:\\英雄联盟"));
}

// The colour handed out when a label or box paints.
TEST_F(MainWindowTest, TextColoursReachThePaintingAndTheBackgroundIsButtonFace) {
  controls().SetTextColor(Control::标签4, StatusColor::kTeal);
  controls().SetTextColor(Control::单选框2, StatusColor::kRed);
  struct Case {
    Control control;
    ColorRef color;
  };
  for (const Case& c : {Case{Control::标签3, 0xFF00FF}, Case{Control::标签4, StatusColor::kTeal},
                        Case{Control::单选框2, StatusColor::kRed}, Case{Control::分组框1, StatusColor::kBlue},
                        Case{Control::标签1, 0}}) {
    SCOPED_TRACE(SpecOf(c.control).name);
    EXPECT_EQ(controls().TextColor(c.control), c.color);
    const HDC dc = CreateCompatibleDC(nullptr);
    const LRESULT brush = SendMessageW(window_->Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(Handle(c.control)));
    EXPECT_EQ(GetTextColor(dc), c.color);
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE)));
    DeleteDC(dc);
  }
}

TEST_F(MainWindowTest, TicksAreTheBoxesStateAndARadioButtonClearsTheOther) {
  EXPECT_TRUE(controls().Ticked(Control::单选框1));
  EXPECT_FALSE(controls().Ticked(Control::选择框_Cross));
  controls().SetTicked(Control::选择框_Cross, true);
  EXPECT_TRUE(controls().Ticked(Control::选择框_Cross));
  EXPECT_EQ(SendMessageW(Handle(Control::选择框_Cross), BM_GETCHECK, 0, 0), BST_CHECKED);

  controls().SetTicked(Control::单选框2, true);
  EXPECT_TRUE(controls().Ticked(Control::单选框2));
  EXPECT_FALSE(controls().Ticked(Control::单选框1));
  controls().SetTicked(Control::单选框1, true);
  EXPECT_FALSE(controls().Ticked(Control::单选框2));
}

TEST_F(MainWindowTest, DriveIsTheChosenItemsLetter) {
  const HWND chooser = Handle(Control::驱动器框2);
  ASSERT_EQ(SendMessageW(chooser, CB_GETCOUNT, 0, 0), 3);
  wchar_t item[64];
  SendMessageW(chooser, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item));
  EXPECT_EQ(std::wstring(item), WideFrom936("D: （硬盘） 游戏盘"));
  // Started in C:, the stand-in's program drive.
  EXPECT_EQ(controls().Drive(), "C");
  SendMessageW(chooser, CB_SETCURSEL, 2, 0);
  EXPECT_EQ(controls().Drive(), "E");
}

TEST_F(MainWindowTest, BusyShowsTheAppStartingCursorOverTheWindow) {
  const LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
  const auto setCursor = [&](Control over) {
    return SendMessageW(window_->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle(over)), overClient);
  };
  controls().SetBusy(true);
  EXPECT_TRUE(controls().Busy());
  EXPECT_TRUE(setCursor(Control::按钮1));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_APPSTARTING));
  controls().SetBusy(false);
  SendMessageW(window_->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window_->Handle()), overClient);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

// Closing marks the state for running searches and ends the message loop.
TEST_F(MainWindowTest, DestroyingTheWindowMarksClosingAndPostsQuit) {
  EXPECT_FALSE(state_.closing);
  DestroyWindow(window_->Handle());
  EXPECT_TRUE(state_.closing);
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 0u);
}

// Esc closes through the main loop's own key handling; a search draining
// messages dispatches the key straight to the control, which ignores it.
TEST_F(MainWindowTest, EscClosesFromTheMainLoopButNotInASearchsDrain) {
  const HWND button = Handle(Control::按钮1);
  PostMessageW(button, WM_KEYDOWN, VK_ESCAPE, 0);
  Win32WindowsOps(AnsiText("C:\\")).DrainMessages();
  EXPECT_TRUE(IsWindow(window_->Handle()));
  EXPECT_FALSE(state_.closing);

  const MSG escape{button, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  EXPECT_TRUE(window_->HandleKey(escape));
  EXPECT_FALSE(IsWindow(window_->Handle()));
  EXPECT_TRUE(state_.closing);
}

TEST_F(MainWindowTest, EnterIsSwallowedAndOtherKeysPassOn) {
  const HWND button = Handle(Control::按钮1);
  EXPECT_TRUE(window_->HandleKey(MSG{button, WM_KEYDOWN, VK_RETURN, 0, 0, {}}));
  EXPECT_FALSE(window_->HandleKey(MSG{button, WM_KEYDOWN, VK_SPACE, 0, 0, {}}));
  EXPECT_FALSE(window_->HandleKey(MSG{button, WM_KEYUP, VK_ESCAPE, 0, 0, {}}));
  // Keys of windows that are not Velmora's are not its business.
  EXPECT_FALSE(window_->HandleKey(MSG{GetDesktopWindow(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}}));
  EXPECT_TRUE(IsWindow(window_->Handle()));
}

}  // namespace
}  // namespace velmora

// The main window inside the test process, on the Windows stand-in: what
// handlers read and write through its controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/control_table.h"
#include "core/texts.h"
#include "app/win32/flat_button.h"
#include "app/win32/main_window.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_windows_ops.h"
#include "tests/support/fake_windows.h"

namespace velmora {
namespace {

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Together with the fake's C: drive, these two give the three chooser items that
    // DriveIsTheChosenItemsLetter counts, in the order C, D, E.
    windows_.AddDrive('D', DriveKind::kFixed, "游戏盘");
    windows_.AddDrive('E', DriveKind::kCdRom);
    // The chooser selects the drive of the current directory.
    GetCurrentDirectoryW(MAX_PATH, previousDirectory_);
    // This must come before the window is built on the next line, because the chooser picks its
    // selection when it is created.
    SetCurrentDirectoryW(L"C:\\");
    window_ = std::make_unique<MainWindow>(state_, windows_);
    // SW_HIDE keeps the window off screen. A failed Open stops the test here, so the tests can
    // assume the controls exist.
    ASSERT_TRUE(window_->Open(GetModuleHandleW(nullptr), SW_HIDE));
  }
  void TearDown() override {
    // Some tests destroy the window themselves, so only a window that still exists is destroyed.
    if (window_ && IsWindow(window_->Handle())) DestroyWindow(window_->Handle());
    MSG message;
    // Empties the queue, including any WM_QUIT the destruction posted, so nothing left over
    // reaches the next test.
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

// Reads the control's UTF-16 text, cut to at most 511 characters.
std::wstring TextOf(HWND window) {
  wchar_t text[512] = L"";
  GetWindowTextW(window, text, 512);
  return text;
}

// The marker test compares 标签3's caption with the tip byte for byte, so
// the caption must be what was set, also where a conversion would not give
// it back.
TEST_F(MainWindowTest, CaptionsAreTheExactBytesLastSet) {
  // Before any search, 标签3 holds NoDriveTip both as stored bytes and as shown wide text.
  EXPECT_EQ(controls().Caption(Control::标签3), AnsiText(NoDriveTip));
  EXPECT_EQ(TextOf(Handle(Control::标签3)), WideFrom936(NoDriveTip));
  for (const AnsiText& text : {AnsiText("D:\\R&D\\LOL"), AnsiText("D:\\英雄联盟"), AnsiText(""),
                               AnsiText("D:\\\x81"), AnsiText("a\xFF\x80z")}) {
    controls().SetCaption(Control::标签3, text);
    EXPECT_EQ(controls().Caption(Control::标签3), text);
  }
  // 标签4 checks the other direction: the wide text the window shows is the code page 936 conversion
  // of the bytes set.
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
  // 标签3, 分组框1 and 标签1 were never set in this test, so their cases check the starting colours:
  // magenta, blue and 0 (black).
  for (const Case& c : {Case{Control::标签3, 0xFF00FF}, Case{Control::标签4, StatusColor::kTeal},
                        Case{Control::单选框2, StatusColor::kRed}, Case{Control::分组框1, StatusColor::kBlue},
                        Case{Control::标签1, 0}}) {
    SCOPED_TRACE(SpecOf(c.control).name);
    EXPECT_EQ(controls().TextColor(c.control), c.color);
    // A fresh DC for each case, so a colour left over from the previous case cannot pass for this
    // one.
    const HDC dc = CreateCompatibleDC(nullptr);
    // WM_CTLCOLORSTATIC goes to the parent with the child's handle. The handler sets the DC's text
    // and background colours and returns the background brush.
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

  // The radio buttons form one group through SetTicked as well: ticking either one clears the
  // other, whichever way round.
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
  // CB_SETCURSEL sends no notification, so Drive() follows the chooser's current selection rather
  // than a value saved when a choice was reported.
  SendMessageW(chooser, CB_SETCURSEL, 2, 0);
  EXPECT_EQ(controls().Drive(), "E");
}

TEST_F(MainWindowTest, BusyShowsTheAppStartingCursorOverTheWindow) {
  // WM_SETCURSOR packs the hit-test code in the low word and the mouse message in the high word.
  const LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
  const auto setCursor = [&](Control over) {
    return SendMessageW(window_->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle(over)), overClient);
  };
  controls().SetBusy(true);
  EXPECT_TRUE(controls().Busy());
  // A true result means the window set the cursor itself, so the default handling did not replace
  // it.
  EXPECT_TRUE(setCursor(Control::按钮1));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, WideId(IDC_APPSTARTING)));
  controls().SetBusy(false);
  // With busy off, the window itself is the target, and the arrow comes back.
  SendMessageW(window_->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window_->Handle()), overClient);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, WideId(IDC_ARROW)));
}

// Closing marks the state for running searches and ends the message loop.
TEST_F(MainWindowTest, DestroyingTheWindowMarksClosingAndPostsQuit) {
  EXPECT_FALSE(window_->searches().Closed());
  DestroyWindow(window_->Handle());
  EXPECT_TRUE(window_->searches().Closed());
  MSG message;
  // A wParam of 0 is the exit code the message loop ends with.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 0u);
}

// Esc closes through the main loop's own key handling; a search draining
// messages dispatches the key straight to the control, which ignores it.
TEST_F(MainWindowTest, EscClosesFromTheMainLoopButNotInASearchsDrain) {
  const HWND button = Handle(Control::按钮1);
  // Posted straight to the button and dispatched by DrainMessages, the key never passes through
  // HandleKey, so the window stays open.
  PostMessageW(button, WM_KEYDOWN, VK_ESCAPE, 0);
  Win32WindowsOps(AnsiText("C:\\")).DrainMessages();
  EXPECT_TRUE(IsWindow(window_->Handle()));
  EXPECT_FALSE(window_->searches().Closed());

  // The fields are hwnd, message, wParam, lParam, time and pt, the same message the main loop
  // would hand to HandleKey.
  const MSG escape{button, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  EXPECT_TRUE(window_->HandleKey(escape));
  EXPECT_FALSE(IsWindow(window_->Handle()));
  EXPECT_TRUE(window_->searches().Closed());
}

TEST_F(MainWindowTest, EnterIsSwallowedAndOtherKeysPassOn) {
  const HWND button = Handle(Control::按钮1);
  // true means the key is consumed. For false the caller goes on with its normal dispatch, so
  // Space still reaches the button.
  EXPECT_TRUE(window_->HandleKey(MSG{button, WM_KEYDOWN, VK_RETURN, 0, 0, {}}));
  EXPECT_FALSE(window_->HandleKey(MSG{button, WM_KEYDOWN, VK_SPACE, 0, 0, {}}));
  EXPECT_FALSE(window_->HandleKey(MSG{button, WM_KEYUP, VK_ESCAPE, 0, 0, {}}));
  // Keys of windows that are not Velmora's are not its business.
  EXPECT_FALSE(window_->HandleKey(MSG{GetDesktopWindow(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}}));
  EXPECT_TRUE(IsWindow(window_->Handle()));
}

TEST_F(MainWindowTest, EveryControlUsesTheStockGuiFontAtTheSystemsDpi) {
  // The same stock handle comes back on each call, so comparing handle values is enough.
  const auto stock = reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT));
  for (const ControlSpec& row : kControlTable) {
    EXPECT_EQ(SendMessageW(Handle(row.id), WM_GETFONT, 0, 0), stock) << row.name;
  }
}

// The flat button painted into a bitmap in each of its looks.
class FlatButtonLook : public MainWindowTest {
 protected:
  struct Picture {
    // Row by row from the top, so pixel (x, y) is at y * width + x.
    std::vector<COLORREF> pixels;
    int width = 0, height = 0;
    COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // The bounding box of pixels in the caption's colour.
    RECT Ink() const {
      // Starts inverted, so when no ink is found left > right, which the caption check tests for.
      // The two-pixel margin keeps the border out of the count.
      RECT ink{width, height, -1, -1};
      for (int y = 2; y < height - 2; ++y) {
        for (int x = 2; x < width - 2; ++x) {
          if (At(x, y) != GetSysColor(COLOR_BTNTEXT)) continue;
          ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y), std::max<LONG>(ink.right, x),
                 std::max<LONG>(ink.bottom, y)};
        }
      }
      return ink;
    }
  };
  // Calls DrawFlatButton directly with a made-up DRAWITEMSTRUCT, so every look can be drawn
  // without moving the mouse or pressing.
  Picture Paint(bool hovered, bool pressed) {
    const HWND button = Handle(Control::超级按钮1);
    RECT client;
    GetClientRect(button, &client);
    Picture picture;
    picture.width = client.right;
    picture.height = client.bottom;
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // A negative height makes the DIB top-down, so row 0 is the top row.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), picture.width, -picture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = pressed ? ODS_SELECTED : 0;
    item.hwndItem = button;
    item.hDC = dc;
    item.rcItem = client;
    DrawFlatButton(item, hovered);
    // GDI may batch drawing, and the flush makes sure it has reached the bits before they are
    // read.
    GdiFlush();
    const auto* raw = static_cast<const std::uint32_t*>(bits);
    for (int i = 0; i < picture.width * picture.height; ++i) {
      // A 32-bit DIB stores each pixel as 0x00RRGGBB, but COLORREF is 0x00BBGGRR, so the channels
      // are reordered.
      picture.pixels.push_back(RGB((raw[i] >> 16) & 0xFF, (raw[i] >> 8) & 0xFF, raw[i] & 0xFF));
    }
    // The old bitmap is selected back in before the DIB is deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return picture;
  }
};

// Adds 32 to each channel, capped at 255. For example, (192,192,192) becomes (224,224,224) and
// (240,240,240) becomes (255,255,255).
COLORREF Lightened(COLORREF color) {
  const auto up = [](int channel) { return std::min(255, channel + 32); };
  return RGB(up(GetRValue(color)), up(GetGValue(color)), up(GetBValue(color)));
}

TEST_F(FlatButtonLook, FlatAtRestRaisedWhenHoveredSunkenAndShiftedWhenPressed) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);

  const Picture rest = Paint(false, false);
  const int w = rest.width, h = rest.height;
  // Two corners, an inner pixel and a top edge pixel all show plain face, so at rest there is no
  // frame at all.
  for (const POINT& p : {POINT{0, 0}, POINT{w - 1, h - 1}, POINT{1, 1}, POINT{w / 2, 0}}) {
    EXPECT_EQ(rest.At(p.x, p.y), face) << "no border at rest, at " << p.x << "," << p.y;
  }

  const Picture hovered = Paint(true, false);
  // Hovered means light on the outer top-left, shadow on the bottom-right and a lightened fill.
  // Pressed swaps the two edges.
  EXPECT_EQ(hovered.At(0, 0), light);
  EXPECT_EQ(hovered.At(w - 1, h - 1), shadow);
  EXPECT_EQ(hovered.At(1, 1), Lightened(face));

  const Picture pressed = Paint(false, true);
  EXPECT_EQ(pressed.At(0, 0), shadow);
  EXPECT_EQ(pressed.At(w - 1, h - 1), light);
  EXPECT_EQ(pressed.At(1, 1), Lightened(face));

  // The caption is drawn, centred, and one pixel right and down while pressed.
  const RECT still = hovered.Ink();
  const RECT down = pressed.Ink();
  ASSERT_LE(still.left, still.right) << "no caption drawn";
  // Centred horizontally within 2 pixels of the middle, which allows for rounding and glyph
  // shapes.
  EXPECT_NEAR((still.left + still.right) / 2, w / 2, 2);
  EXPECT_EQ(down.left, still.left + 1);
  EXPECT_EQ(down.top, still.top + 1);
  // At rest the caption sits where it does when hovered. Only pressing moves it.
  EXPECT_EQ(rest.Ink().left, still.left);
}

}  // namespace
}  // namespace velmora

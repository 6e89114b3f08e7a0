// The real Velmora.exe, watched from another process through window
// messages: its window, controls, drive list, keys and exit.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/texts.h"
#include "app/window_layout.h"
#include "platform/win32/wide_text.h"
#include "tests/win32/harness/harness.h"

namespace velmora::window_test {
namespace {

int Dpi() { return TestSettings().dpi; }

// The drives CMakeLists.txt has the runner map.
constexpr char kTestDrives[] = {'D', 'E', 'F', 'G', 'H', kProgramDrive};

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = Velmora::NewProgramFolder(WideFrom936(std::string(info->test_suite_name()) + "." + info->name()));
  }
  std::unique_ptr<Velmora> Start() {
    auto velmora = Velmora::Start(folder_);
    if (velmora == nullptr) ADD_FAILURE() << "Velmora did not start";
    return velmora;
  }
  std::wstring folder_;
};

TEST_F(WindowTest, OpensCentredWithItsTitleFixedFrameAndMinimiseBoxOnly) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  const HWND window = velmora->Window();
  EXPECT_EQ(WindowText(window), L"Velmora1.5");

  RECT rect;
  GetWindowRect(window, &rect);
  const PixelRect expected =
      CentredWindowRect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), Dpi());
  EXPECT_EQ(rect.right - rect.left, ScaleToDpi(369, Dpi()));
  EXPECT_EQ(rect.bottom - rect.top, ScaleToDpi(328, Dpi()));
  EXPECT_EQ(rect.left, expected.x);
  EXPECT_EQ(rect.top, expected.y);

  const LONG style = GetWindowLongW(window, GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

std::size_t CountOf(const std::vector<COLORREF>& colors, COLORREF color) {
  return static_cast<std::size_t>(std::count(colors.begin(), colors.end(), color));
}

// What the window looks like, read from the screen: the button-face
// background, the magenta tip and the blue group captions (themed group
// boxes would draw them black). Smoothed text leaves only some pixels in
// the exact colour.
TEST_F(WindowTest, PaintsTheBackgroundAndCaptionsInTheirColours) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  velmora->Settle();
  RECT client;
  GetClientRect(velmora->Window(), &client);
  MapWindowPoints(velmora->Window(), HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
  // Below the status line, where no control lies.
  const LONG bottom = ScaleToDpi(292, Dpi()) + 1;
  ASSERT_LT(bottom + 2, client.bottom);
  const std::vector<COLORREF> background = ScreenColors({client.left, client.top + bottom, client.right, client.bottom});
  EXPECT_EQ(CountOf(background, GetSysColor(COLOR_BTNFACE)), background.size());

  struct Case {
    Control control;
    COLORREF text;
  };
  for (const Case& c : {Case{Control::标签3, RGB(255, 0, 255)}, Case{Control::分组框1, RGB(0, 0, 255)},
                        Case{Control::分组框2, RGB(0, 0, 255)}}) {
    SCOPED_TRACE(SpecOf(c.control).name);
    RECT rect = velmora->ScreenRect(c.control);
    // A group box's caption is in its top band.
    if (SpecOf(c.control).kind == ControlKind::kGroupBox) rect.bottom = rect.top + ScaleToDpi(16, Dpi());
    const std::vector<COLORREF> colors = ScreenColors(rect);
    EXPECT_GE(CountOf(colors, c.text), 5u) << "too few pixels in the caption's colour";
    EXPECT_GT(CountOf(colors, GetSysColor(COLOR_BTNFACE)), colors.size() / 2) << "not on button face";
  }
  // The window as it opens, for a person to look at.
  SaveScreenshot(velmora->Window(), L"window");
}

const wchar_t* ExpectedClass(ControlKind kind) {
  switch (kind) {
    case ControlKind::kLabel: return L"Static";
    case ControlKind::kDriveChooser: return L"ComboBox";
    default: return L"Button";
  }
}

LONG ExpectedButtonType(ControlKind kind) {
  switch (kind) {
    case ControlKind::kGroupBox: return BS_GROUPBOX;
    case ControlKind::kCheckBox: return BS_AUTOCHECKBOX;
    case ControlKind::kRadioButton: return BS_AUTORADIOBUTTON;
    case ControlKind::kPushButton: return BS_PUSHBUTTON;
    case ControlKind::kFlatButton: return BS_OWNERDRAW;
    default: return -1;
  }
}

// Every control of the table: a child of the main window (group boxes do
// not forward clicks), of its kind, where the table puts it, with its
// caption and starting state.
TEST_F(WindowTest, EveryControlHasItsClassRectangleCaptionAndState) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  for (const ControlSpec& row : kControlTable) {
    SCOPED_TRACE(row.name);
    const HWND control = velmora->Handle(row.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetAncestor(control, GA_PARENT), velmora->Window());
    EXPECT_EQ(ClassOf(control), ExpectedClass(row.kind));
    EXPECT_TRUE(IsWindowVisible(control));
    EXPECT_TRUE(IsWindowEnabled(control));

    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (ExpectedButtonType(row.kind) >= 0) {
      EXPECT_EQ(style & BS_TYPEMASK, ExpectedButtonType(row.kind));
    }
    const bool wraps = row.kind == ControlKind::kCheckBox || row.kind == ControlKind::kRadioButton ||
                       row.kind == ControlKind::kPushButton;
    if (wraps) {
      EXPECT_TRUE(style & BS_MULTILINE);
    }

    const PixelRect expected = ControlRect(row.id, Dpi());
    const RECT rect = velmora->ClientRect(row.id);
    EXPECT_EQ(rect.left, expected.x);
    EXPECT_EQ(rect.top, expected.y);
    EXPECT_EQ(rect.right - rect.left, expected.width);
    if (row.kind != ControlKind::kDriveChooser) {
      EXPECT_EQ(rect.bottom - rect.top, expected.height);
      EXPECT_EQ(velmora->Caption(row.id), AnsiText(row.caption));
    }
    if (row.kind == ControlKind::kCheckBox || row.kind == ControlKind::kRadioButton) {
      EXPECT_EQ(velmora->Ticked(row.id), row.id == Control::单选框1);
    }
  }
}

TEST_F(WindowTest, LabelsAreSingleLineAndTheInstallRootAndStatusShowAmpersands) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  struct Case {
    Control label;
    bool centred;
    bool literal;
  };
  for (const Case& c : {Case{Control::标签1, false, false}, Case{Control::标签3, false, true},
                        Case{Control::标签4, true, true}}) {
    SCOPED_TRACE(SpecOf(c.label).name);
    const LONG style = GetWindowLongW(velmora->Handle(c.label), GWL_STYLE);
    EXPECT_TRUE(style & SS_CENTERIMAGE);  // one line, vertically centred
    EXPECT_EQ((style & SS_TYPEMASK) == SS_CENTER, c.centred);
    EXPECT_EQ((style & SS_NOPREFIX) != 0, c.literal);
    EXPECT_FALSE(style & WS_BORDER);
  }
}

TEST_F(WindowTest, FlatButtonLiesAboveTheDx11BoxItOverlaps) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  const RECT box = velmora->ClientRect(Control::选择框_DX11);
  const RECT flat = velmora->ClientRect(Control::超级按钮1);
  ASSERT_LT(flat.left, box.right) << "they no longer overlap";
  const LONG top = std::max(flat.top, box.top);
  const LONG bottom = std::min(flat.bottom, box.bottom);
  POINT inBoth{(flat.left + box.right) / 2, (top + bottom) / 2};
  ClientToScreen(velmora->Window(), &inBoth);
  EXPECT_EQ(WindowFromPoint(inBoth), velmora->Handle(Control::超级按钮1));
}

// However tall the locale's font makes the drive chooser, no two controls
// overlap but the two meant to, and the controls inside a group box.
TEST_F(WindowTest, ControlsDoNotOverlapButTheFlatButtonAndItsBox) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  for (const ControlSpec& a : kControlTable) {
    for (const ControlSpec& b : kControlTable) {
      if (static_cast<int>(a.id) >= static_cast<int>(b.id)) continue;
      if (a.kind == ControlKind::kGroupBox || b.kind == ControlKind::kGroupBox) continue;
      if (a.id == Control::选择框_DX11 && b.id == Control::超级按钮1) continue;
      const RECT ra = velmora->ScreenRect(a.id);
      const RECT rb = velmora->ScreenRect(b.id);
      RECT both;
      EXPECT_FALSE(IntersectRect(&both, &ra, &rb)) << a.name << " overlaps " << b.name << " by "
                                                   << both.right - both.left << "x" << both.bottom - both.top << " " << ra.top << "-" << ra.bottom << " " << rb.top << "-" << rb.bottom;
    }
  }
}

// A list to choose from, without typing, that opens right below the box.
// (It is created 80 pixels tall; with common controls 6 the opened list
// then fits up to 30 drives, and Wine reports the dropped rectangle its own
// way, so that height is not checked from outside.)
TEST_F(WindowTest, DriveChooserIsADropDownListThatOpensBelowTheBox) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  const HWND chooser = velmora->Handle(Control::驱动器框2);
  EXPECT_EQ(GetWindowLongW(chooser, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
  velmora->OpenDriveList();
  const RECT box = velmora->ScreenRect(Control::驱动器框2);
  const RECT list = velmora->DriveListRect();
  EXPECT_EQ(list.left, box.left);
  EXPECT_EQ(list.top, box.bottom);
  EXPECT_EQ(list.right, box.right);
  EXPECT_GT(list.bottom, list.top);
}

// Every drive in the order Windows reports them, with the note of its kind;
// the program's own drive is selected though it was started elsewhere.
TEST_F(WindowTest, DriveChooserListsEveryDriveWithItsNoteAndSelectsTheProgramsDrive) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  const std::vector<std::wstring> items = velmora->DriveItems();

  wchar_t roots[512];
  const DWORD length = GetLogicalDriveStringsW(512, roots);
  std::vector<wchar_t> letters;
  for (const wchar_t* root = roots; root < roots + length && *root; root += wcslen(root) + 1) {
    letters.push_back(static_cast<wchar_t>(towupper(root[0])));
  }
  ASSERT_EQ(items.size(), letters.size());
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].substr(0, 2), (std::wstring{letters[i], L':'}));

  const auto item = [&](wchar_t letter) {
    for (const std::wstring& text : items) {
      if (text[0] == letter) return text;
    }
    return std::wstring{};
  };
  EXPECT_EQ(item(L'D'), WideFrom936("D: （硬盘） 游戏盘"));
  EXPECT_EQ(item(L'E'), WideFrom936("E: （光驱）"));
  EXPECT_EQ(item(L'F'), WideFrom936("F: （网络驱动器）"));
  EXPECT_EQ(item(L'G'), L"G:");
  EXPECT_EQ(item(L'H'), WideFrom936("H: （内存虚拟驱动器）"));
  EXPECT_EQ(item(L'P'), WideFrom936("P: （硬盘）"));

  const int selected = velmora->SelectedDriveIndex();
  ASSERT_GE(selected, 0);
  EXPECT_EQ(items[static_cast<std::size_t>(selected)], WideFrom936("P: （硬盘）"));
}

// A program folder whose name has no code page 936 form is made the current
// directory by its UTF-16 name all the same, so its drive is the one selected.
TEST_F(WindowTest, AProgramFolderNamedOutsideCodePage936IsStillTheProgramsOwn) {
  folder_ = Velmora::NewProgramFolder(L"\uD55C\uAD6D");
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  const std::vector<std::wstring> items = velmora->DriveItems();
  const int selected = velmora->SelectedDriveIndex();
  ASSERT_GE(selected, 0);
  EXPECT_EQ(items[static_cast<std::size_t>(selected)], WideFrom936("P: （硬盘）"));
}

TEST_F(WindowTest, BoxesTickOnClickAndTheRadioButtonsFormOneGroup) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  velmora->Click(Control::单选框2);
  EXPECT_TRUE(WaitUntil([&] { return velmora->Ticked(Control::单选框2); }));
  EXPECT_FALSE(velmora->Ticked(Control::单选框1));
  velmora->Click(Control::单选框1);
  EXPECT_TRUE(WaitUntil([&] { return velmora->Ticked(Control::单选框1); }));
  EXPECT_FALSE(velmora->Ticked(Control::单选框2));

  velmora->Click(Control::选择框_log);
  EXPECT_TRUE(WaitUntil([&] { return velmora->Ticked(Control::选择框_log); }));
  velmora->Click(Control::选择框_log);
  EXPECT_TRUE(WaitUntil([&] { return !velmora->Ticked(Control::选择框_log); }));
}

TEST_F(WindowTest, TabVisitsTheTableOrderAndShiftTabWalksItBack) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return velmora->FocusedControl().has_value(); }));
  const Control first = *velmora->FocusedControl();

  std::vector<Control> visited;
  for (std::size_t i = 0; i < kTabOrder.size(); ++i) {
    const std::optional<Control> before = velmora->FocusedControl();
    velmora->PressKey(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return velmora->FocusedControl() != before; })) << "Tab moved nothing";
    visited.push_back(*velmora->FocusedControl());
  }
  // Around once, from wherever the focus started.
  std::vector<Control> expected;
  const auto start = std::find(kTabOrder.begin(), kTabOrder.end(), first);
  ASSERT_NE(start, kTabOrder.end());
  for (std::size_t i = 1; i <= kTabOrder.size(); ++i) {
    expected.push_back(kTabOrder[(static_cast<std::size_t>(start - kTabOrder.begin()) + i) % kTabOrder.size()]);
  }
  EXPECT_EQ(visited, expected);

  velmora->PressKey(VK_TAB, true);
  EXPECT_TRUE(WaitUntil([&] { return velmora->FocusedControl() == NextTabStop(first, true); }));
  // Walking the radio buttons selects none of them.
  EXPECT_TRUE(velmora->Ticked(Control::单选框1));
  EXPECT_FALSE(velmora->Ticked(Control::单选框2));
}

TEST_F(WindowTest, EnterDoesNothing) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  for (Control focus : {Control::按钮1, Control::单选框2, Control::选择框_电源}) {
    SCOPED_TRACE(SpecOf(focus).name);
    SetForegroundWindow(velmora->Window());
    // Tab to the control, press Enter, then Tab once more: once that Tab has
    // moved the focus, the Enter before it has been handled.
    while (velmora->FocusedControl() != focus) {
      const auto before = velmora->FocusedControl();
      velmora->PressKey(VK_TAB);
      ASSERT_TRUE(WaitUntil([&] { return velmora->FocusedControl() != before; }));
    }
    velmora->PressKey(VK_RETURN);
    velmora->PressKey(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return velmora->FocusedControl() == NextTabStop(focus, false); }));
    EXPECT_TRUE(velmora->Running());
    EXPECT_FALSE(velmora->WaitForMessageBox(0).has_value());
    EXPECT_FALSE(velmora->Ticked(Control::选择框_电源));
    EXPECT_TRUE(velmora->Ticked(Control::单选框1));
  }
}

TEST_F(WindowTest, EscClosesTheWindowAndTheProgramEndsWithExitCode0) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  velmora->PressKey(VK_ESCAPE);
  EXPECT_EQ(velmora->WaitForExit(), 0u);
}

TEST_F(WindowTest, EscClosesTheWindowAlsoWhileTheDriveListIsOpen) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  velmora->OpenDriveList();
  velmora->PressKey(VK_ESCAPE);
  EXPECT_EQ(velmora->WaitForExit(), 0u);
}

TEST_F(WindowTest, StartingAndClosingTouchesNoFile) {
  std::map<char, TreeSnapshot> before;
  const auto root = [](char letter) { return std::wstring{static_cast<wchar_t>(letter)} + L":"; };
  for (char drive : kTestDrives) before[drive] = SnapshotTree(root(drive));
  {
    auto velmora = Start();
    ASSERT_NE(velmora, nullptr);
    velmora->Close();
    EXPECT_EQ(velmora->WaitForExit(), 0u);
  }
  // The copy of Velmora.exe made for this start is all there is.
  TreeSnapshot programAfter = SnapshotTree(folder_);
  EXPECT_EQ(programAfter.size(), 1u);
  programAfter.erase(L"Velmora.exe");
  EXPECT_TRUE(programAfter.empty());
  for (char drive : kTestDrives) {
    if (drive == kProgramDrive) continue;
    EXPECT_EQ(SnapshotTree(root(drive)), before[drive]) << drive << ":";
  }
}

// A game install on D: for the drive search to find.
class DriveChoiceTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(WriteTestFile(L"D:\\Games\\LOL\\LeagueClient\\system.yaml", "config: LeagueClient\r\n"));
  }
  void TearDown() override { RemoveTree(L"D:\\Games"); }

  // Moves the highlight of the opened list to drive `letter` with the arrow
  // keys, each move a change of selection only.
  void HighlightInOpenList(Velmora& velmora, wchar_t letter) {
    const std::vector<std::wstring> items = velmora.DriveItems();
    const auto target = std::find_if(items.begin(), items.end(), [&](const std::wstring& item) { return item[0] == letter; });
    ASSERT_NE(target, items.end());
    const int wanted = static_cast<int>(target - items.begin());
    while (velmora.SelectedDriveIndex() != wanted) {
      const int before = velmora.SelectedDriveIndex();
      velmora.PressKey(before < wanted ? VK_DOWN : VK_UP);
      ASSERT_TRUE(WaitUntil([&] { return velmora.SelectedDriveIndex() != before; }));
    }
  }
};

// Choosing in the opened list with Enter ends the selection: the search
// runs and 标签3 shows the install root it found.
TEST_F(DriveChoiceTest, ChoosingADriveInTheListRunsTheSearch) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  velmora->OpenDriveList();
  HighlightInOpenList(*velmora, L'D');
  velmora->PressKey(VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return velmora->Caption(Control::标签3) == "D:\\Games\\LOL"; }))
      << velmora->Caption(Control::标签3);
  velmora->Close();
  EXPECT_EQ(velmora->WaitForExit(), 0u);
}

// Moving through the list and closing it without a choice fires nothing.
TEST_F(DriveChoiceTest, ChangingTheSelectionAloneRunsNoSearch) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  velmora->OpenDriveList();
  HighlightInOpenList(*velmora, L'D');
  SendMessageW(velmora->Handle(Control::驱动器框2), CB_SHOWDROPDOWN, FALSE, 0);
  velmora->Settle();
  EXPECT_FALSE(velmora->DriveListOpen());
  EXPECT_EQ(velmora->Caption(Control::标签3), AnsiText(NoDriveTip));
  velmora->Close();
  EXPECT_EQ(velmora->WaitForExit(), 0u);
}

// Choosing the drive already shown runs the search too.
TEST_F(DriveChoiceTest, ChoosingTheDriveAlreadyShownRunsTheSearch) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  velmora->OpenDriveList();
  HighlightInOpenList(*velmora, L'D');
  SendMessageW(velmora->Handle(Control::驱动器框2), CB_SHOWDROPDOWN, FALSE, 0);
  velmora->Settle();
  ASSERT_EQ(velmora->DriveItems()[static_cast<std::size_t>(velmora->SelectedDriveIndex())][0], L'D');
  // Whatever ran so far, the label now shows something no search writes.
  SendMessageW(velmora->Handle(Control::标签3), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"-"));
  velmora->OpenDriveList();
  velmora->PressKey(VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return velmora->Caption(Control::标签3) == "D:\\Games\\LOL"; }))
      << velmora->Caption(Control::标签3);
  velmora->Close();
  EXPECT_EQ(velmora->WaitForExit(), 0u);
}

// The refusal box of an action taken before any drive was chosen: 按钮3
// finds no install root.
TEST_F(WindowTest, RefusalBoxIsTaskModalWithAStopIcon) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  velmora->Click(Control::按钮3);
  const auto box = velmora->WaitForMessageBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->title, WideFrom936(kNoDriveTitle));
  EXPECT_EQ(box->text, WideFrom936(kNoDriveMessage));
  EXPECT_TRUE(ShowsIcon(*box, WideId(IDI_HAND))) << "not the stop icon";
  EXPECT_EQ(GetWindow(box->box, GW_OWNER), nullptr);
  Velmora::Dismiss(*box);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box->box); }));
  velmora->Close();
  EXPECT_EQ(velmora->WaitForExit(), 0u);
}

}  // namespace
}  // namespace velmora::window_test

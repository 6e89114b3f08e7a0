/*
 * Builds the fixture the window tests share. SetUp gives each test an empty program folder named
 * after it and a fresh game install on D:. TearDown closes any Velmora still running, first
 * dismissing a leftover box, and then removes the install. The helpers drive the window with
 * synchronous BM_CLICK messages. They check caption colours by reading screen pixels and check
 * refusal boxes by title, text and icon.
 */
#include "tests/win32/tweaks_window/tweaks_window_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "platform/win32/wide_text.h"
#include "tests/support/game_install_files.h"

namespace velmora::window_test {
namespace {

// Whether a pixel of smoothed text is mostly `text` drawn over
// `background`: each channel the same blend of the two, at least 60% text.
bool IsMostlyTextColor(COLORREF pixel, COLORREF text, COLORREF background) {
  // Stays -1 until a channel where text and background differ by 64 or more gives a blend factor.
  // If no channel does, the result is false.
  double alpha = -1;
  for (int shift : {0, 8, 16}) {
    const int p = static_cast<int>((pixel >> shift) & 0xFF);
    const int t = static_cast<int>((text >> shift) & 0xFF);
    const int b = static_cast<int>((background >> shift) & 0xFF);
    if (std::abs(t - b) < 64) {
      // On a channel where text and background look alike, the pixel only has to stay within 32 of
      // the background.
      if (std::abs(p - b) > 32) return false;
      continue;
    }
    // Example: text (0,128,128) over (240,240,240) with pixel (60,156,156). Red gives
    // (60-240)/(0-240)=0.75, and green and blue give (156-240)/(128-240)=0.75. The factors agree
    // within 0.2 and reach 0.6, so the result is true.
    const double channelAlpha = static_cast<double>(p - b) / (t - b);
    if (alpha >= 0 && std::abs(channelAlpha - alpha) > 0.2) return false;
    alpha = channelAlpha;
  }
  return alpha >= 0.6;
}

}  // namespace

void GameInstall::Create() {
  // Checked afterwards with ASSERT, so a leftover install stops the test instead of mixing old
  // files into the new tree.
  RemoveTree(L"D:\\WeGameApps");
  ASSERT_FALSE(IsFolder(L"D:\\WeGameApps")) << "an earlier test's install cannot be removed";
  ASSERT_TRUE(WriteTestFile(LiveYaml(), kClientYaml));
  ASSERT_TRUE(WriteTestFile(GameCfg(), kGameCfg));
  for (const AnsiText& file : CrossFiles()) ASSERT_TRUE(WriteTestFile(Path("Cross\\" + file), "cross " + file));
  for (const AnsiText& file : Logs()) ASSERT_TRUE(WriteTestFile(Path(file), "log"));
  for (const AnsiText& file : KeptFiles()) ASSERT_TRUE(WriteTestFile(Path(file), "kept"));
}

void GameInstall::Remove() {
  RemoveTree(L"D:\\WeGameApps");
  EXPECT_FALSE(IsFolder(L"D:\\WeGameApps"));
}

// The suffix is code-page-936 text, joined to kRoot with a backslash before conversion to UTF-16.
std::wstring GameInstall::Path(const AnsiText& suffix) const { return WideFrom936(AnsiText(kRoot) + "\\" + suffix); }

std::vector<AnsiText> GameInstall::Logs() { return GameLogFiles(); }

std::vector<AnsiText> GameInstall::KeptFiles() { return GameKeptFiles(); }

std::vector<AnsiText> GameInstall::CrossFiles() { return {"cross.dat", "data\\z.bin"}; }

void TweaksWindowTest::SetUp() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  // Naming the folder suite.test keeps each test's program folder apart.
  UseProgramFolder(WideFrom936(std::string(info->test_suite_name()) + "." + info->name()));
  game_.Create();
}

void TweaksWindowTest::UseProgramFolder(const std::wstring& name) {
  // Empty, also when a test is repeated: nothing a run left counts.
  RemoveTree(Velmora::NewProgramFolder(name));
  folder_ = Velmora::NewProgramFolder(name);
}

void TweaksWindowTest::TearDown() {
  if (velmora_ != nullptr && velmora_->Running()) {
    // A box a failed test left open would hold the window's close.
    if (const auto box = velmora_->WaitForMessageBox(0)) Velmora::Dismiss(*box);
    velmora_->Close();
    EXPECT_EQ(velmora_->WaitForExit(), 0u);
  }
  // Reset even when Velmora has already exited, so the next test starts without it.
  velmora_.reset();
  game_.Remove();
}

bool TweaksWindowTest::StartOnGameDrive() {
  velmora_ = Velmora::Start(folder_);
  if (velmora_ == nullptr) return false;
  velmora_->ChooseDrive('D');
  // The root showing in 标签3 marks the end of the drive choice; Settle then lets the window finish
  // before the test acts.
  const bool shown = WaitUntil([&] { return velmora_->Caption(Control::标签3) == GameInstall::kRoot; });
  velmora_->Settle();
  EXPECT_TRUE(shown) << "标签3 did not show the install root";
  return shown;
}

void TweaksWindowTest::ClickAndWait(Control control) {
  DWORD_PTR result = 0;
  // With SMTO_BLOCK the call returns only when the window procedure has finished, or after 20 s; a
  // result of 0 means a timeout or a failure.
  EXPECT_NE(SendMessageTimeoutW(velmora_->Handle(control), BM_CLICK, 0, 0, SMTO_BLOCK, 20000, &result), 0)
      << SpecOf(control).name << ": the click was not handled";
}

void TweaksWindowTest::SetTicked(Control box, bool ticked) {
  // A click toggles the box, so it is clicked only when the state differs.
  if (velmora_->Ticked(box) != ticked) ClickAndWait(box);
  EXPECT_EQ(velmora_->Ticked(box), ticked) << SpecOf(box).name;
}

bool TweaksWindowTest::ShowsColor(Control control, COLORREF color) {
  // The caption is taken to be drawn on the button-face colour; at least 5 matching pixels are
  // required below.
  const COLORREF background = GetSysColor(COLOR_BTNFACE);
  return WaitUntil([&] {
    const std::vector<COLORREF> colors = ScreenColors(velmora_->ScreenRect(control));
    // Smoothed text leaves few pixels, if any, in the exact colour.
    return std::count_if(colors.begin(), colors.end(),
                         [&](COLORREF pixel) { return IsMostlyTextColor(pixel, color, background); }) >= 5;
  });
}

void TweaksWindowTest::ExpectRefusal(const char* text, const char* title) {
  const auto box = velmora_->WaitForMessageBox();
  ASSERT_TRUE(box.has_value()) << "no message box";
  EXPECT_EQ(box->title, WideFrom936(title));
  EXPECT_EQ(box->text, WideFrom936(text));
  EXPECT_TRUE(ShowsIcon(*box, WideId(IDI_HAND))) << "not the stop icon";
  Velmora::Dismiss(*box);
  // Waits until the box window is gone before Settle, so the next step does not see it.
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box->box); }));
  velmora_->Settle();
}

}  // namespace velmora::window_test

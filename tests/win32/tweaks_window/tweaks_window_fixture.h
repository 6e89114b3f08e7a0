#pragma once

// A test of the tweaks through the real window: a fresh game install on D:,
// Velmora started from a folder of its own on P: with drive D chosen, and
// the ways a test clicks, waits and looks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/control_table.h"
#include "tests/win32/tweaks_window/game_files.h"
#include "tests/win32/window/harness.h"

namespace velmora::window_test {

// Colours of the program's captions, as the screen shows them.
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kTeal = RGB(0, 128, 128);
inline constexpr COLORREF kRed = RGB(255, 0, 0);

// Where screenshots go (--shots=FOLDER); none are taken without it.

class TweaksWindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes `folder_` the empty folder P:\<name>.
  void UseProgramFolder(const std::wstring& name);
  // Starts Velmora from `folder_` and chooses drive D; true once 标签3
  // shows the install root and the drive's search has ended.
  bool StartOnGameDrive();

  // Clicks a button and waits until the window has handled the click, its
  // handler included: for handlers that show no box. Nothing the test does
  // meanwhile can get in the handler's way (a file the test reads is one
  // the handler cannot write).
  void ClickAndWait(Control control);
  // Clicks a box unless it already shows the state wanted.
  void SetTicked(Control box, bool ticked);
  // Waits until a control's caption shows pixels of `color`.
  bool ShowsColor(Control control, COLORREF color);
  // The refusal box: its title, text and stop icon; pressing OK closes it.
  void ExpectRefusal(const char* text, const char* title);
  // The window as it is now, saved as <name>-<locale>.bmp.
  void SaveScreenshot(const char* name);

  std::wstring folder_;  // Velmora's own folder
  GameInstall game_;
  std::unique_ptr<Velmora> velmora_;
};

}  // namespace velmora::window_test

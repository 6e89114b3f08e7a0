#pragma once

#include <array>
#include <cstddef>

#include "platform/ansi_text.h"

namespace velmora {

// The controls of the main window, by the names of its definition.
enum class Control {
  标签1,
  驱动器框2,
  标签3,
  分组框1,
  选择框_Cross,
  选择框_DX11,
  选择框_log,
  选择框_电源,
  选择框_ALL,
  超级按钮1,
  按钮1,
  分组框2,
  单选框1,
  单选框2,
  按钮2,
  按钮3,
  标签4,
};
constexpr int kControlCount = 17;

// What a control shows that handlers read back, kept for each control by
// the controls that live without a window of their own.
struct ControlState {
  AnsiText caption;
  ColorRef color = 0;
  bool ticked = false;
};
class ControlStates {
 public:
  ControlState& At(Control control) { return states_[static_cast<std::size_t>(control)]; }
  const ControlState& At(Control control) const { return states_[static_cast<std::size_t>(control)]; }

 private:
  std::array<ControlState, kControlCount> states_;
};

// What handlers read and write on the controls. The real window implements
// it, and so does a headless stand-in for unit tests.
class Controls {
 public:
  virtual ~Controls() = default;
  // Caption of a label: exactly the bytes last set.
  virtual AnsiText Caption(Control control) const = 0;
  virtual void SetCaption(Control control, const AnsiText& text) = 0;
  // Text colour of a label or radio button.
  virtual ColorRef TextColor(Control control) const = 0;
  virtual void SetTextColor(Control control, ColorRef color) = 0;
  // State of a check box or radio button.
  virtual bool Ticked(Control control) const = 0;
  virtual void SetTicked(Control control, bool ticked) = 0;
  // The drive chooser's value: one upper-case drive letter.
  virtual AnsiText Drive() const = 0;
  // The busy (app-starting) cursor over the window while a search runs or
  // a file another program holds is waited for.
  virtual bool Busy() const = 0;
  virtual void SetBusy(bool busy) = 0;
  // Greys every control the user acts through (the buttons, the check and
  // radio boxes, the drive chooser) while a click's work runs, and brings
  // them back after it.
  virtual void SetInputEnabled(bool enabled) = 0;
  // The task-modal refusal box with a stop icon; blocks until OK.
  virtual void ShowMessage(const AnsiText& text, const AnsiText& title) = 0;
};

}  // namespace velmora

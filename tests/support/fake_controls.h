#pragma once

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "platform/controls.h"

namespace velmora {

// The window's controls without a window, starting in the state the
// control table gives them.
class FakeControls : public Controls {
 public:
  FakeControls();

  AnsiText Caption(Control control) const override;
  void SetCaption(Control control, const AnsiText& text) override;
  ColorRef TextColor(Control control) const override;
  void SetTextColor(Control control, ColorRef color) override;
  bool Ticked(Control control) const override;
  void SetTicked(Control control, bool ticked) override;
  AnsiText Drive() const override;
  bool Busy() const override { return busy; }
  void SetBusy(bool busy) override;
  void SetInputEnabled(bool enabled) override;
  void ShowMessage(const AnsiText& text, const AnsiText& title) override;

  // The drive chooser's value.
  AnsiText drive = "C";
  bool busy = false;
  // Every SetBusy, in order.
  std::vector<bool> busyLog;
  // Every caption written, in order, as (control, text).
  std::vector<std::pair<Control, AnsiText>> captionLog;
  // Whether the user's controls take input, and every change of it.
  bool inputEnabled = true;
  std::vector<bool> inputEnabledLog;
  struct MessageBoxRecord {
    AnsiText text;
    AnsiText title;
  };
  // Every refusal box shown, in order.
  std::vector<MessageBoxRecord> messageBoxes;
  // Called from every ShowMessage after it is recorded.
  std::function<void()> onMessage;

 private:
  ControlState& At(Control control) { return states_.At(control); }
  const ControlState& At(Control control) const { return states_.At(control); }
  ControlStates states_;
};

}  // namespace velmora

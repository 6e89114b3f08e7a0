#pragma once

#include <array>
#include <optional>

#include "platform/controls.h"
#include "platform/win32/windows_include.h"

namespace velmora {

// The controls of the real window. Each keeps the exact caption bytes it
// was given, so a handler comparing a caption compares what was set, not
// what came back through a conversion, and the text colour that the window
// paints it with.
class Win32Controls : public Controls {
 public:
  // Takes `handle` as the window of `control` and gives it the caption,
  // colour and state the control table starts it with.
  void Attach(Control control, HWND handle);
  // The main window, over which the busy cursor shows.
  void SetWindow(HWND window) { window_ = window; }

  HWND Handle(Control control) const { return At(control).handle; }
  std::optional<Control> ControlOf(HWND handle) const;

  AnsiText Caption(Control control) const override;
  void SetCaption(Control control, const AnsiText& text) override;
  ColorRef TextColor(Control control) const override;
  void SetTextColor(Control control, ColorRef color) override;
  bool Ticked(Control control) const override;
  void SetTicked(Control control, bool ticked) override;
  AnsiText Drive() const override;
  bool Busy() const override { return busy_; }
  void SetBusy(bool busy) override;
  void SetInputEnabled(bool enabled) override;
  void ShowMessage(const AnsiText& text, const AnsiText& title) override;

 private:
  struct Slot {
    HWND handle = nullptr;
    AnsiText caption;
    ColorRef color = 0;
  };
  Slot& At(Control control) { return slots_[static_cast<std::size_t>(control)]; }
  const Slot& At(Control control) const { return slots_[static_cast<std::size_t>(control)]; }

  std::array<Slot, kControlCount> slots_;
  HWND window_ = nullptr;
  bool busy_ = false;
  HWND focusBeforeDisabled_ = nullptr;
};

}  // namespace velmora

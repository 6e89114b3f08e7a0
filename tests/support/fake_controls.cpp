/*
 * Keeps each control's caption, colour and tick in memory, seeded from the control table. Caption
 * writes, busy changes, input-enabled changes and message boxes are also appended to public logs
 * in call order, so tests can check what the program showed and in what sequence.
 */
#include "tests/support/fake_controls.h"

#include "app/control_table.h"

namespace velmora {

FakeControls::FakeControls() {
  // Rows are applied in table order, so if an id appeared twice, the later row's values would be
  // the ones kept.
  for (const ControlSpec& row : kControlTable) {
    ControlState& state = At(row.id);
    state.caption = row.caption;
    state.color = row.textColor;
    state.ticked = row.initiallyTicked;
  }
}

AnsiText FakeControls::Caption(Control control) const { return At(control).caption; }

void FakeControls::SetCaption(Control control, const AnsiText& text) {
  At(control).caption = text;
  captionLog.emplace_back(control, text);
}

ColorRef FakeControls::TextColor(Control control) const { return At(control).color; }

void FakeControls::SetTextColor(Control control, ColorRef color) { At(control).color = color; }

bool FakeControls::Ticked(Control control) const { return At(control).ticked; }

void FakeControls::SetTicked(Control control, bool ticked) {
  // Ticking first clears every control OtherRadioButtonsOf names, then ticks this one. Unticking
  // touches only this control.
  if (ticked) {
    for (Control other : OtherRadioButtonsOf(control)) At(other).ticked = false;
  }
  At(control).ticked = ticked;
}

AnsiText FakeControls::Drive() const { return drive; }

void FakeControls::SetBusy(bool value) {
  busy = value;
  busyLog.push_back(value);
}

void FakeControls::SetInputEnabled(bool enabled) {
  inputEnabled = enabled;
  inputEnabledLog.push_back(enabled);
}

void FakeControls::ShowMessage(const AnsiText& text, const AnsiText& title) {
  messageBoxes.push_back({text, title});
  // The hook runs after the record is pushed, so it already finds this message at the back of
  // messageBoxes.
  if (onMessage) onMessage();
}

}  // namespace velmora

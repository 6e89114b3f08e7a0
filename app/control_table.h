#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/controls.h"

namespace velmora {

enum class ControlKind { kLabel, kDriveChooser, kGroupBox, kCheckBox, kRadioButton, kPushButton, kFlatButton };

// How a control looks and groups, beyond its kind. Flags combine.
enum ControlLook : unsigned {
  kPlain = 0,
  // Joins the group of the control before it instead of starting its own:
  // radio buttons of one group clear each other.
  kJoinsGroup = 1u << 0,
  // A label whose text is centred rather than left-aligned.
  kCentred = 1u << 1,
  // A label that shows "&" as it is: an install root such as "D:\R&D\LOL"
  // must read as it stands on disk.
  kLiteral = 1u << 2,
};

// One row of the window definition. Positions are 96-DPI pixels: the
// window's own controls from its client area's top-left corner, children of
// a group box from the group box's top-left corner.
struct ControlSpec {
  Control id;
  const char* name;  // the definition's name, in code page 936
  ControlKind kind;
  std::optional<Control> parent;  // a group box, or none for the window
  int x, y, width, height;
  const char* caption;
  ColorRef textColor;
  bool initiallyTicked;
  unsigned look;  // ControlLook flags
  // The control this one lies right above where the two overlap, if any.
  std::optional<Control> stackedAbove;
};

// Whether `row` has the ControlLook flag `flag`.
inline bool Has(const ControlSpec& row, ControlLook flag) { return (row.look & flag) != 0; }

extern const std::array<ControlSpec, kControlCount> kControlTable;
// The order Tab walks; labels and group boxes are not tab stops.
extern const std::array<Control, 12> kTabOrder;

const ControlSpec& SpecOf(Control control);

// The other radio buttons of `control`'s group, which ticking it clears: the
// run of the table that one control starts and kJoinsGroup rows continue.
// Empty for anything but a radio button.
std::vector<Control> OtherRadioButtonsOf(Control control);

// The Windows control id of each control (its position in the table plus
// 1001), by which the window and tests from another process find it.
constexpr int kFirstControlId = 1001;
constexpr int ControlIdOf(Control control) { return kFirstControlId + static_cast<int>(control); }

// The window itself.
constexpr int kWindowWidth = 369;   // outer size, frame included
constexpr int kWindowHeight = 328;
extern const char* const kWindowCaption;
// The drive chooser is created this tall for the closed box and its list.
constexpr int kDriveChooserMinHeight = 80;

}  // namespace velmora

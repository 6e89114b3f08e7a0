#pragma once

#include "core/app.h"

namespace velmora {

// How handlers talk back to the user.

// Success: 标签4 takes the colour first, then the text.
void ShowStatus(App& app, ColorRef color, const AnsiText& text);

// The refusal box of an action that finds no drive chosen.
void RefuseNoDrive(App& app);

// Whether a drive with a game has been chosen: 标签3 no longer shows the tip,
// and there is a root to act on.
bool DriveChosen(const App& app);

}  // namespace velmora

/*
 * Handlers' replies to the user: a coloured status line in 标签4, the no-drive refusal box, and
 * whether a drive with a game is chosen.
 */
#include "core/feedback.h"

#include "core/texts.h"

namespace velmora {

void ShowStatus(App& app, ColorRef color, const AnsiText& text) {
  app.controls.SetTextColor(Control::标签4, color);
  app.controls.SetCaption(Control::标签4, text);
}

void RefuseNoDrive(App& app) { app.controls.ShowMessage(kNoDriveMessage, kNoDriveTitle); }

bool DriveChosen(const App& app) {
  return app.controls.Caption(Control::标签3) != NoDriveTip && !app.state.installRoot.empty();
}

}  // namespace velmora

#include "tweaks/home_page.h"

#include <string>

#include "core/feedback.h"
#include "core/texts.h"
#include "tweaks/home_page_templates.h"
#include "tweaks/whole_files.h"

namespace velmora {
namespace {

AnsiText LiveFile(const AppState& state) { return state.installRoot + "\\LeagueClient\\system.yaml"; }
AnsiText BackupFile(const AppState& state) { return state.installRoot + "\\LeagueClient\\system.yaml.bak"; }

}  // namespace

void OnReplaceHomePageClicked(App& app) {
  if (app.state.installRoot.empty()) {
    RefuseNoDrive(app);
    return;
  }
  HeldFileBudget budget(app.ops, app.stop);
  const AnsiText live = LiveFile(app.state);
  const AnsiText backup = BackupFile(app.state);
  // The backup is taken once and never overwritten, so it keeps the client's
  // own file. Without a live file there is nothing to keep, and the template
  // may still be written; but a live file that could not be backed up must
  // not be overwritten. Only a file is a backup: a folder of that name holds
  // nothing to restore, and as it also blocks the backup's name, the live
  // file stays as it is.
  if (!BackedUp(app, budget, live, backup)) {
    app.controls.ShowMessage(kBackupFailedMessage, kFailureTitle);
    return;
  }
  // The window closed meanwhile: the backup is whole, the live file as it was.
  if (app.Stopped()) return;

  const std::string* text = nullptr;
  Control radio = Control::单选框1;
  if (app.controls.Ticked(Control::单选框1)) {
    text = &BlankHomePageTemplate();
    radio = Control::单选框1;
  } else if (app.controls.Ticked(Control::单选框2)) {
    text = &UsHomePageTemplate();
    radio = Control::单选框2;
  } else {
    return;
  }
  if (!ReplaceLiveFile(app, budget, live, *text)) {
    app.controls.ShowMessage(kReplaceFailedMessage, kFailureTitle);
    return;
  }
  app.controls.SetTextColor(radio, StatusColor::kRed);
  ShowStatus(app, StatusColor::kBlue, kHomePageReplaced);
}

void OnRestoreHomePageClicked(App& app) {
  if (app.state.installRoot.empty()) {
    RefuseNoDrive(app);
    app.controls.SetCaption(Control::标签4, "");
    return;
  }
  const AnsiText backup = BackupFile(app.state);
  // A folder of that name is no backup either.
  if (!IsExistingFile(app.ops, backup)) {
    app.controls.ShowMessage(kNoBackupMessage, kNoBackupTitle);
    app.controls.SetCaption(Control::标签4, "");
    return;
  }
  HeldFileBudget budget(app.ops, app.stop);
  std::string bytes;
  if (!ReadWholeFile(app, budget, backup, bytes) || !ReplaceLiveFile(app, budget, LiveFile(app.state), bytes)) {
    app.controls.ShowMessage(kRestoreFailedMessage, kFailureTitle);
    app.controls.SetCaption(Control::标签4, "");
    return;
  }
  ShowStatus(app, StatusColor::kBlue, kHomePageRestored);
}

}  // namespace velmora

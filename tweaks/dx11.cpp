#include "tweaks/dx11.h"

#include "core/feedback.h"
#include "core/texts.h"
#include "tweaks/whole_files.h"

namespace velmora {
namespace {

constexpr char kSection[] = "General";
constexpr char kKey[] = "DX11BetaTest";

AnsiText SettingsFile(const AppState& state) { return state.installRoot + kGameSettingsSuffix; }

// Windows rewrites the file in place; a scanner holding it is waited for.
bool WriteDx11Key(App& app, HeldFileBudget& budget, const AnsiText& value) {
  return Done(RetryWhileHeld(
      app, budget, [&] { return app.ops.WriteIniValue(SettingsFile(app.state), kSection, kKey, value); }));
}

}  // namespace

bool ApplyDx11BetaTest(App& app, HeldFileBudget& budget) {
  // An empty root would write to \Game\Config\game.cfg of the current drive.
  if (app.state.installRoot.empty()) return false;
  const AnsiText settings = SettingsFile(app.state);
  const AnsiText backup = settings + ".bak";
  const bool firstRun = !app.ops.FileExists(backup);
  if (firstRun) {
    // The program's own Game\Config folder, not the game's.
    SetFolderAccess(app.ops, app.ops.RunDirectory() + "\\Game\\Config", "Administrators", kGenericExecute,
                    AccessMode::kSet);
  }
  // No change without its backup: a game.cfg that could not be copied whole
  // (unreadable, a full disk, a folder in the backup's place) keeps its
  // bytes. Without a game.cfg there is nothing to lose.
  const bool backedUp = BackedUp(app, budget, settings, backup);
  // The first run's pause, but not past the click's budget: a click that
  // has waited that long for held files waits no more.
  if (firstRun) budget.Pause(200);
  // A window closed meanwhile leaves the key as it was, with its backup.
  return backedUp && !app.Stopped() && WriteDx11Key(app, budget, "1");
}

void OnRestoreDx11Clicked(App& app) {
  if (!DriveChosen(app)) {
    RefuseNoDrive(app);
    return;
  }
  HeldFileBudget budget(app.ops, app.stop);
  WriteDx11Key(app, budget, "0");
}

bool SetFolderAccess(WindowsOps& ops, const AnsiText& folder, const AnsiText& trustee, std::uint32_t rights,
                     AccessMode mode) {
  // The current DACL is not carried over; reading it only tells whether the
  // folder's security can be changed at all.
  if (!ops.ReadFolderDacl(folder)) return false;
  const ExplicitAccess entry{trustee, rights, mode, kSubContainersAndObjectsInherit};
  return ops.WriteFolderDacl(folder, {entry});
}

}  // namespace velmora

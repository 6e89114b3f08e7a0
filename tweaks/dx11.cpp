#include "tweaks/dx11.h"

#include "core/feedback.h"
#include "core/texts.h"
#include "tweaks/whole_files.h"

namespace velmora {
namespace {

constexpr char kSection[] = "General";
constexpr char kKey[] = "DX11BetaTest";

AnsiText SettingsFile(const AppState& state) { return state.installRoot + "\\Game\\Config\\game.cfg"; }

}  // namespace

bool ApplyDx11BetaTest(App& app) {
  // An empty root would write to \Game\Config\game.cfg of the current drive.
  if (app.state.installRoot.empty()) return false;
  const AnsiText settings = SettingsFile(app.state);
  const AnsiText backup = settings + ".bak";
  if (!app.ops.FileExists(backup)) {
    // The program's own Game\Config folder, not the game's.
    SetFolderAccess(app.ops, app.ops.RunDirectory() + "\\Game\\Config", "Administrators", kGenericExecute,
                    AccessMode::kSet);
    // Its result is not looked at: the key is set either way, as it always
    // was. A backup that could not be taken whole is not published at all.
    TakeBackup(app.ops, settings, backup);
    app.ops.Sleep(200);
  }
  return app.ops.WriteIniValue(settings, kSection, kKey, "1");
}

void OnRestoreDx11Clicked(App& app) {
  if (!DriveChosen(app)) {
    RefuseNoDrive(app);
    return;
  }
  app.ops.WriteIniValue(SettingsFile(app.state), kSection, kKey, "0");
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

#include "app/optimize.h"

#include "core/feedback.h"
#include "core/texts.h"
#include "platform/wildcard.h"
#include "tweaks/cross_and_logs.h"
#include "tweaks/dx11.h"
#include "tweaks/power_scheme.h"

namespace velmora {

void OnOptimizeClicked(App& app) {
  if (FindProcessByName(app.ops, "wegame.exe") != 0) {
    app.ops.ShowMessage(kWeGameMessage, kWeGameTitle);
    return;
  }
  // The marker, and the root itself: no step acts on an empty root.
  if (!DriveChosen(app)) {
    RefuseNoDrive(app);
    return;
  }
  // One click, one budget for every step's waits.
  HeldFileBudget budget(app.ops);
  if (app.controls.Ticked(Control::选择框_ALL)) {
    // A fixed set: no power scheme here, although select-all ticks its box.
    const bool dx11Written = ApplyDx11BetaTest(app, budget);
    ApplyCrossBoost(app);
    PurgeLogs(app);
    if (!dx11Written) {
      app.ops.ShowMessage(kDx11FailedMessage, kFailureTitle);
      return;
    }
    ShowStatus(app, StatusColor::kTeal, kOptimizeDone);
    return;
  }
  if (app.controls.Ticked(Control::选择框_DX11)) ApplyDx11BetaTest(app, budget);
  if (app.controls.Ticked(Control::选择框_Cross)) ApplyCrossBoost(app);
  if (app.controls.Ticked(Control::选择框_log)) PurgeLogs(app);
  if (app.controls.Ticked(Control::选择框_电源)) ApplyPowerScheme(app);
}

void OnSelectAllClicked(App& app) {
  const bool ticked = app.controls.Ticked(Control::选择框_ALL);
  for (Control box : {Control::选择框_DX11, Control::选择框_Cross, Control::选择框_log, Control::选择框_电源}) {
    app.controls.SetTicked(box, ticked);
  }
}

std::uint32_t FindProcessByName(WindowsOps& ops, const AnsiText& exeName, bool caseSensitive) {
  std::vector<ProcessEntry> processes;
  if (!ops.SnapshotProcesses(processes)) return 0;  // counts as not running
  // Folding only ASCII letters of single-byte characters keeps double-byte
  // characters whole: their second bytes are never folded.
  const AnsiText wanted = caseSensitive ? exeName : FoldCase(exeName);
  for (const ProcessEntry& process : processes) {
    AnsiText name = process.exeFile.substr(0, process.exeFile.find('\0'));
    if (!caseSensitive) name = FoldCase(name);
    if (name == wanted) return process.processId;
  }
  return 0;
}

}  // namespace velmora

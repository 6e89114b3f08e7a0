#include "app/optimize.h"

#include <new>
#include <vector>

#include "core/feedback.h"
#include "core/texts.h"
#include "platform/wildcard.h"
#include "tweaks/cross_and_logs.h"
#include "tweaks/dx11.h"
#include "tweaks/power_scheme.h"

namespace velmora {
namespace {

// Runs one step; memory running out in it counts as the step failing, and
// the click goes on with the next step.
template <typename Step>
bool StepDone(Step step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

void OnOptimizeClicked(App& app) {
  if (FindProcessByName(app.ops, "wegame.exe") != 0) {
    app.controls.ShowMessage(kWeGameMessage, kWeGameTitle);
    return;
  }
  // The marker, and the root itself: no step acts on an empty root.
  if (!DriveChosen(app)) {
    RefuseNoDrive(app);
    return;
  }
  // One click, one budget for every step's waits.
  HeldFileBudget budget(app.ops, app.stop);
  auto dx11 = [&] { return ApplyDx11BetaTest(app, budget); };
  auto cross = [&] { return ApplyCrossBoost(app, budget); };
  auto purge = [&] { return PurgeLogs(app), true; };
  auto power = [&] { return ApplyPowerScheme(app), true; };
  // A closed window stops the work between two steps, and shows nothing.
  if (app.controls.Ticked(Control::选择框_ALL)) {
    // A fixed set: no power scheme here, although select-all ticks its box.
    // Every step runs; a step that failed says so at the end, in step
    // order, in place of the success text.
    std::vector<const char*> failures;
    if (!StepDone(dx11)) failures.push_back(kDx11FailedMessage);
    if (app.Stopped()) return;
    if (!StepDone(cross)) failures.push_back(kCrossFailedMessage);
    if (app.Stopped()) return;
    StepDone(purge);
    if (app.Stopped()) return;
    for (const char* failure : failures) app.controls.ShowMessage(failure, kFailureTitle);
    if (failures.empty()) ShowStatus(app, StatusColor::kTeal, kOptimizeDone);
    return;
  }
  // Each step reports its own refusal, and the later steps still run.
  if (app.controls.Ticked(Control::选择框_DX11)) StepDone(dx11);
  if (app.Stopped()) return;
  if (app.controls.Ticked(Control::选择框_Cross) && !StepDone(cross) && !app.Stopped()) {
    app.controls.ShowMessage(kCrossFailedMessage, kFailureTitle);
  }
  if (app.Stopped()) return;
  if (app.controls.Ticked(Control::选择框_log)) StepDone(purge);
  if (app.Stopped()) return;
  if (app.controls.Ticked(Control::选择框_电源)) StepDone(power);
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

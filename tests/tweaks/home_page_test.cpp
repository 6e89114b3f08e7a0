/*
 * Tests the home-page handlers against TestApp's in-memory files and controls.
 * OnReplaceHomePageClicked copies system.yaml to system.yaml.bak once and then writes a template;
 * OnRestoreHomePageClicked copies the backup back. Each table case arranges a fresh HomePageWorld
 * and injects any failure through Fail, SetHeldOpen, SetReadOnly, freeBytes or stray temporaries.
 * It then snapshots files and looks, runs the handler, and compares the result with the snapshot
 * plus the case's expected change, along with the message boxes and the radio and status looks.
 * The sequence tests at the end chain the handlers to check that backups survive repeated runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "core/texts.h"
#include "platform/text_search.h"
#include "tests/support/test_app.h"
#include "tweaks/home_page.h"
#include "tweaks/home_page_templates.h"

namespace velmora {
namespace {

// Live() and Backup() spell out this root's paths rather than derive them, so kRoot and those two
// must change together.
const AnsiText kRoot = "D:\\Games\\LOL";
const std::string kClientFile = "client's own system.yaml\r\n";
// Differs from kClientFile so a test can tell which content a backup or restore used.
const std::string kOlderBackup = "backup from an earlier run\r\n";

using Files = std::map<AnsiText, std::string>;
using Box = FakeControls::MessageBoxRecord;

// A chosen drive whose client holds its own system.yaml. The status line and
// the radio colours carry earlier values so that a handler that touches them
// by mistake shows.
struct HomePageWorld : TestApp {
  // The root parameter only sets state.installRoot; the file is still added at Live(), so a world
  // built with another root would hold it under kRoot.
  explicit HomePageWorld(const AnsiText& root = kRoot) {
    state.installRoot = root;
    windows.AddFile(Live(), kClientFile);
    // Teal and "earlier status" differ from what a successful click sets in these expectations, so
    // a refusal that touches the status line fails ExpectLook.
    controls.SetTextColor(Control::标签4, StatusColor::kTeal);
    controls.SetCaption(Control::标签4, "earlier status");
  }
  // The on-disk paths, as Snapshot() names them.
  AnsiText Live() const { return "D:\\Games\\LOL\\LeagueClient\\system.yaml"; }
  AnsiText Backup() const { return "D:\\Games\\LOL\\LeagueClient\\system.yaml.bak"; }
};

// Both radio colours plus the status colour and caption, captured before and after a click.
struct Look {
  ColorRef radio1;
  ColorRef radio2;
  ColorRef status;
  AnsiText caption;
};
Look LookOf(const FakeControls& c) {
  return {c.TextColor(Control::单选框1), c.TextColor(Control::单选框2), c.TextColor(Control::标签4),
          c.Caption(Control::标签4)};
}
void ExpectLook(const Look& actual, const Look& expected, const char* name) {
  EXPECT_EQ(actual.radio1, expected.radio1) << name;
  EXPECT_EQ(actual.radio2, expected.radio2) << name;
  EXPECT_EQ(actual.status, expected.status) << name;
  EXPECT_EQ(actual.caption, expected.caption) << name;
}

void ExpectBoxes(const std::vector<Box>& boxes, const std::optional<Box>& expected, const char* name) {
  if (!expected) {
    // The streamed front() runs only when the expectation fails, that is when boxes is not empty.
    EXPECT_TRUE(boxes.empty()) << name << ": " << boxes.front().text;
    return;
  }
  ASSERT_EQ(boxes.size(), 1u) << name;
  EXPECT_EQ(boxes[0].text, expected->text) << name;
  EXPECT_EQ(boxes[0].title, expected->title) << name;
}

// kReplaced changes the look; kRefused shows one box and keeps the look; kSilent shows no box and
// keeps the look.
enum class Outcome { kReplaced, kRefused, kSilent };

struct ReplaceCase {
  const char* name;
  std::function<void(HomePageWorld&)> arrange;
  Outcome outcome;
  std::optional<Box> box;
  // How the files must differ from before, given the world: every other
  // entry stays as it was.
  std::function<void(const HomePageWorld&, Files&)> change;
};

// The backup must hold exactly the client's file.
void TakeBackup(const HomePageWorld& w, Files& f) { f[w.Backup()] = kClientFile; }
// As built, the world writes the blank template; other tests tick 单选框2 to get the other one.
void WriteBlank(const HomePageWorld& w, Files& f) { f[w.Live()] = BlankHomePageTemplate(); }
void BackupAndBlank(const HomePageWorld& w, Files& f) {
  TakeBackup(w, f);
  WriteBlank(w, f);
}
void NoChange(const HomePageWorld&, Files&) {}

TEST(OnReplaceHomePageClicked, RefusesOrReplacesAndNeverLosesTheClientsFile) {
  const Box noDrive{kNoDriveMessage, kNoDriveTitle};
  const Box backupFailed{kBackupFailedMessage, kFailureTitle};
  const Box replaceFailed{kReplaceFailedMessage, kFailureTitle};
  // Each case lists its expected change to the files; every path it does not name must stay byte
  // for byte as before.
  const ReplaceCase cases[] = {
      {"first replacement takes the backup", [](HomePageWorld&) {}, Outcome::kReplaced, std::nullopt, BackupAndBlank},
      {"existing backup is never overwritten",
       [](HomePageWorld& w) { w.windows.AddFile(w.Backup(), kOlderBackup); }, Outcome::kReplaced, std::nullopt,
       WriteBlank},
      // Nothing could restore the client's file from a folder: no backup, so
      // no replacement.
      {"a folder named system.yaml.bak is no backup",
       [](HomePageWorld& w) { w.windows.AddDirectory(w.Backup()); }, Outcome::kRefused, backupFailed, NoChange},
      {"a folder named system.yaml.bak, no live file: template written",
       [](HomePageWorld& w) {
         // With no live file nothing needs a backup, so the folder at the backup path no longer
         // blocks the template.
         w.windows.AddDirectory(w.Backup());
         w.windows.Remove(w.Live());
       },
       Outcome::kReplaced, std::nullopt, WriteBlank},
      {"no live file: no backup, template still written", [](HomePageWorld& w) { w.windows.Remove(w.Live()); },
       Outcome::kReplaced, std::nullopt, WriteBlank},
      {"neither radio selected: backup only, silently",
       [](HomePageWorld& w) { w.controls.SetTicked(Control::单选框1, false); }, Outcome::kSilent, std::nullopt,
       TakeBackup},
      {"no root", [](HomePageWorld& w) { w.state.installRoot.clear(); }, Outcome::kRefused, noDrive, NoChange},
      {"backup copy fails", [](HomePageWorld& w) { w.windows.Fail(FakeOp::kWriteFlushedFile); }, Outcome::kRefused,
       backupFailed, NoChange},
      {"live file held open, no backup yet", [](HomePageWorld& w) { w.windows.SetHeldOpen(w.Live()); },
       Outcome::kRefused, backupFailed, NoChange},
      {"live file held open, backup exists",
       [](HomePageWorld& w) {
         w.windows.AddFile(w.Backup(), kOlderBackup);
         w.windows.SetHeldOpen(w.Live());
       },
       Outcome::kRefused, replaceFailed, NoChange},
      {"live file read-only: backup taken, write refused", [](HomePageWorld& w) { w.windows.SetReadOnly(w.Live()); },
       Outcome::kRefused, replaceFailed, TakeBackup},
      {"template write fails", [](HomePageWorld& w) { w.windows.Fail(FakeOp::kSwapInFile); },
       Outcome::kRefused, replaceFailed, TakeBackup},
      {"LeagueClient folder missing",
       [](HomePageWorld& w) { w.windows.Remove("D:\\Games\\LOL\\LeagueClient"); }, Outcome::kRefused, replaceFailed,
       NoChange},
      {"root with a trailing backslash", [](HomePageWorld& w) { w.state.installRoot += "\\"; }, Outcome::kReplaced,
       std::nullopt, BackupAndBlank},
      // An interrupted run left half a backup and half a template under
      // their temporary names: neither counts, both are written anew.
      {"temporaries of an interrupted run",
       [](HomePageWorld& w) {
         // Partial content under the temporary names; the expected change erases both names, so
         // the handler must remove or replace them.
         w.windows.AddFile(w.Backup() + ".velmora-tmp", kClientFile.substr(0, 7));
         w.windows.AddFile(w.Live() + ".velmora-tmp", BlankHomePageTemplate().substr(0, 9));
       },
       Outcome::kReplaced, std::nullopt,
       [](const HomePageWorld& w, Files& f) {
         BackupAndBlank(w, f);
         f.erase(w.Backup() + ".velmora-tmp");
         f.erase(w.Live() + ".velmora-tmp");
       }},
      // Whatever attributes they carry: a cut between SwapInFile's
      // attribute copy and its rename leaves a hidden system temporary,
      // which Windows refuses to create anew until its attributes are gone.
      {"hidden, system and read-only temporaries of an interrupted run",
       [](HomePageWorld& w) {
         // The read-only, hidden and system flags are set on leftovers so the handler must clear
         // them before it can write under those names.
         w.windows.AddFile(w.Backup() + ".velmora-tmp", kClientFile.substr(0, 7));
         w.windows.AddFile(w.Live() + ".velmora-tmp", BlankHomePageTemplate());
         w.windows.SetReadOnly(w.Backup() + ".velmora-tmp");
         w.windows.SetHidden(w.Live() + ".velmora-tmp");
         w.windows.SetSystem(w.Live() + ".velmora-tmp");
       },
       Outcome::kReplaced, std::nullopt,
       [](const HomePageWorld& w, Files& f) {
         BackupAndBlank(w, f);
         f.erase(w.Backup() + ".velmora-tmp");
         f.erase(w.Live() + ".velmora-tmp");
       }},
      // Room for neither the backup nor the template: nothing published,
      // nothing half-written left.
      {"disk full while the backup is written",
       [](HomePageWorld& w) { w.windows.freeBytes = kClientFile.size() - 1; }, Outcome::kRefused, backupFailed,
       NoChange},
      {"disk full while the template is written",
       [](HomePageWorld& w) { w.windows.freeBytes = kClientFile.size() + 10; }, Outcome::kRefused, replaceFailed,
       TakeBackup},
      // Another run published its backup between the lookup and ours.
      {"backup name taken meanwhile", [](HomePageWorld& w) { w.windows.Fail(FakeOp::kPublishNewFile); },
       Outcome::kRefused, backupFailed, NoChange},
  };
  for (const ReplaceCase& c : cases) {
    // A fresh world per case keeps one case's files and controls out of the next.
    HomePageWorld w;
    c.arrange(w);
    const Files before = w.windows.Snapshot();
    const Look lookBefore = LookOf(w.controls);

    OnReplaceHomePageClicked(w.app);

    Files expected = before;
    // Starting from before and applying only the case's change makes any extra file written,
    // removed or altered fail the equality.
    c.change(w, expected);
    EXPECT_EQ(w.windows.Snapshot(), expected) << c.name;
    ExpectBoxes(w.controls.messageBoxes, c.box, c.name);
    if (c.outcome == Outcome::kReplaced) {
      // On success 单选框1 and the status turn red and blue respectively, the caption reads
      // kHomePageReplaced, and 单选框2 keeps its colour.
      ExpectLook(LookOf(w.controls), {StatusColor::kRed, lookBefore.radio2, StatusColor::kBlue, kHomePageReplaced},
                 c.name);
    } else {
      ExpectLook(LookOf(w.controls), lookBefore, c.name);
    }
  }
}

TEST(OnReplaceHomePageClicked, SecondRunKeepsTheFirstBackupAndBothRadiosStayRed) {
  HomePageWorld w;
  OnReplaceHomePageClicked(w.app);
  // The second run writes the other template, yet its backup must stay the client's file, not the
  // first run's blank template.
  w.controls.SetTicked(Control::单选框2, true);
  OnReplaceHomePageClicked(w.app);

  EXPECT_EQ(w.windows.Bytes(w.Backup()), kClientFile);
  EXPECT_EQ(w.windows.Bytes(w.Live()), UsHomePageTemplate());
  EXPECT_EQ(w.controls.TextColor(Control::单选框1), StatusColor::kRed);
  EXPECT_EQ(w.controls.TextColor(Control::单选框2), StatusColor::kRed);
  EXPECT_TRUE(w.controls.messageBoxes.empty());
}

TEST(OnReplaceHomePageClicked, WritesUnderRootsWithChineseCharactersAndAmpersands) {
  // Non-ASCII names and ampersands, and in the last root a trailing backslash, all in the install
  // path.
  const AnsiText roots[] = {"D:\\游戏\\英雄联盟", "D:\\R&D\\LOL", "D:\\乗", "D:\\游戏&乗\\"};
  for (const AnsiText& root : roots) {
    TestApp t;
    t.state.installRoot = root;
    // The expected paths put exactly one backslash between the root and "LeagueClient".
    const AnsiText dir = WithTrailingBackslash(root) + "LeagueClient\\";
    t.windows.AddFile(dir + "system.yaml", kClientFile);
    t.controls.SetTicked(Control::单选框2, true);

    OnReplaceHomePageClicked(t.app);

    EXPECT_EQ(t.windows.Bytes(dir + "system.yaml"), UsHomePageTemplate()) << root;
    EXPECT_EQ(t.windows.Bytes(dir + "system.yaml.bak"), kClientFile) << root;
    EXPECT_TRUE(t.controls.messageBoxes.empty()) << root;
  }
}

struct RestoreCase {
  const char* name;
  std::function<void(HomePageWorld&)> arrange;
  bool restored;
  std::optional<Box> box;
};

TEST(OnRestoreHomePageClicked, RestoresFromTheBackupOrRefuses) {
  const Box noDrive{kNoDriveMessage, kNoDriveTitle};
  const Box noBackup{kNoBackupMessage, kNoBackupTitle};
  const Box restoreFailed{kRestoreFailedMessage, kFailureTitle};
  // kOlderBackup differs from kClientFile, so a restore visibly puts the backup's content in the
  // live file.
  auto withBackup = [](HomePageWorld& w) { w.windows.AddFile(w.Backup(), kOlderBackup); };
  const RestoreCase cases[] = {
      {"backup present", withBackup, true, std::nullopt},
      {"backup present, live file missing",
       [&](HomePageWorld& w) {
         withBackup(w);
         w.windows.Remove(w.Live());
       },
       true, std::nullopt},
      {"root with a trailing backslash",
       [&](HomePageWorld& w) {
         withBackup(w);
         w.state.installRoot += "\\";
       },
       true, std::nullopt},
      {"no backup", [](HomePageWorld&) {}, false, noBackup},
      // A folder holds nothing to restore: there is no backup.
      {"a folder named system.yaml.bak", [](HomePageWorld& w) { w.windows.AddDirectory(w.Backup()); }, false,
       noBackup},
      {"no root",
       [&](HomePageWorld& w) {
         withBackup(w);
         w.state.installRoot.clear();
       },
       false, noDrive},
      {"live file held open",
       [&](HomePageWorld& w) {
         withBackup(w);
         w.windows.SetHeldOpen(w.Live());
       },
       false, restoreFailed},
      {"live file read-only",
       [&](HomePageWorld& w) {
         withBackup(w);
         w.windows.SetReadOnly(w.Live());
       },
       false, restoreFailed},
      {"disk full while the backup is copied back",
       [&](HomePageWorld& w) {
         withBackup(w);
         // Three bytes cannot hold kOlderBackup, so the copy back fails and the live file must
         // stay as it was.
         w.windows.freeBytes = 3;
       },
       false, restoreFailed},
      {"swap fails",
       [&](HomePageWorld& w) {
         withBackup(w);
         w.windows.Fail(FakeOp::kSwapInFile);
       },
       false, restoreFailed},
  };
  for (const RestoreCase& c : cases) {
    HomePageWorld w;
    c.arrange(w);
    const Files before = w.windows.Snapshot();
    const Look lookBefore = LookOf(w.controls);

    OnRestoreHomePageClicked(w.app);

    Files expected = before;
    // Only the live file changes; the backup is kept after a restore.
    if (c.restored) expected[w.Live()] = kOlderBackup;
    EXPECT_EQ(w.windows.Snapshot(), expected) << c.name;
    ExpectBoxes(w.controls.messageBoxes, c.box, c.name);
    const Look after = LookOf(w.controls);
    if (c.restored) {
      ExpectLook(after, {lookBefore.radio1, lookBefore.radio2, StatusColor::kBlue, kHomePageRestored}, c.name);
    } else {
      // Refusals clear the status line after the box, and leave its colour.
      ExpectLook(after, {lookBefore.radio1, lookBefore.radio2, lookBefore.status, ""}, c.name);
    }
  }
}

TEST(HomePage, ReplaceWithoutLiveFileThenRestoreFindsNoBackup) {
  HomePageWorld w;
  // With no live file the replace takes no backup, so the following restore must refuse with
  // kNoBackupMessage and leave the template in place.
  w.windows.Remove(w.Live());
  OnReplaceHomePageClicked(w.app);
  ASSERT_EQ(w.windows.Bytes(w.Live()), BlankHomePageTemplate());

  OnRestoreHomePageClicked(w.app);

  ASSERT_EQ(w.controls.messageBoxes.size(), 1u);
  EXPECT_EQ(w.controls.messageBoxes[0].text, kNoBackupMessage);
  EXPECT_EQ(w.windows.Bytes(w.Live()), BlankHomePageTemplate());
  EXPECT_EQ(w.controls.Caption(Control::标签4), "");
}

TEST(HomePage, ReplaceThenRestoreGivesBackTheClientsFile) {
  HomePageWorld w;
  OnReplaceHomePageClicked(w.app);
  OnRestoreHomePageClicked(w.app);

  // After a round trip both files hold the client's original content.
  EXPECT_EQ(w.windows.Bytes(w.Live()), kClientFile);
  EXPECT_EQ(w.windows.Bytes(w.Backup()), kClientFile);
  EXPECT_EQ(w.controls.Caption(Control::标签4), kHomePageRestored);
}

}  // namespace
}  // namespace velmora

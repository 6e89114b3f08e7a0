// The client's home page through the real window: 按钮2 replaces
// LeagueClient\system.yaml with a template after backing it up once, 按钮3
// restores it from the backup, and neither reports what did not happen.
#include <thread>

#include "core/texts.h"
#include "platform/win32/handles.h"
#include "tests/win32/tweaks_window/tweaks_window_fixture.h"
#include "tweaks/home_page_templates.h"

namespace velmora::window_test {
namespace {

using HomePageWindowTest = TweaksWindowTest;

TEST_F(HomePageWindowTest, BlankThenUsReplacementTakesTheBackupOnce) {
  ASSERT_TRUE(StartOnGameDrive());
  const TreeContents before = game_.Contents();

  // 单选框1 (空白主页) is selected from the start.
  ClickAndWait(Control::按钮2);
  ASSERT_EQ(velmora_->Caption(Control::标签4), kHomePageReplaced);
  EXPECT_EQ(ReadBytes(game_.BackupYaml()), GameInstall::kClientYaml);
  EXPECT_EQ(ReadBytes(game_.LiveYaml()), BlankHomePageTemplate());
  EXPECT_TRUE(ShowsColor(Control::标签4, kBlue));
  EXPECT_TRUE(ShowsColor(Control::单选框1, kRed));

  SetTicked(Control::单选框2, true);
  ClickAndWait(Control::按钮2);
  EXPECT_EQ(ReadBytes(game_.LiveYaml()), UsHomePageTemplate());
  // The backup still holds the client's own file, not the blank template.
  EXPECT_EQ(ReadBytes(game_.BackupYaml()), GameInstall::kClientYaml);
  EXPECT_EQ(velmora_->Caption(Control::标签4), kHomePageReplaced);
  // Both radio buttons have been used: both stay red.
  EXPECT_TRUE(ShowsColor(Control::单选框2, kRed));
  EXPECT_TRUE(ShowsColor(Control::单选框1, kRed));

  // Nothing else below the root changed.
  EXPECT_EQ(Without(game_.Contents(), {"LeagueClient\\system.yaml", "LeagueClient\\system.yaml.bak"}),
            Without(before, {"LeagueClient\\system.yaml"}));
}

TEST_F(HomePageWindowTest, RestoreMakesTheLiveFileByteEqualToTheBackupAndKeepsIt) {
  ASSERT_TRUE(StartOnGameDrive());
  ClickAndWait(Control::按钮2);
  ASSERT_EQ(velmora_->Caption(Control::标签4), kHomePageReplaced);
  ASSERT_EQ(ReadBytes(game_.LiveYaml()), BlankHomePageTemplate());

  ClickAndWait(Control::按钮3);
  ASSERT_EQ(velmora_->Caption(Control::标签4), kHomePageRestored);
  EXPECT_EQ(ReadBytes(game_.LiveYaml()), GameInstall::kClientYaml);
  EXPECT_EQ(ReadBytes(game_.BackupYaml()), GameInstall::kClientYaml);
  EXPECT_TRUE(ShowsColor(Control::标签4, kBlue));
}

// A log purge leaves the root with a trailing backslash: the paths built
// from it hold a doubled one and still name the client's files.
TEST_F(HomePageWindowTest, ReplaceAndRestoreAfterALogPurge) {
  ASSERT_TRUE(StartOnGameDrive());
  SetTicked(Control::选择框_log, true);
  ClickAndWait(Control::按钮1);
  ASSERT_EQ(velmora_->Caption(Control::标签4), kLogsPurged);

  ClickAndWait(Control::按钮2);
  ASSERT_EQ(velmora_->Caption(Control::标签4), kHomePageReplaced);
  EXPECT_EQ(ReadBytes(game_.LiveYaml()), BlankHomePageTemplate());
  EXPECT_EQ(ReadBytes(game_.BackupYaml()), GameInstall::kClientYaml);
  ClickAndWait(Control::按钮3);
  ASSERT_EQ(velmora_->Caption(Control::标签4), kHomePageRestored);
  EXPECT_EQ(ReadBytes(game_.LiveYaml()), GameInstall::kClientYaml);
}

// A folder named system.yaml.bak holds nothing to restore: no backup either.
TEST_F(HomePageWindowTest, RestoreWithoutABackupRefusesAndChangesNothing) {
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "a folder named system.yaml.bak" : "no backup");
    game_.Create();
    if (folder) {
      ASSERT_TRUE(CreateDirectoryW(game_.BackupYaml().c_str(), nullptr));
    }
    ASSERT_TRUE(StartOnGameDrive());
    const TreeSnapshot before = game_.Snapshot();
    velmora_->Click(Control::按钮3);
    ExpectRefusal(kNoBackupMessage, kNoBackupTitle);
    EXPECT_EQ(velmora_->Caption(Control::标签4), "");
    EXPECT_EQ(game_.Snapshot(), before);
    velmora_->Close();
    EXPECT_EQ(velmora_->WaitForExit(), 0u);
  }
}

// Another program holding the file open without sharing it.
UniqueFile HoldOpen(const std::wstring& path) {
  return UniqueFile(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Another program holds the client's file open for good: after a short
// wait the backup cannot be read, or the file cannot be written. The box
// says which, the status line claims nothing and no file changes; once the
// file is free the same click replaces it.
TEST_F(HomePageWindowTest, ReplacementWhileTheLiveFileIsHeldOpenRefusesAndChangesNothing) {
  struct Case {
    const char* name;
    bool backupBefore;
    const char* message;
  };
  for (const Case& c : {Case{"no backup yet", false, kBackupFailedMessage},
                        Case{"backup taken earlier", true, kReplaceFailedMessage}}) {
    SCOPED_TRACE(c.name);
    game_.Create();
    const std::string earlierBackup = "an earlier backup\r\n";
    if (c.backupBefore) {
      ASSERT_TRUE(WriteTestFile(game_.BackupYaml(), earlierBackup));
    }
    ASSERT_TRUE(StartOnGameDrive());
    const TreeContents before = game_.Contents();
    {
      const UniqueFile held = HoldOpen(game_.LiveYaml());
      ASSERT_TRUE(held);
      velmora_->Click(Control::按钮2);
      ExpectRefusal(c.message, kFailureTitle);
      EXPECT_EQ(velmora_->Caption(Control::标签4), "");
    }
    EXPECT_EQ(game_.Contents(), before);

    ClickAndWait(Control::按钮2);
    ASSERT_EQ(velmora_->Caption(Control::标签4), kHomePageReplaced);
    EXPECT_EQ(ReadBytes(game_.LiveYaml()), BlankHomePageTemplate());
    EXPECT_EQ(ReadBytes(game_.BackupYaml()), c.backupBefore ? earlierBackup : GameInstall::kClientYaml);
    velmora_->Close();
    EXPECT_EQ(velmora_->WaitForExit(), 0u);
  }
}

// Another process (a virus scanner, say) holds the client's file for half a
// second as 按钮2 is pressed: the click waits for it and replaces the file,
// with the backup whole. Without a backup it is the backup's read that
// waits; with one, the swap.
TEST_F(HomePageWindowTest, AFileHeldForHalfASecondIsWaitedForAndReplaced) {
  for (const bool backupBefore : {false, true}) {
    SCOPED_TRACE(backupBefore ? "backup taken earlier" : "no backup yet");
    game_.Create();
    const std::string earlierBackup = "an earlier backup\r\n";
    if (backupBefore) {
      ASSERT_TRUE(WriteTestFile(game_.BackupYaml(), earlierBackup));
    }
    ASSERT_TRUE(StartOnGameDrive());
    UniqueFile held = HoldOpen(game_.LiveYaml());
    ASSERT_TRUE(held);
    std::thread letGo([&held] {
      Sleep(500);
      held.reset();
    });
    ClickAndWait(Control::按钮2);
    letGo.join();

    EXPECT_FALSE(velmora_->WaitForMessageBox(0).has_value());
    EXPECT_EQ(velmora_->Caption(Control::标签4), kHomePageReplaced);
    EXPECT_EQ(ReadBytes(game_.LiveYaml()), BlankHomePageTemplate());
    EXPECT_EQ(ReadBytes(game_.BackupYaml()), backupBefore ? earlierBackup : GameInstall::kClientYaml);
    EXPECT_FALSE(IsFile(game_.Path("LeagueClient\\system.yaml.velmora-tmp")));
    EXPECT_FALSE(IsFile(game_.Path("LeagueClient\\system.yaml.bak.velmora-tmp")));
    velmora_->Close();
    EXPECT_EQ(velmora_->WaitForExit(), 0u);
  }
}

TEST_F(HomePageWindowTest, RestoreOverAFileHeldOpenRefusesAndKeepsTheBackup) {
  const std::string backup = "an earlier backup\r\n";
  ASSERT_TRUE(WriteTestFile(game_.BackupYaml(), backup));
  ASSERT_TRUE(StartOnGameDrive());
  const TreeContents before = game_.Contents();
  {
    const UniqueFile held = HoldOpen(game_.LiveYaml());
    ASSERT_TRUE(held);
    velmora_->Click(Control::按钮3);
    ExpectRefusal(kRestoreFailedMessage, kFailureTitle);
    EXPECT_EQ(velmora_->Caption(Control::标签4), "");
  }
  EXPECT_EQ(game_.Contents(), before);

  ClickAndWait(Control::按钮3);
  ASSERT_EQ(velmora_->Caption(Control::标签4), kHomePageRestored);
  EXPECT_EQ(ReadBytes(game_.LiveYaml()), backup);
  EXPECT_EQ(ReadBytes(game_.BackupYaml()), backup);
}

// A read-only client file is refused, by 按钮2 after its backup has been
// taken whole, and by 按钮3; no temporary file stays beside it.
TEST_F(HomePageWindowTest, ReadOnlyLiveFileIsRefusedAndKept) {
  ASSERT_TRUE(SetFileAttributesW(game_.LiveYaml().c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(StartOnGameDrive());
  TreeContents expected = game_.Contents();

  velmora_->Click(Control::按钮2);
  ExpectRefusal(kReplaceFailedMessage, kFailureTitle);
  EXPECT_EQ(velmora_->Caption(Control::标签4), "");
  expected[L"LeagueClient\\system.yaml.bak"] = std::string(GameInstall::kClientYaml);
  EXPECT_EQ(game_.Contents(), expected);

  velmora_->Click(Control::按钮3);
  ExpectRefusal(kRestoreFailedMessage, kFailureTitle);
  EXPECT_EQ(game_.Contents(), expected);
  EXPECT_NE(GetFileAttributesW(game_.LiveYaml().c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  SetFileAttributesW(game_.LiveYaml().c_str(), FILE_ATTRIBUTE_NORMAL);
}

// What an interrupted run left under the temporary names is neither taken
// for a backup nor left behind: the next click takes the backup whole.
TEST_F(HomePageWindowTest, TemporariesOfAnInterruptedRunAreWrittenOver) {
  ASSERT_TRUE(WriteTestFile(game_.Path("LeagueClient\\system.yaml.bak.velmora-tmp"), "half a bac"));
  ASSERT_TRUE(WriteTestFile(game_.Path("LeagueClient\\system.yaml.velmora-tmp"), "---\r\napp"));
  ASSERT_TRUE(StartOnGameDrive());
  const TreeContents before = game_.Contents();
  velmora_->Click(Control::按钮3);
  ExpectRefusal(kNoBackupMessage, kNoBackupTitle);

  ClickAndWait(Control::按钮2);
  ASSERT_EQ(velmora_->Caption(Control::标签4), kHomePageReplaced);
  EXPECT_EQ(ReadBytes(game_.BackupYaml()), GameInstall::kClientYaml);
  EXPECT_EQ(ReadBytes(game_.LiveYaml()), BlankHomePageTemplate());
  EXPECT_EQ(Without(game_.Contents(), {"LeagueClient\\system.yaml", "LeagueClient\\system.yaml.bak"}),
            Without(before, {"LeagueClient\\system.yaml", "LeagueClient\\system.yaml.bak.velmora-tmp",
                             "LeagueClient\\system.yaml.velmora-tmp"}));
}

}  // namespace
}  // namespace velmora::window_test

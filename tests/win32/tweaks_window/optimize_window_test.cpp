// The optimise command through the real window, on real files: each step
// box alone, the select-all set, 超级按钮1, the power commands run by a
// stand-in powercfg, and WeGame blocking everything.
#include "core/texts.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_windows_ops.h"
#include "tests/win32/tweaks_window/stand_ins.h"
#include "tests/win32/tweaks_window/tweaks_window_fixture.h"
#include "tweaks/dx11.h"

namespace velmora::window_test {
namespace {

// What a log purge leaves: every file but the logs.
TreeContents Purged(const TreeContents& contents) { return Without(contents, GameInstall::Logs()); }

class OptimizeWindowTest : public TweaksWindowTest {
 protected:
  void SetUp() override {
    TweaksWindowTest::SetUp();
    // Wherever power commands could run, the stand-in records them.
    ASSERT_TRUE(PlacePowercfgStandIn(folder_));
  }
  // Once every command Velmora started has ended, none ran powercfg.
  void ExpectNoPowerCommands() {
    ASSERT_TRUE(WaitForCommandsToEnd()) << "a command did not end";
    EXPECT_FALSE(IsFile(PowercfgLog(folder_)));
  }
};

TEST_F(OptimizeWindowTest, Dx11AloneBacksUpGameCfgOnceAndSetsTheKey) {
  ASSERT_TRUE(StartOnGameDrive());
  const TreeContents before = game_.Contents();
  SetTicked(Control::选择框_DX11, true);
  ClickAndWait(Control::按钮1);
  // Written in place: the other keys and sections stay as they were.
  EXPECT_EQ(ReadBytes(game_.GameCfg()), kGameCfgOn);
  EXPECT_EQ(ReadBytes(game_.GameCfgBackup()), kGameCfg);
  EXPECT_EQ(Without(game_.Contents(), {"Game\\Config"}), Without(before, {"Game\\Config"}));
  EXPECT_EQ(velmora_->Caption(Control::标签4), "");

  // A second run leaves the backup of the first alone.
  ASSERT_TRUE(WritePrivateProfileStringW(L"General", L"DX11BetaTest", L"0", game_.GameCfg().c_str()));
  ClickAndWait(Control::按钮1);
  EXPECT_EQ(ReadBytes(game_.GameCfgBackup()), kGameCfg);
  ExpectNoPowerCommands();
}

TEST_F(OptimizeWindowTest, FlatButtonSwitchesTheDx11TestModeOffAgain) {
  ASSERT_TRUE(StartOnGameDrive());
  SetTicked(Control::选择框_DX11, true);
  ClickAndWait(Control::按钮1);
  ASSERT_EQ(IniValue(game_.GameCfg(), "General", "DX11BetaTest"), "1");

  ClickAndWait(Control::超级按钮1);
  EXPECT_EQ(ReadBytes(game_.GameCfg()),
            "[General]\r\nWindowMode=2\r\nDX11BetaTest=0\r\n[Performance]\r\nShadowQuality=1\r\n");
  // The backup is not what switches it off, and stays.
  EXPECT_EQ(ReadBytes(game_.GameCfgBackup()), kGameCfg);
  EXPECT_EQ(velmora_->Caption(Control::标签4), "");
}

TEST_F(OptimizeWindowTest, CrossAloneMovesCrossAsideLeavesAnEmptyOneAndPurgesTheLogs) {
  ASSERT_TRUE(StartOnGameDrive());
  const TreeContents before = game_.Contents();
  SetTicked(Control::选择框_Cross, true);
  ClickAndWait(Control::按钮1);
  ASSERT_EQ(velmora_->Caption(Control::标签4), kCrossDone);
  EXPECT_TRUE(ShowsColor(Control::标签4, kBlue));

  TreeContents expected = Without(Purged(before), {"Cross"});
  expected[L"Cross"] = std::nullopt;
  expected[L"Crossbak"] = std::nullopt;
  expected[L"Crossbak\\data"] = std::nullopt;
  for (const AnsiText& file : GameInstall::CrossFiles()) expected[WideFrom936("Crossbak\\" + file)] = "cross " + file;
  EXPECT_EQ(game_.Contents(), expected);

  // A second Cross step before the next drive choice only purges the logs.
  ASSERT_TRUE(WriteTestFile(game_.Path("Cross\\new.dat"), "new"));
  ASSERT_TRUE(WriteTestFile(game_.Path("late.log"), "log"));
  ClickAndWait(Control::按钮1);
  EXPECT_FALSE(IsFile(game_.Path("late.log")));
  expected[L"Cross\\new.dat"] = "new";
  EXPECT_EQ(game_.Contents(), expected);
  ExpectNoPowerCommands();
}

// A log another program holds open is passed over quietly.
TEST_F(OptimizeWindowTest, LogAloneDeletesLogsByTheirLongNameAndPassesOverDotFolders) {
  ASSERT_TRUE(StartOnGameDrive());
  const TreeContents before = game_.Contents();
  SetTicked(Control::选择框_log, true);
  {
    const UniqueFile held(CreateFileW(game_.Path("root.log").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    ClickAndWait(Control::按钮1);
  }
  EXPECT_FALSE(velmora_->WaitForMessageBox(0).has_value());
  ASSERT_EQ(velmora_->Caption(Control::标签4), kLogsPurged);
  EXPECT_TRUE(ShowsColor(Control::标签4, kTeal));
  TreeContents expected = Purged(before);
  expected[L"root.log"] = "log";
  EXPECT_EQ(game_.Contents(), expected);
  for (const AnsiText& kept : GameInstall::KeptFiles()) EXPECT_TRUE(IsFile(game_.Path(kept))) << kept;
  ExpectNoPowerCommands();
}

TEST_F(OptimizeWindowTest, PowerAloneStartsBothPowercfgCommandsInOrder) {
  ASSERT_TRUE(StartOnGameDrive());
  const TreeSnapshot before = game_.Snapshot();
  SetTicked(Control::选择框_电源, true);
  ClickAndWait(Control::按钮1);
  ASSERT_TRUE(WaitForCommandsToEnd());
  EXPECT_EQ(PowercfgCalls(folder_), (std::vector<AnsiText>{"-duplicatescheme 613253b4-34dc-4c3f-9d78-1e4ffa5e82e1",
                                                           "/S 613253b4-34dc-4c3f-9d78-1e4ffa5e82e1"}));
  EXPECT_FALSE(PowercfgStartsTied(folder_));
  EXPECT_EQ(game_.Snapshot(), before);
  EXPECT_EQ(velmora_->Caption(Control::标签4), "");
}

TEST_F(OptimizeWindowTest, SelectAllRunsTheThreeFileStepsWithoutThePowerCommands) {
  ASSERT_TRUE(StartOnGameDrive());
  const TreeContents before = game_.Contents();
  const std::vector<Control> stepBoxes{Control::选择框_DX11, Control::选择框_Cross, Control::选择框_log,
                                       Control::选择框_电源};
  // 选择框_ALL ticks and clears the four boxes with it.
  for (bool ticked : {true, false, true}) {
    SetTicked(Control::选择框_ALL, ticked);
    for (Control box : stepBoxes) EXPECT_EQ(velmora_->Ticked(box), ticked) << SpecOf(box).name;
  }

  ClickAndWait(Control::按钮1);
  ASSERT_EQ(velmora_->Caption(Control::标签4), kOptimizeDone);
  EXPECT_TRUE(ShowsColor(Control::标签4, kTeal));
  EXPECT_EQ(ReadBytes(game_.GameCfg()), kGameCfgOn);
  EXPECT_EQ(ReadBytes(game_.GameCfgBackup()), kGameCfg);
  TreeContents expected = Without(Purged(before), {"Cross"});
  expected[L"Cross"] = std::nullopt;
  expected[L"Crossbak"] = std::nullopt;
  expected[L"Crossbak\\data"] = std::nullopt;
  for (const AnsiText& file : GameInstall::CrossFiles()) expected[WideFrom936("Crossbak\\" + file)] = "cross " + file;
  expected[L"Game\\Config\\game.cfg"] = kGameCfgOn;
  expected[L"Game\\Config\\game.cfg.bak"] = kGameCfg;
  EXPECT_EQ(game_.Contents(), expected);
  ExpectNoPowerCommands();
  SaveScreenshot(velmora_->Window(), L"optimize-select-all");

  // Again: the purge left the root with a trailing backslash, so every path
  // has a doubled one, and still names the same files.
  ASSERT_TRUE(WritePrivateProfileStringW(L"General", L"DX11BetaTest", L"0", game_.GameCfg().c_str()));
  ASSERT_TRUE(WriteTestFile(game_.Path("late.log"), "log"));
  ClickAndWait(Control::按钮1);
  EXPECT_EQ(velmora_->Caption(Control::标签4), kOptimizeDone);
  EXPECT_EQ(ReadBytes(game_.GameCfg()), kGameCfgOn);
  EXPECT_EQ(game_.Contents(), expected);
  ExpectNoPowerCommands();
}

// Without the game's Game\Config folder the DX11 key cannot be written: the
// other two steps still run, but the final text does not claim success.
TEST_F(OptimizeWindowTest, SelectAllReportsTheDx11KeyThatCouldNotBeWritten) {
  RemoveTree(game_.Path("Game\\Config"));
  ASSERT_FALSE(IsFolder(game_.Path("Game\\Config")));
  ASSERT_TRUE(StartOnGameDrive());
  SetTicked(Control::选择框_ALL, true);
  velmora_->Click(Control::按钮1);
  ExpectRefusal(kDx11FailedMessage, kFailureTitle);
  EXPECT_EQ(velmora_->Caption(Control::标签4), kLogsPurged);
  EXPECT_FALSE(IsFolder(game_.Path("Game\\Config")));
  EXPECT_TRUE(IsFolder(game_.Path("Crossbak")));
  for (const AnsiText& log : GameInstall::Logs()) EXPECT_FALSE(IsFile(game_.Path(log))) << log;
}

// Whether the read-only attribute stops writes for whoever runs the tests:
// Wine keeps it in the Unix mode bits, which root writes through.
bool ReadOnlyStopsWrites(const std::wstring& folder) {
  const std::wstring probe = folder + L"\\read-only-probe";
  UniqueFile(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_READONLY, nullptr));
  const bool stopped = !UniqueFile(
      CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(probe.c_str());
  return stopped;
}

// game.cfg keeps its bytes when the key cannot be written (a read-only
// file, whose backup is still taken whole) or must not be (a folder named
// game.cfg.bak keeps nothing): the other two steps run, and the final text
// does not claim success.
TEST_F(OptimizeWindowTest, SelectAllRefusesAndKeepsGameCfg) {
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only game.cfg" : "a folder named game.cfg.bak");
    game_.Create();
    if (readOnly) {
      if (!ReadOnlyStopsWrites(game_.Root())) GTEST_SKIP() << "run with rights that write through read-only files";
      ASSERT_TRUE(SetFileAttributesW(game_.GameCfg().c_str(), FILE_ATTRIBUTE_READONLY));
    } else {
      ASSERT_TRUE(CreateDirectoryW(game_.GameCfgBackup().c_str(), nullptr));
    }
    ASSERT_TRUE(StartOnGameDrive());
    SetTicked(Control::选择框_ALL, true);
    velmora_->Click(Control::按钮1);
    ExpectRefusal(kDx11FailedMessage, kFailureTitle);
    EXPECT_EQ(velmora_->Caption(Control::标签4), kLogsPurged);
    EXPECT_EQ(ReadBytes(game_.GameCfg()), kGameCfg);
    if (readOnly) {
      EXPECT_EQ(ReadBytes(game_.GameCfgBackup()), kGameCfg);
    } else {
      EXPECT_TRUE(IsFolder(game_.GameCfgBackup()));
    }
    EXPECT_FALSE(IsFile(game_.Path("Game\\Config\\game.cfg.bak.velmora-tmp")));
    EXPECT_TRUE(IsFolder(game_.Path("Crossbak")));
    SetFileAttributesW(game_.GameCfg().c_str(), FILE_ATTRIBUTE_NORMAL);
    velmora_->Close();
    EXPECT_EQ(velmora_->WaitForExit(), 0u);
  }
}

// Whatever is ticked, nothing runs while WeGame does, in any letter case;
// once it has ended the same click runs every ticked step.
TEST_F(OptimizeWindowTest, WeGameRunningBlocksTheCommandAndChangesNothing) {
  ASSERT_TRUE(StartOnGameDrive());
  const TreeSnapshot before = game_.Snapshot();
  for (Control box : {Control::选择框_DX11, Control::选择框_Cross, Control::选择框_log, Control::选择框_电源}) {
    SetTicked(box, true);
  }
  for (const wchar_t* name : {L"WeGame.exe", L"WEGAME.EXE"}) {
    SCOPED_TRACE(Cp936FromWide(name));
    StandInProcess weGame(folder_, name);
    ASSERT_TRUE(WaitUntil([&] { return ProcessRuns(name); }));
    velmora_->Click(Control::按钮1);
    ExpectRefusal(kWeGameMessage, kWeGameTitle);
    ExpectNoPowerCommands();
    EXPECT_EQ(game_.Snapshot(), before);
    EXPECT_EQ(velmora_->Caption(Control::标签4), "");
  }

  ClickAndWait(Control::按钮1);
  EXPECT_EQ(velmora_->Caption(Control::标签4), kLogsPurged);
  EXPECT_EQ(IniValue(game_.GameCfg(), "General", "DX11BetaTest"), "1");
  EXPECT_TRUE(IsFolder(game_.Path("Crossbak")));
  ASSERT_TRUE(WaitForCommandsToEnd());
  EXPECT_EQ(PowercfgCalls(folder_).size(), 2u);
}

// The DX11 step first gives the program's own Game\Config folder a new
// access entry. Wine keeps no DACL, so what can be shown here is that the
// calls succeed on such a folder beside the program and fail cleanly where
// there is none, and that the step goes on either way without touching
// anything else of the program's folder.
TEST_F(OptimizeWindowTest, FolderAccessOfTheProgramsGameConfigFolder) {
  for (bool folderThere : {true, false}) {
    SCOPED_TRACE(folderThere ? "Game\\Config beside the program" : "no Game\\Config beside the program");
    game_.Create();
    UseProgramFolder(folderThere ? L"FolderAccess.with" : L"FolderAccess.without");
    const std::wstring config = folder_ + L"\\Game\\Config";
    if (folderThere) {
      ASSERT_TRUE(WriteTestFile(config + L"\\settings.txt", "program's own"));
    }

    Win32WindowsOps ops(Cp936FromWide(folder_.c_str()));
    EXPECT_EQ(SetFolderAccess(ops, Cp936FromWide(config.c_str()), "Administrators", kGenericExecute, AccessMode::kSet),
              folderThere);

    ASSERT_TRUE(StartOnGameDrive());
    const TreeSnapshot programBefore = SnapshotTree(folder_);
    SetTicked(Control::选择框_DX11, true);
    ClickAndWait(Control::按钮1);
    EXPECT_EQ(IniValue(game_.GameCfg(), "General", "DX11BetaTest"), "1");
    EXPECT_EQ(ReadBytes(game_.GameCfgBackup()), kGameCfg);
    EXPECT_TRUE(velmora_->Running());
    EXPECT_EQ(SnapshotTree(folder_), programBefore);
    EXPECT_EQ(IsFolder(config), folderThere);
    velmora_->Close();
    EXPECT_EQ(velmora_->WaitForExit(), 0u);
  }
}

}  // namespace
}  // namespace velmora::window_test

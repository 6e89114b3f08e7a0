/*
 * Checks the DX11 switch: ApplyDx11BetaTest backs up game.cfg once and sets DX11BetaTest=1 under
 * [General], OnRestoreDx11Clicked sets it to 0 or refuses when no drive is chosen, and
 * SetFolderAccess writes one inheritable access entry. Each row builds a GameTree, applies its
 * setup and compares the whole Snapshot() with expected bytes for game.cfg and game.cfg.bak.
 * First-run rows also expect one DACL write on the program's own Game\Config folder and one sleep
 * of 200, while every row checks that no box is shown and 标签4 stays empty.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/texts.h"
#include "tests/support/game_tree.h"
#include "tweaks/dx11.h"

namespace velmora {
namespace {

// The only entry a first run may write: Administrators with execute rights, set mode, inherited by
// subfolders and files.
const ExplicitAccess kAdministratorsExecute{"Administrators", kGenericExecute, AccessMode::kSet,
                                            kSubContainersAndObjectsInherit};

// ---- ApplyDx11BetaTest ---------------------------------------------------

// The step as one click runs it, with a budget of its own.
bool ApplyDx11BetaTest(App& app) {
  // This one-argument overload calls the two-argument step, so each call in these tests gets a new
  // budget.
  HeldFileBudget budget(app.ops);
  return ApplyDx11BetaTest(app, budget);
}

struct Dx11Case {
  const char* name;
  std::function<void(GameTree&)> arrange;
  bool written;
  // Expected files below Game\Config afterwards; nullopt: absent.
  std::optional<std::string> cfg;
  std::optional<std::string> backup;
  bool firstRun;  // access entry, backup copy and pause
};

TEST(ApplyDx11BetaTest, BacksUpOnceAndSetsTheKey) {
  // firstRun holds exactly when no entry named game.cfg.bak existed beforehand, whether file or
  // folder, so the access entry and pause happen even in rows where the backup or the write then
  // fails.
  const Dx11Case cases[] = {
      {"first run", [](GameTree&) {}, true, kGameCfgOn, kGameCfg, true},
      {"backup already there",
       [](GameTree& t) { t.windows.AddFile(t.At("Game\\Config\\game.cfg.bak"), "older"); }, true,
       kGameCfgOn, "older", false},
      {"key already present is replaced, nothing added",
       [](GameTree& t) { t.windows.AddFile(t.At("Game\\Config\\game.cfg"), kGameCfgOff); }, true,
       kGameCfgOn, kGameCfgOff, true},
      {"no General section: one is added",
       [](GameTree& t) { t.windows.AddFile(t.At("Game\\Config\\game.cfg"), "[Video]\r\nWidth=1920\r\n"); }, true,
       "[Video]\r\nWidth=1920\r\n[General]\r\nDX11BetaTest=1\r\n", "[Video]\r\nWidth=1920\r\n", true},
      {"no game.cfg: created, no backup", [](GameTree& t) { t.windows.Remove(t.At("Game\\Config\\game.cfg")); },
       true, "[General]\r\nDX11BetaTest=1\r\n", std::nullopt, true},
      {"read-only game.cfg: backup taken, key not written",
       [](GameTree& t) { t.windows.SetReadOnly(t.At("Game\\Config\\game.cfg")); }, false, kGameCfg,
       kGameCfg, true},
      {"INI write fails", [](GameTree& t) { t.windows.Fail(FakeOp::kWriteIniValue); }, false, kGameCfg,
       kGameCfg, true},
      {"root with a trailing backslash", [](GameTree& t) { t.state.installRoot += "\\"; }, true,
       kGameCfgOn, kGameCfg, true},
      // No change without its backup.
      {"game.cfg unreadable: no backup, key not written", [](GameTree& t) { t.windows.Fail(FakeOp::kReadFileBytes); },
       false, kGameCfg, std::nullopt, true},
      {"disk full during the backup: none published, key not written",
       [](GameTree& t) { t.windows.freeBytes = 10; }, false, kGameCfg, std::nullopt, true},
      // A folder keeps nothing, and it is there: no first-run steps either.
      {"a folder named game.cfg.bak is no backup: key not written",
       [](GameTree& t) { t.windows.AddDirectory(t.At("Game\\Config\\game.cfg.bak")); }, false, kGameCfg,
       "<dir>", false},
      {"a folder named game.cfg.bak, no game.cfg: nothing to lose, key written",
       [](GameTree& t) {
         // With no game.cfg there is nothing a backup could keep, so the folder named game.cfg.bak
         // no longer blocks the write.
         t.windows.AddDirectory(t.At("Game\\Config\\game.cfg.bak"));
         t.windows.Remove(t.At("Game\\Config\\game.cfg"));
       },
       true, "[General]\r\nDX11BetaTest=1\r\n", "<dir>", false},
  };
  for (const Dx11Case& c : cases) {
    GameTree tree;
    c.arrange(tree);
    Files expected = tree.windows.Snapshot();
    // A nullopt expectation erases the path, so the row also fails if the step creates that file.
    for (auto [suffix, bytes] : {std::pair{"Game\\Config\\game.cfg", c.cfg},
                                 std::pair{"Game\\Config\\game.cfg.bak", c.backup}}) {
      if (bytes) {
        expected[tree.At(suffix)] = *bytes;
      } else {
        expected.erase(tree.At(suffix));
      }
    }

    EXPECT_EQ(ApplyDx11BetaTest(tree.app), c.written) << c.name;

    EXPECT_EQ(tree.windows.Snapshot(), expected) << c.name;
    if (c.firstRun) {
      ASSERT_EQ(tree.windows.daclWrites.size(), 1u) << c.name;
      EXPECT_EQ(tree.windows.daclWrites[0].folder, GameTree::kProgramConfig) << c.name;
      EXPECT_EQ(tree.windows.daclWrites[0].entries, std::vector<ExplicitAccess>{kAdministratorsExecute}) << c.name;
      // Exactly one sleep, of 200, and no other.
      EXPECT_EQ(tree.windows.sleeps, std::vector<std::uint32_t>{200}) << c.name;
    } else {
      EXPECT_TRUE(tree.windows.daclWrites.empty()) << c.name;
      EXPECT_TRUE(tree.windows.sleeps.empty()) << c.name;
    }
    EXPECT_TRUE(tree.controls.messageBoxes.empty()) << c.name;  // the step itself never speaks
    // The step sets no status text either.
    EXPECT_EQ(tree.controls.Caption(Control::标签4), "") << c.name;
  }
}

// The first run writes the backup; after the config is rewritten with DX11BetaTest=0, the second
// run keeps that backup, sets the key to 1 again and adds no DACL write or sleep.
TEST(ApplyDx11BetaTest, SecondRunKeepsTheFirstBackup) {
  GameTree tree;
  ASSERT_TRUE(ApplyDx11BetaTest(tree.app));
  tree.windows.AddFile(tree.At("Game\\Config\\game.cfg"), kGameCfgOff);  // the game rewrote it

  EXPECT_TRUE(ApplyDx11BetaTest(tree.app));

  EXPECT_EQ(tree.windows.Bytes(tree.At("Game\\Config\\game.cfg.bak")), kGameCfg);
  EXPECT_EQ(tree.windows.Bytes(tree.At("Game\\Config\\game.cfg")), kGameCfgOn);
  EXPECT_EQ(tree.windows.daclWrites.size(), 1u);
  EXPECT_EQ(tree.windows.sleeps.size(), 1u);
}

TEST(ApplyDx11BetaTest, GameConfigFolderMissingWritesNothing) {
  GameTree tree;
  // Without Game\Config neither the config nor a backup is created and the call returns false.
  tree.windows.Remove(tree.At("Game\\Config"));
  const Files before = tree.windows.Snapshot();

  EXPECT_FALSE(ApplyDx11BetaTest(tree.app));
  EXPECT_EQ(tree.windows.Snapshot(), before);
}

TEST(ApplyDx11BetaTest, EmptyRootTouchesNothing) {
  GameTree tree;
  tree.state.installRoot.clear();
  // What an empty root would address: the current drive's \Game\Config.
  tree.windows.AddFile("C:\\Game\\Config\\game.cfg", kGameCfg);
  const Files before = tree.windows.Snapshot();

  // Refused before any file or access change, so no first-run step runs either.
  EXPECT_FALSE(ApplyDx11BetaTest(tree.app));

  EXPECT_EQ(tree.windows.Snapshot(), before);
  EXPECT_TRUE(tree.windows.daclWrites.empty());
}

TEST(ApplyDx11BetaTest, ProgramWithoutAGameConfigFolderStillSwitches) {
  GameTree tree;
  // Without the program's Game\Config folder no access entry is written, yet the backup and the
  // switch still happen and the step returns true.
  tree.windows.Remove(GameTree::kProgramConfig);

  EXPECT_TRUE(ApplyDx11BetaTest(tree.app));

  EXPECT_TRUE(tree.windows.daclWrites.empty());
  EXPECT_EQ(tree.windows.Bytes(tree.At("Game\\Config\\game.cfg")), kGameCfgOn);
  EXPECT_EQ(tree.windows.Bytes(tree.At("Game\\Config\\game.cfg.bak")), kGameCfg);
}

// ---- OnRestoreDx11Clicked ------------------------------------------------

struct RestoreCase {
  const char* name;
  std::function<void(GameTree&)> arrange;
  bool refused;
};

TEST(OnRestoreDx11Clicked, SetsTheKeyToZeroOrRefuses) {
  // A root with a trailing backslash, as a purge leaves it, still counts as a chosen drive; an
  // empty root refuses whether the caption is NoDriveTip or empty.
  const RestoreCase cases[] = {
      {"drive chosen", [](GameTree&) {}, false},
      {"after a purge left a trailing backslash", [](GameTree& t) { t.state.installRoot += "\\"; }, false},
      {"no drive chosen",
       [](GameTree& t) {
         t.state.installRoot.clear();
         t.controls.SetCaption(Control::标签3, NoDriveTip);
       },
       true},
      {"a selection that gave an empty root",
       [](GameTree& t) {
         t.state.installRoot.clear();
         t.controls.SetCaption(Control::标签3, "");
       },
       true},
  };
  for (const RestoreCase& c : cases) {
    GameTree tree;
    // Both config files start switched on; only the install's may change, and only when the row is
    // not refused.
    tree.windows.AddFile(tree.At("Game\\Config\\game.cfg"), kGameCfgOn);
    tree.windows.AddFile("C:\\Game\\Config\\game.cfg", kGameCfgOn);  // where an empty root points
    c.arrange(tree);
    Files expected = tree.windows.Snapshot();
    if (!c.refused) expected[tree.At("Game\\Config\\game.cfg")] = kGameCfgOff;

    OnRestoreDx11Clicked(tree.app);

    EXPECT_EQ(tree.windows.Snapshot(), expected) << c.name;
    if (c.refused) {
      ASSERT_EQ(tree.controls.messageBoxes.size(), 1u) << c.name;
      EXPECT_EQ(tree.controls.messageBoxes[0].text, kNoDriveMessage) << c.name;
      EXPECT_EQ(tree.controls.messageBoxes[0].title, kNoDriveTitle) << c.name;
    } else {
      EXPECT_TRUE(tree.controls.messageBoxes.empty()) << c.name;
    }
    // Restore writes no status text and no access entry, refused or not.
    EXPECT_EQ(tree.controls.Caption(Control::标签4), "") << c.name;
    EXPECT_TRUE(tree.windows.daclWrites.empty()) << c.name;
  }
}

// ---- SetFolderAccess -----------------------------------------------------

struct AccessCase {
  const char* name;
  AnsiText folder;
  std::function<void(FakeWindows&)> arrange;
  bool written;
};

TEST(SetFolderAccess, WritesOneInheritableEntryAfterReadingTheDacl) {
  const AccessCase cases[] = {
      {"folder present", "C:\\Velmora\\Game\\Config", [](FakeWindows&) {}, true},
      {"Chinese folder name", "C:\\游戏乗\\Config", [](FakeWindows& w) { w.AddDirectory("C:\\游戏乗\\Config"); },
       true},
      {"folder missing", "C:\\Velmora\\Nowhere", [](FakeWindows&) {}, false},
      {"DACL cannot be read", "C:\\Velmora\\Game\\Config", [](FakeWindows& w) { w.Fail(FakeOp::kReadFolderDacl); },
       false},
      {"DACL cannot be written", "C:\\Velmora\\Game\\Config",
       [](FakeWindows& w) { w.Fail(FakeOp::kWriteFolderDacl); }, false},
  };
  for (const AccessCase& c : cases) {
    FakeWindows windows;
    // Every row has this folder; the missing-folder row asks for another path.
    windows.AddDirectory("C:\\Velmora\\Game\\Config");
    c.arrange(windows);

    // A failed read of the DACL must stop before any write, so daclWrites stays empty and the call
    // returns false.
    EXPECT_EQ(SetFolderAccess(windows, c.folder, "Administrators", kGenericExecute, AccessMode::kSet), c.written)
        << c.name;

    if (c.written) {
      ASSERT_EQ(windows.daclWrites.size(), 1u) << c.name;
      EXPECT_EQ(windows.daclWrites[0].folder, c.folder) << c.name;
      EXPECT_EQ(windows.daclWrites[0].entries, std::vector<ExplicitAccess>{kAdministratorsExecute}) << c.name;
    } else {
      EXPECT_TRUE(windows.daclWrites.empty()) << c.name;
    }
  }
}

TEST(SetFolderAccess, PassesTrusteeRightsAndModeThrough) {
  FakeWindows windows;
  windows.AddDirectory("C:\\x");
  // Trustee, rights and mode reach the entry unchanged; only the inheritance is fixed, as
  // kSubContainersAndObjectsInherit.
  ASSERT_TRUE(SetFolderAccess(windows, "C:\\x", "Users", 0x80000000u, AccessMode::kGrant));
  const ExplicitAccess expected{"Users", 0x80000000u, AccessMode::kGrant, kSubContainersAndObjectsInherit};
  EXPECT_EQ(windows.daclWrites.at(0).entries, std::vector<ExplicitAccess>{expected});
}

}  // namespace
}  // namespace velmora

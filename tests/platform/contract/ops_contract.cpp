// What the program relies on from the Windows operations, checked against
// every implementation. Names are Chinese on purpose: "乗" ends with the byte
// of "\" in code page 936, and every text crosses code page 936 at the
// boundary whatever the system's ANSI code page.
#include "tests/platform/contract/ops_contract.h"

#include <algorithm>
#include <vector>

#include "tweaks/cross_and_logs.h"
#include "tweaks/whole_files.h"

namespace velmora {
namespace {

constexpr FileResult kDone = FileResult::kDone;
constexpr FileResult kHeld = FileResult::kHeld;
constexpr FileResult kRefused = FileResult::kRefused;

struct Listed {
  AnsiText name;
  bool isDirectory;
  bool operator<(const Listed& o) const { return name < o.name || (name == o.name && isDirectory < o.isDirectory); }
  bool operator==(const Listed& o) const { return name == o.name && isDirectory == o.isDirectory; }
};

}  // namespace

// A folder as the drive search meets it: sub-folders (one ending in "乗"),
// files, and a name only an 8.3 lookup would match to "*.log".
void OpsContract::MakeSearchFolder() {
  world().MakeFolder(At("英雄联盟"));
  world().MakeFolder(At("英雄联盟\\LeagueClient"));
  world().MakeFolder(At("英雄联盟\\游戏乗"));
  world().MakeFile(At("英雄联盟\\LeagueClient\\System.Yaml"), "yaml");
  world().MakeFile(At("英雄联盟\\游戏乗\\日志.log"), "");
  world().MakeFile(At("英雄联盟\\Client.LOG"), "");
  world().MakeFile(At("英雄联盟\\x.logx"), "");
  world().MakeFile(At("英雄联盟\\读我.txt"), "");
}

// 外文 holds names with no code page 936 form beside ones that have one.
// "À" and "à" differ only in letter case, so Windows keeps them in one folder
// as one file: À.log stands in 大写 and à.log, the name best fit would give
// it, in 小写 beside it.
void OpsContract::MakeFolderOutside936() {
  world().MakeFolder(At("外文"));
  world().MakeFolder(At("外文\\大写"));
  world().MakeFolder(At("外文\\小写"));
  world().MakeOutside936(At("外文"), NameOutside936::kHangulFolder);
  world().MakeOutside936(At("外文"), NameOutside936::kHangulLog);
  world().MakeOutside936(At("外文\\大写"), NameOutside936::kAGraveLog);
  world().MakeFile(At("外文\\读我.txt"), "");
  world().MakeFile(At("外文\\小写\\à.log"), "");
}

namespace {

// Every entry of `directory`, or with `patterns` the folders and the files
// matching one of them, as the drive search asks for them.
std::vector<Listed> ListingOf(WindowsOps& ops, const AnsiText& directory,
                              const std::optional<std::vector<AnsiText>>& patterns = std::nullopt) {
  std::vector<Listed> entries;
  std::unique_ptr<DirectoryListing> listing = ops.ListDirectory(directory);
  if (!listing) {
    ADD_FAILURE() << "cannot list " << directory;
    return entries;
  }
  for (DirEntry entry; patterns ? listing->NextFolderOrMatch(*patterns, entry) : listing->Next(entry);) {
    entries.push_back({entry.name, entry.isDirectory});
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

TEST_P(OpsContract, NamesOutsideCodePage936AreNeverListedAsAnotherName) {
  ASSERT_EQ(AnsiText("à"), "\xA8\xA4");
  MakeFolderOutside936();
  std::vector<Listed> expected{{"大写", true}, {"小写", true}, {"读我.txt", false}};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ListingOf(ops(), At("外文\\")), expected);
  EXPECT_EQ(ListingOf(ops(), At("外文\\大写\\")), std::vector<Listed>{});
  EXPECT_EQ(ListingOf(ops(), At("外文\\小写\\")), (std::vector<Listed>{{"à.log", false}}));
}

// The search's listing: every folder, and of the files only those a pattern
// matches, by their long name in any letter case, whatever the pattern's
// kind (plain ASCII, wildcards, Chinese).
TEST_P(OpsContract, FoldersAndMatchesAreListedForTheSearch) {
  MakeSearchFolder();
  MakeFolderOutside936();
  const std::vector<Listed> folders{{"LeagueClient", true}, {"游戏乗", true}};
  const struct {
    const char* directory;
    std::vector<AnsiText> patterns;
    std::vector<Listed> expected;
  } cases[] = {
      {"英雄联盟\\", {"client.log"}, {{"Client.LOG", false}}},
      {"英雄联盟\\", {"*.log"}, {{"Client.LOG", false}}},  // not x.logx through its short name
      {"英雄联盟\\", {"读我.txt", "x.logx"}, {{"x.logx", false}, {"读我.txt", false}}},
      {"英雄联盟\\", {}, {}},
      {"英雄联盟\\LeagueClient\\", {"SYSTEM.yaml"}, {{"System.Yaml", false}}},
      {"外文\\", {"*.log", "*"}, {{"大写", true}, {"小写", true}, {"读我.txt", false}}},
      {"外文\\大写\\", {"*.log"}, {}},
      {"外文\\小写\\", {"à.log"}, {{"à.log", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.directory);
    std::vector<Listed> expected = c.expected;
    if (AnsiText(c.directory) == "英雄联盟\\") expected.insert(expected.end(), folders.begin(), folders.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ListingOf(ops(), At(c.directory), c.patterns), expected);
  }
}

TEST_P(OpsContract, APurgeNeverDeletesANameOutsideCodePage936AsAnother) {
  MakeFolderOutside936();
  AnsiText folder = At("外文");
  EXPECT_EQ(DeleteFilesByPattern(ops(), folder, "*.log", true), 1);
  EXPECT_EQ(world().ReadFile(At("外文\\小写\\à.log")), std::nullopt);
  EXPECT_TRUE(world().ExistsOutside936(At("外文\\大写"), NameOutside936::kAGraveLog));
  EXPECT_TRUE(world().ExistsOutside936(At("外文"), NameOutside936::kHangulLog));
  EXPECT_TRUE(world().ExistsOutside936(At("外文"), NameOutside936::kHangulFolder));
  EXPECT_EQ(world().ReadFile(At("外文\\读我.txt")), "");
}

TEST_P(OpsContract, FileExistsIgnoresCaseAndTakesWildcards) {
  MakeSearchFolder();
  EXPECT_TRUE(ops().FileExists(At("英雄联盟\\LeagueClient\\system.YAML")));
  EXPECT_TRUE(ops().FileExists(At("英雄联盟\\leagueclient\\sys*.yaml")));
  EXPECT_FALSE(ops().FileExists(At("英雄联盟\\LeagueClient\\game.cfg")));
  EXPECT_FALSE(ops().FileExists(At("英雄联盟\\Missing\\system.yaml")));
}

TEST_P(OpsContract, FileExistsCountsFoldersButNotATrailingBackslash) {
  MakeSearchFolder();
  EXPECT_TRUE(ops().FileExists(At("英雄联盟")));
  EXPECT_TRUE(ops().FileExists(At("英雄联盟\\游戏乗")));
  EXPECT_TRUE(ops().FileExists(At("英雄*")));
  EXPECT_FALSE(ops().FileExists(At("英雄联盟\\")));
}

// One look at a path tells a file from a folder and from nothing, in any
// letter case and behind a name ending in the byte of "\". A path names no
// pattern, and a trailing backslash names only a folder.
TEST_P(OpsContract, KindOfPathTellsAFileFromAFolderAndFromNothing) {
  MakeSearchFolder();
  using Kind = WindowsOps::PathKind;
  const struct {
    const char* path;
    Kind kind;
  } cases[] = {
      {"英雄联盟\\LeagueClient\\system.YAML", Kind::kFile},
      {"英雄联盟\\游戏乗\\日志.log", Kind::kFile},
      {"英雄联盟\\游戏乗", Kind::kFolder},
      {"英雄联盟\\leagueclient\\", Kind::kFolder},
      {"英雄联盟\\game.cfg", Kind::kNone},
      {"英雄联盟\\不存在\\game.cfg", Kind::kNone},
      {"英雄联盟\\读我.txt\\", Kind::kNone},
      {"英雄联盟\\读我.*", Kind::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(ops().KindOfPath(At(c.path)), c.kind) << c.path;
}

TEST_P(OpsContract, ListDirectoryGivesEveryEntryOnceWithoutDots) {
  MakeSearchFolder();
  std::unique_ptr<DirectoryListing> listing = ops().ListDirectory(At("英雄联盟\\"));
  ASSERT_NE(listing, nullptr);
  std::vector<Listed> entries;
  for (DirEntry entry; listing->Next(entry);) entries.push_back({entry.name, entry.isDirectory});
  std::sort(entries.begin(), entries.end());
  std::vector<Listed> expected{
      {"Client.LOG", false}, {"LeagueClient", true}, {"x.logx", false}, {"游戏乗", true}, {"读我.txt", false}};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries, expected);
  DirEntry after;
  EXPECT_FALSE(listing->Next(after));

  listing = ops().ListDirectory(At("英雄联盟\\游戏乗\\"));
  ASSERT_NE(listing, nullptr);
  DirEntry entry;
  ASSERT_TRUE(listing->Next(entry));
  EXPECT_EQ(entry.name, "日志.log");
  EXPECT_FALSE(entry.isDirectory);
  EXPECT_FALSE(listing->Next(entry));
}

TEST_P(OpsContract, ListDirectoryOfAMissingFolderIsNull) {
  MakeSearchFolder();
  EXPECT_EQ(ops().ListDirectory(At("不存在\\")), nullptr);
  EXPECT_EQ(ops().ListDirectory(At("英雄联盟\\读我.txt\\")), nullptr);
}

TEST_P(OpsContract, ReadFileBytesGivesTheWholeFile) {
  const std::string bytes("key: \"值\"\r\n\0\xFF\n", 15);
  world().MakeFolder(At("游戏乗"));
  world().MakeFile(At("游戏乗\\乗"), bytes);
  world().MakeFile(At("空.yaml"), "");
  std::string read = "stale";
  EXPECT_EQ(ops().ReadFileBytes(At("游戏乗\\乗"), read), kDone);
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(ops().ReadFileBytes(At("空.yaml"), read), kDone);
  EXPECT_EQ(read, "");
  EXPECT_EQ(ops().ReadFileBytes(At("不存在.yaml"), read), kRefused);
  EXPECT_EQ(ops().ReadFileBytes(At("游戏乗"), read), kRefused);
}

TEST_P(OpsContract, ReadFileBytesFailsOnAFileHeldOpen) {
  world().MakeFile(At("打开.yaml"), "kept");
  world().HoldOpen(At("打开.yaml"));
  std::string read;
  EXPECT_EQ(ops().ReadFileBytes(At("打开.yaml"), read), kHeld);
  world().Release(At("打开.yaml"));
  EXPECT_EQ(ops().ReadFileBytes(At("打开.yaml"), read), kDone);
  EXPECT_EQ(read, "kept");
}

TEST_P(OpsContract, WriteFlushedFileWritesExactlyTheBytes) {
  const std::string bytes("key: \"值\"\r\n\0\xFF\n", 15);
  world().MakeFolder(At("游戏乗"));
  EXPECT_EQ(ops().WriteFlushedFile(At("游戏乗\\system.yaml.velmora-tmp"), bytes), kDone);
  EXPECT_EQ(world().ReadFile(At("游戏乗\\system.yaml.velmora-tmp")), bytes);

  // A temporary left by an earlier run is written over, however long.
  world().MakeFile(At("乗.yaml"), std::string(100, 'x'));
  EXPECT_EQ(ops().WriteFlushedFile(At("乗.yaml"), "short"), kDone);
  EXPECT_EQ(world().ReadFile(At("乗.yaml")), "short");
  EXPECT_EQ(ops().WriteFlushedFile(At("乗.yaml"), ""), kDone);
  EXPECT_EQ(world().ReadFile(At("乗.yaml")), "");
}

TEST_P(OpsContract, WriteFlushedFileFailsWhereItCannotWrite) {
  world().MakeFile(At("打开.yaml"), "kept");
  world().MakeFolder(At("文件夹"));
  world().HoldOpen(At("打开.yaml"));
  EXPECT_EQ(ops().WriteFlushedFile("", "x"), kRefused);
  EXPECT_EQ(ops().WriteFlushedFile(At("不存在\\system.yaml"), "x"), kRefused);
  EXPECT_EQ(ops().WriteFlushedFile(At("打开.yaml"), "x"), kHeld);
  EXPECT_EQ(ops().WriteFlushedFile(At("文件夹"), "x"), kRefused);
  world().Release(At("打开.yaml"));
  EXPECT_EQ(world().ReadFile(At("打开.yaml")), "kept");
  EXPECT_FALSE(world().IsFolder(At("不存在")));
  EXPECT_TRUE(world().IsFolder(At("文件夹")));
}

TEST_P(OpsContract, PublishNewFileNamesAWholeFileButNeverReplaces) {
  world().MakeFolder(At("游戏乗"));
  world().MakeFile(At("游戏乗\\system.yaml.bak.velmora-tmp"), "the client's own");
  EXPECT_EQ(ops().PublishNewFile(At("游戏乗\\system.yaml.bak.velmora-tmp"), At("游戏乗\\system.yaml.bak")),
            kDone);
  EXPECT_EQ(world().ReadFile(At("游戏乗\\system.yaml.bak")), "the client's own");
  EXPECT_EQ(world().ReadFile(At("游戏乗\\system.yaml.bak.velmora-tmp")), std::nullopt);

  // A backup already there, a file or a folder, is never replaced.
  world().MakeFile(At("游戏乗\\second.tmp"), "template");
  world().MakeFolder(At("文件夹乗"));
  EXPECT_EQ(ops().PublishNewFile(At("游戏乗\\second.tmp"), At("游戏乗\\system.yaml.bak")), kRefused);
  EXPECT_EQ(ops().PublishNewFile(At("游戏乗\\second.tmp"), At("文件夹乗")), kRefused);
  EXPECT_EQ(world().ReadFile(At("游戏乗\\system.yaml.bak")), "the client's own");
  EXPECT_EQ(world().ReadFile(At("游戏乗\\second.tmp")), "template");
  EXPECT_TRUE(world().IsFolder(At("文件夹乗")));
  EXPECT_EQ(ops().PublishNewFile(At("不存在.tmp"), At("乗.bak")), kRefused);
  EXPECT_EQ(world().ReadFile(At("乗.bak")), std::nullopt);
}

TEST_P(OpsContract, SwapInFileReplacesOrCreatesTheTarget) {
  world().MakeFolder(At("游戏乗"));
  world().MakeFile(At("游戏乗\\system.yaml"), "old and longer\r\n");
  world().MakeFile(At("游戏乗\\system.yaml.velmora-tmp"), "new\r\n");
  EXPECT_EQ(ops().SwapInFile(At("游戏乗\\system.yaml.velmora-tmp"), At("游戏乗\\system.yaml")), kDone);
  EXPECT_EQ(world().ReadFile(At("游戏乗\\system.yaml")), "new\r\n");
  EXPECT_EQ(world().ReadFile(At("游戏乗\\system.yaml.velmora-tmp")), std::nullopt);

  world().MakeFile(At("新.tmp"), "made");
  EXPECT_EQ(ops().SwapInFile(At("新.tmp"), At("乗")), kDone);
  EXPECT_EQ(world().ReadFile(At("乗")), "made");
  EXPECT_EQ(ops().SwapInFile(At("不存在.tmp"), At("乗")), kRefused);
  EXPECT_EQ(world().ReadFile(At("乗")), "made");
}

// The failures change neither file and leave nothing else in the folder
// (Wine's ReplaceFileW, were it used, would leave a temporary file of its
// own there).
TEST_P(OpsContract, SwapInFileRefusesATargetHeldOpenReadOnlyOrAFolder) {
  world().MakeFile(At("打开.yaml"), "held");
  world().MakeFile(At("只读.yaml"), "read-only");
  world().MakeFolder(At("文件夹乗"));
  world().MakeFile(At("new.tmp"), "new");
  world().HoldOpen(At("打开.yaml"));
  world().SetReadOnly(At("只读.yaml"), true);
  EXPECT_EQ(ops().SwapInFile(At("new.tmp"), At("打开.yaml")), kHeld);
  world().Release(At("打开.yaml"));
  EXPECT_EQ(ops().SwapInFile(At("new.tmp"), At("只读.yaml")), kRefused);
  EXPECT_EQ(ops().SwapInFile(At("new.tmp"), At("文件夹乗")), kRefused);
  world().SetReadOnly(At("只读.yaml"), false);
  EXPECT_EQ(world().ReadFile(At("打开.yaml")), "held");
  EXPECT_EQ(world().ReadFile(At("只读.yaml")), "read-only");
  EXPECT_EQ(world().ReadFile(At("new.tmp")), "new");
  EXPECT_TRUE(world().IsFolder(At("文件夹乗")));

  std::unique_ptr<DirectoryListing> listing = ops().ListDirectory(At(""));
  ASSERT_NE(listing, nullptr);
  std::vector<AnsiText> names;
  for (DirEntry entry; listing->Next(entry);) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  std::vector<AnsiText> expected{"new.tmp", "只读.yaml", "打开.yaml", "文件夹乗"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

// A file another program holds open, sharing nothing (a virus scanner
// reading what was just written): every operation on it is held, and works
// once the file is let go. A held source and a held target alike hold up a
// swap; a publish onto a name that is taken is refused, held or not.
TEST_P(OpsContract, EveryOperationOnAHeldFileIsHeld) {
  world().MakeFolder(At("游戏乗"));
  const AnsiText live = At("游戏乗\\system.yaml");
  const AnsiText temporary = TemporaryFor(live);
  const AnsiText backup = At("游戏乗\\system.yaml.bak");
  world().MakeFile(live, "[General]\r\nold=1\r\n");
  world().MakeFile(temporary, "new");
  std::string read;

  world().HoldOpen(live);
  EXPECT_EQ(ops().ReadFileBytes(live, read), kHeld) << "read";
  EXPECT_EQ(ops().WriteFlushedFile(live, "x"), kHeld) << "write";
  EXPECT_EQ(ops().WriteIniValue(live, "General", "DX11BetaTest", "1"), kHeld) << "INI write";
  EXPECT_EQ(ops().DeleteFile(live), kHeld) << "delete";
  EXPECT_EQ(ops().MovePath(live, At("游戏乗\\moved.yaml")), kHeld) << "rename";
  EXPECT_EQ(ops().SwapInFile(temporary, live), kHeld) << "swap onto a held target";
  world().Release(live);

  world().HoldOpen(temporary);
  EXPECT_EQ(ops().SwapInFile(temporary, live), kHeld) << "swap of a held source";
  EXPECT_EQ(ops().PublishNewFile(temporary, backup), kHeld) << "publish of a held source";
  world().Release(temporary);

  world().MakeFile(backup, "the client's own");
  world().HoldOpen(backup);
  EXPECT_EQ(ops().PublishNewFile(temporary, backup), kRefused) << "publish onto a held name";
  world().Release(backup);

  EXPECT_EQ(world().ReadFile(live), "[General]\r\nold=1\r\n");
  EXPECT_EQ(world().ReadFile(backup), "the client's own");
  EXPECT_EQ(ops().SwapInFile(temporary, live), kDone);
  EXPECT_EQ(world().ReadFile(live), "new");
  EXPECT_EQ(ops().ReadFileBytes(live, read), kDone);
  EXPECT_EQ(read, "new");
}

// Failures that waiting would not mend are refused.
TEST_P(OpsContract, OtherFailuresAreRefused) {
  world().MakeFolder(At("文件夹乗"));
  world().MakeFile(At("只读.yaml"), "read-only");
  world().MakeFile(At("new.tmp"), "new");
  world().SetReadOnly(At("只读.yaml"), true);
  std::string read;
  EXPECT_EQ(ops().ReadFileBytes(At("不存在.yaml"), read), kRefused) << "missing";
  EXPECT_EQ(ops().ReadFileBytes(At("文件夹乗"), read), kRefused) << "a folder read";
  EXPECT_EQ(ops().WriteFlushedFile(At("文件夹乗"), "x"), kRefused) << "a folder written";
  EXPECT_EQ(ops().DeleteFile(At("只读.yaml")), kRefused) << "read-only deleted";
  EXPECT_EQ(ops().SwapInFile(At("new.tmp"), At("只读.yaml")), kRefused) << "swap onto read-only";
  EXPECT_EQ(ops().SwapInFile(At("new.tmp"), At("文件夹乗")), kRefused) << "swap onto a folder";
  EXPECT_EQ(ops().PublishNewFile(At("new.tmp"), At("文件夹乗")), kRefused) << "publish onto a folder";
  EXPECT_EQ(ops().PublishNewFile(At("不存在.tmp"), At("乗.bak")), kRefused) << "publish of nothing";
  world().SetReadOnly(At("只读.yaml"), false);
  EXPECT_EQ(world().ReadFile(At("只读.yaml")), "read-only");
  EXPECT_EQ(world().ReadFile(At("new.tmp")), "new");
}

// What an interrupted run left under a temporary name, hidden, system and
// read-only (SwapInFile gives it the live file's attributes before its
// rename), is cleared and then written over as a plain file.
TEST_P(OpsContract, AHiddenLeftoverTemporaryIsClearedAndWrittenOver) {
  const AnsiText leftover = At("system.yaml.velmora-tmp");
  world().MakeFile(leftover, "half of it");
  // Hidden first: Wine keeps the hidden attribute in an extended attribute
  // of the file, which it did not set on a read-only file here.
  world().HideAsSystem(leftover);
  world().SetReadOnly(leftover, true);
  EXPECT_TRUE(world().HiddenOrSystem(leftover));

  EXPECT_EQ(ops().ClearFileAttributes(leftover), kDone);
  EXPECT_FALSE(world().HiddenOrSystem(leftover));
  EXPECT_EQ(ops().WriteFlushedFile(leftover, "whole"), kDone);
  EXPECT_EQ(world().ReadFile(leftover), "whole");
  EXPECT_EQ(ops().DeleteFile(leftover), kDone);

  EXPECT_EQ(ops().ClearFileAttributes(leftover), kRefused);
  world().MakeFolder(At("文件夹乗"));
  EXPECT_EQ(ops().ClearFileAttributes(At("文件夹乗")), kRefused);
}

// The swapped-in file keeps the hidden and system attributes of the file it
// replaces.
TEST_P(OpsContract, SwapInFileCarriesHiddenAndSystemOver) {
  world().MakeFile(At("system.yaml"), "old");
  world().HideAsSystem(At("system.yaml"));
  world().MakeFile(At("system.yaml.velmora-tmp"), "new");
  EXPECT_EQ(ops().SwapInFile(At("system.yaml.velmora-tmp"), At("system.yaml")), kDone);
  EXPECT_EQ(world().ReadFile(At("system.yaml")), "new");
  EXPECT_TRUE(world().HiddenOrSystem(At("system.yaml")));
}

TEST_P(OpsContract, ReadOnlyFilesRefuseWrites) {
  if (!world().ReadOnlyStopsWrites()) GTEST_SKIP() << "this file system lets writes through a read-only attribute";
  world().MakeFile(At("只读.yaml"), "old");
  world().SetReadOnly(At("只读.yaml"), true);
  EXPECT_EQ(ops().WriteFlushedFile(At("只读.yaml"), "x"), kRefused);
  EXPECT_EQ(ops().WriteIniValue(At("只读.yaml"), "General", "DX11BetaTest", "1"), kRefused);
  world().SetReadOnly(At("只读.yaml"), false);
  EXPECT_EQ(world().ReadFile(At("只读.yaml")), "old");
}

TEST_P(OpsContract, MovePathRenamesFoldersWithTheirContents) {
  world().MakeFolder(At("Cross"));
  world().MakeFolder(At("Cross\\游戏乗"));
  world().MakeFile(At("Cross\\游戏乗\\a.bin"), "A");
  EXPECT_EQ(ops().MovePath(At("Cross"), At("Crossbak")), kDone);
  EXPECT_FALSE(world().IsFolder(At("Cross")));
  EXPECT_TRUE(world().IsFolder(At("Crossbak\\游戏乗")));
  EXPECT_EQ(world().ReadFile(At("Crossbak\\游戏乗\\a.bin")), "A");
  EXPECT_EQ(ops().MovePath(At("Crossbak\\游戏乗\\a.bin"), At("Crossbak\\游戏乗\\乗")), kDone);
  EXPECT_EQ(world().ReadFile(At("Crossbak\\游戏乗\\乗")), "A");
}

TEST_P(OpsContract, MovePathFailsOntoAnExistingTarget) {
  world().MakeFolder(At("Cross"));
  world().MakeFolder(At("Crossbak"));
  world().MakeFile(At("Cross\\a.bin"), "A");
  world().MakeFile(At("b.bin"), "B");
  world().MakeFile(At("c.bin"), "C");
  EXPECT_EQ(ops().MovePath(At("Cross"), At("Crossbak")), kRefused);
  EXPECT_EQ(ops().MovePath(At("b.bin"), At("c.bin")), kRefused);
  EXPECT_EQ(ops().MovePath(At("missing"), At("other")), kRefused);
  EXPECT_EQ(world().ReadFile(At("Cross\\a.bin")), "A");
  EXPECT_FALSE(world().IsFolder(At("Crossbak\\Cross")));
  EXPECT_EQ(world().ReadFile(At("b.bin")), "B");
  EXPECT_EQ(world().ReadFile(At("c.bin")), "C");
}

TEST_P(OpsContract, DeleteFileRemovesOnlyWhatItMay) {
  world().MakeFile(At("日志.log"), "x");
  world().MakeFile(At("只读.log"), "x");
  world().MakeFile(At("打开.log"), "x");
  world().SetReadOnly(At("只读.log"), true);
  world().HoldOpen(At("打开.log"));

  EXPECT_EQ(ops().DeleteFile(At("日志.log")), kDone);
  EXPECT_EQ(world().ReadFile(At("日志.log")), std::nullopt);
  EXPECT_EQ(ops().DeleteFile(At("只读.log")), kRefused);
  EXPECT_EQ(world().ReadFile(At("只读.log")), "x");
  EXPECT_EQ(ops().DeleteFile(At("打开.log")), kHeld);
  world().Release(At("打开.log"));
  EXPECT_EQ(world().ReadFile(At("打开.log")), "x");
  EXPECT_EQ(ops().DeleteFile(At("日志.log")), kRefused);

  world().SetReadOnly(At("只读.log"), false);
  EXPECT_EQ(ops().DeleteFile(At("只读.log")), kDone);
  EXPECT_EQ(ops().DeleteFile(At("打开.log")), kDone);
}

struct IniCase {
  const char* what;
  const char* before;  // nullptr: no file
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

TEST_P(OpsContract, WriteIniValueSetsOneKeyAndKeepsTheRest) {
  const IniCase cases[] = {
      {"no file", nullptr, "General", "DX11BetaTest", "1", "[General]\r\nDX11BetaTest=1\r\n"},
      {"no section", "[Other]\r\nname=英雄联盟\r\n", "General", "DX11BetaTest", "1",
       "[Other]\r\nname=英雄联盟\r\n[General]\r\nDX11BetaTest=1\r\n"},
      {"new key", "[General]\r\nLanguage=zh_CN\r\n[Other]\r\nx=1\r\n", "General", "DX11BetaTest", "0",
       "[General]\r\nLanguage=zh_CN\r\nDX11BetaTest=0\r\n[Other]\r\nx=1\r\n"},
      {"key replaced", "[Other]\r\nDX11BetaTest=5\r\n[General]\r\nDX11BetaTest=0\r\nLanguage=zh_CN\r\n", "General",
       "DX11BetaTest", "1", "[Other]\r\nDX11BetaTest=5\r\n[General]\r\nDX11BetaTest=1\r\nLanguage=zh_CN\r\n"},
      // Section and key match without regard to case; the key keeps the
      // spelling it has in the file.
      {"other spelling", "[general]\r\ndx11betatest=0\r\nLanguage=zh_CN\r\n", "General", "DX11BetaTest", "1",
       "[general]\r\ndx11betatest=1\r\nLanguage=zh_CN\r\n"},
  };
  for (const IniCase& c : cases) {
    SCOPED_TRACE(c.what);
    const AnsiText file = At(AnsiText(c.what) + ".cfg");
    if (c.before) world().MakeFile(file, c.before);
    EXPECT_EQ(ops().WriteIniValue(file, c.section, c.key, c.value), kDone);
    EXPECT_EQ(world().ReadFile(file), std::string(c.after));
  }
}

// A settings file saved with a byte-order mark keeps it.
TEST_P(OpsContract, WriteIniValueKeepsAByteOrderMark) {
  const std::string before = "[General]\r\nx=1\r\n";
  const std::string after = "[General]\r\nx=1\r\nDX11BetaTest=1\r\n";
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"UTF-8", "\xEF\xBB\xBF" + before, "\xEF\xBB\xBF" + after},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AnsiText file = At(std::string("bom-") + c.name + ".cfg");
    world().MakeFile(file, c.before);
    EXPECT_EQ(ops().WriteIniValue(file, "General", "DX11BetaTest", "1"), kDone);
    EXPECT_EQ(world().ReadFile(file), c.after);
  }
}

TEST_P(OpsContract, MakeDirectoryAndIsDirectoryPath) {
  const AnsiText folder = At("Cross乗");
  EXPECT_TRUE(ops().MakeDirectory(folder));
  EXPECT_TRUE(world().IsFolder(At("Cross乗")));
  EXPECT_TRUE(ops().IsDirectoryPath(folder));
  EXPECT_FALSE(ops().MakeDirectory(folder));
  EXPECT_FALSE(ops().MakeDirectory(At("不存在\\Cross")));

  world().MakeFile(At("文件"), "");
  EXPECT_FALSE(ops().IsDirectoryPath(At("文件")));
  EXPECT_FALSE(ops().IsDirectoryPath(At("不存在")));
  EXPECT_FALSE(ops().MakeDirectory(At("文件")));
}

}  // namespace
}  // namespace velmora

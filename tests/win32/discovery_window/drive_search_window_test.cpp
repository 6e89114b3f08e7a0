// The drive search through the real Velmora.exe, watched from another
// process: the install root shown in 标签3 for trees made on the test
// drives, and the window during a long search (progress in 标签4, answers,
// a second choice, Esc, clicks, closing).
#include <gtest/gtest.h>

#include <aclapi.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/control_table.h"
#include "core/texts.h"
#include "discovery/search_status_line.h"
#include "platform/win32/wide_text.h"
#include "tests/win32/harness/harness.h"

namespace velmora::window_test {
namespace {

// The drives CMakeLists.txt has the runner map.
constexpr char kGameDrive = 'D';       // small trees, made afresh by each test
constexpr char kOtherGameDrive = 'E';  // the same
constexpr char kEmptyDrive = 'F';      // nothing on it
constexpr char kLargeDrive = 'M';      // the large tree, made once
constexpr char kNoMediumDrive = 'N';   // a CD drive without a disc
constexpr char kLoopsDrive = 'K';       // no game, and links back to the drive's root
constexpr char kLongListingDrive = 'L'; // ten folders of the same 300,000 entries
constexpr char kBehindBigDrive = 'S';   // a folder of 20,000 folders, then the game in Games\LOL

// A handler searching a whole drive is waited for generously; how long it
// takes is never judged.
constexpr DWORD kSearchWaitMs = 180000;

std::wstring RootOf(char letter) { return std::wstring{static_cast<wchar_t>(letter), L':', L'\\'}; }

// `head` and three digits.
std::wstring Numbered(const wchar_t* head, int number) { return head + std::to_wstring(1000 + number).substr(1); }

// A drive-like tree of `topFolders` × `subFolders` folders below `root`
// (some with Chinese names, a few holding a system.yaml outside any
// LeagueClient folder), with a game installed below the last subfolder of
// the last top-level folder in listing order, deeper than every other
// folder: the place a walk meets last, depth first or level by level.
// Returns that game's install root.
AnsiText MakeLargeTree(const std::wstring& root, int topFolders, int subFolders) {
  for (int top = 0; top < topFolders; ++top) {
    const std::wstring topFolder = root + Numbered(top % 3 == 0 ? L"程序" : L"Folder", top);
    for (int sub = 0; sub < subFolders; ++sub) {
      WriteTestFile(topFolder + L"\\" + Numbered(sub % 4 == 0 ? L"数据" : L"data", sub) + L"\\readme.txt");
    }
    // Client settings of other programs: matches, but no game.
    if (top % 10 == 5) WriteTestFile(topFolder + L"\\MyLeagueClient\\system.yaml");
  }
  // Placed once the rest exists, so the listing order it is placed by holds.
  std::wstring last = root;
  for (int level = 0; level < 2; ++level) {
    const std::vector<std::wstring> subfolders = ListedSubfolders(last);
    if (subfolders.empty()) return {};
    last += (level == 0 ? L"" : L"\\") + subfolders.back();
  }
  const std::wstring installRoot = last + L"\\英雄联盟";
  WriteTestFile(installRoot + L"\\LeagueClient\\system.yaml", "client settings");
  return Cp936FromWide(installRoot.c_str());
}

// Large enough that searching it takes seconds under Wine; the game lies
// where the search meets it last.
const AnsiText& LargeTreeInstallRoot() {
  static const AnsiText root = MakeLargeTree(RootOf(kLargeDrive), 130, 130);
  return root;
}

// Sets `folder`'s own access rules to `entry` alone, shutting out what it
// would inherit; with no entry, it inherits its parent's rules again.
bool SetOwnAccess(const std::wstring& folder, const EXPLICIT_ACCESSW* entry) {
  PACL newAcl = nullptr;
  if (SetEntriesInAclW(entry != nullptr ? 1 : 0, const_cast<EXPLICIT_ACCESSW*>(entry), nullptr, &newAcl) !=
      ERROR_SUCCESS) {
    return false;
  }
  UniqueLocal acl(newAcl);
  std::wstring path = folder;
  const SECURITY_INFORMATION what =
      DACL_SECURITY_INFORMATION |
      (entry != nullptr ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION);
  return SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, what, nullptr, nullptr, newAcl, nullptr) ==
         ERROR_SUCCESS;
}

// Denies everyone the listing of `folder`; false when the file system keeps
// no such rule (Wine), checked by trying to list it.
bool DenyListing(const std::wstring& folder) {
  EXPLICIT_ACCESSW deny{};
  deny.grfAccessPermissions = FILE_LIST_DIRECTORY | FILE_TRAVERSE;
  deny.grfAccessMode = DENY_ACCESS;
  deny.grfInheritance = NO_INHERITANCE;
  deny.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
  deny.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
  deny.Trustee.ptstrName = const_cast<wchar_t*>(L"EVERYONE");
  if (!SetOwnAccess(folder, &deny)) return false;
  WIN32_FIND_DATAW entry;
  UniqueFind find(FindFirstFileW((folder + L"\\*").c_str(), &entry));
  return !find;
}

void AllowListing(const std::wstring& folder) { SetOwnAccess(folder, nullptr); }

// N of "正在搜索 M: 盘，已搜 N 个文件夹" while `drive` is searched.
std::optional<std::uint32_t> FoldersListed(const AnsiText& status, char drive) {
  return NumberBetween(status, AnsiText(kSearchProgressHead) + drive + ":" + kSearchProgressMiddle,
                       kSearchProgressTail);
}

std::size_t PixelsIn(const Velmora& velmora, Control control, COLORREF color) {
  const std::vector<COLORREF> colors = ScreenColors(velmora.ScreenRect(control));
  return static_cast<std::size_t>(std::count(colors.begin(), colors.end(), color));
}

// Smoothed text leaves only some pixels in the exact colour.
constexpr std::size_t kCaptionPixels = 5;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class DriveSearchWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = Velmora::NewProgramFolder(WideFrom936(std::string(info->test_suite_name()) + "." + info->name()));
    for (char drive : {kGameDrive, kOtherGameDrive}) EmptyFolder(RootOf(drive));
  }

  std::unique_ptr<Velmora> Start(const std::wstring& subfolder = L"") {
    auto velmora = Velmora::Start(subfolder.empty() ? folder_ : folder_ + L"\\" + subfolder);
    if (velmora == nullptr) ADD_FAILURE() << "Velmora did not start";
    return velmora;
  }

  // The large tree's search, chosen and seen under way: the folder count it
  // showed, or nullopt (with a failure) when no progress showed.
  std::optional<std::uint32_t> StartLargeSearch(Velmora& velmora) {
    velmora.ChooseDrive(kLargeDrive);
    return WaitForProgressBeyond(velmora, 0);
  }

  // Waits until 标签4 counts more than `count` folders of the large drive.
  std::optional<std::uint32_t> WaitForProgressBeyond(const Velmora& velmora, std::uint32_t count) {
    std::optional<std::uint32_t> seen;
    const bool shown = WaitUntil(
        [&] {
          seen = FoldersListed(velmora.Caption(Control::标签4), kLargeDrive);
          return (seen && *seen > count) || SearchOfLargeDriveOver(velmora) || !velmora.Running();
        },
        kSearchWaitMs);
    if (!shown || !seen || *seen <= count) {
      ADD_FAILURE() << "no progress beyond " << count << " folders; status: " << velmora.Caption(Control::标签4);
      return std::nullopt;
    }
    return seen;
  }

  static bool SearchOfLargeDriveOver(const Velmora& velmora) {
    return velmora.Caption(Control::标签3) == LargeTreeInstallRoot();
  }

  static void WaitForLargeRoot(const Velmora& velmora) {
    EXPECT_TRUE(WaitUntil([&] { return SearchOfLargeDriveOver(velmora) || !velmora.Running(); }, kSearchWaitMs) &&
                velmora.Running())
        << "the large drive's root did not show; 标签3: " << velmora.Caption(Control::标签3);
  }

  static void CloseAndExpectExitCode0(Velmora& velmora) {
    velmora.Close();
    EXPECT_EQ(velmora.WaitForExit(kSearchWaitMs), 0u);
  }

  std::wstring folder_;
};

// What lies on D: and the root 标签3 then shows, byte for byte. Every case
// starts a fresh program.
TEST_F(DriveSearchWindowTest, ChoosingADriveShowsTheRootOfItsGame) {
  // Five folders of 60 characters: beyond MAX_PATH, met before the game.
  AnsiText longPath = "Long";
  for (int i = 0; i < 5; ++i) longPath += "\\" + std::string(54, 'x') + "很长的名字";
  struct Case {
    const char* name;
    std::vector<AnsiText> entries;  // below D:\; ending in "\" for a folder
    AnsiText shown;                 // 标签3 afterwards
  };
  const std::vector<Case> cases = {
      {"Chinese root", {"WeGameApps\\英雄联盟\\LeagueClient\\system.yaml"}, "D:\\WeGameApps\\英雄联盟"},
      {"ampersand", {"R&D\\L&&L\\LeagueClient\\system.yaml"}, "D:\\R&D\\L&&L"},
      {"folder ending in 乗", {"游戏乗\\LeagueClient\\system.yaml"}, "D:\\游戏乗"},
      {"MyLeagueClient passed over",
       {"Apps\\MyLeagueClient\\system.yaml", "Games\\LOL\\LeagueClient\\system.yaml"},
       "D:\\Games\\LOL"},
      {"only MyLeagueClient", {"Apps\\MyLeagueClient\\system.yaml"}, NoDriveTip},
      {"another letter case", {"Game\\LeagueClient\\System.YAML"}, "D:\\Game"},
      {"folder named system.yaml",
       {"A\\LeagueClient\\system.yaml\\", "B\\LeagueClient\\system.yaml"},
       "D:\\B"},
      // A client folder alone at the drive's root is a stray copy; with the
      // game's own settings file beside it, the whole install is there.
      {"a stray client folder at the root",
       {"LeagueClient\\system.yaml", "Games\\LOL\\LeagueClient\\system.yaml"},
       "D:\\Games\\LOL"},
      {"a stray client folder holding an install",
       {"LeagueClient\\system.yaml", "LeagueClient\\x\\LeagueClient\\system.yaml"},
       "D:\\LeagueClient\\x"},
      {"the whole install at the root", {"LeagueClient\\system.yaml", "GAME\\Config\\game.cfg"}, "D:"},
      {"path beyond MAX_PATH",
       {longPath + "\\system.yaml", longPath + "\\deeper\\readme.txt", "Zgame\\LeagueClient\\system.yaml"},
       "D:\\Zgame"},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyFolder(RootOf(kGameDrive));
    for (const AnsiText& entry : c.entries) ASSERT_TRUE(WriteTestFile(RootOf(kGameDrive) + WideFrom936(entry))) << entry;
    auto velmora = Start(std::to_wstring(++number));
    ASSERT_NE(velmora, nullptr);
    ASSERT_TRUE(velmora->ChooseDriveAndWait(kGameDrive, kSearchWaitMs));
    EXPECT_EQ(velmora->Caption(Control::标签3), c.shown);
    EXPECT_EQ(velmora->Caption(Control::标签4), "") << "the progress text stayed";
    CloseAndExpectExitCode0(*velmora);
  }
}

// Each choice takes its root from its own search: the later drive's game
// wins, a drive without one keeps the root shown, and going back to the
// first drive shows its root again.
TEST_F(DriveSearchWindowTest, EachChoiceShowsTheRootOfItsOwnDrive) {
  ASSERT_TRUE(WriteTestFile(RootOf(kGameDrive) + L"WeGameApps\\英雄联盟\\LeagueClient\\system.yaml"));
  ASSERT_TRUE(WriteTestFile(RootOf(kOtherGameDrive) + L"Games\\LOL\\LeagueClient\\system.yaml"));
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  struct Step {
    char drive;
    AnsiText shown;
  };
  for (const Step& step : {Step{kGameDrive, "D:\\WeGameApps\\英雄联盟"}, Step{kOtherGameDrive, "E:\\Games\\LOL"},
                           Step{kEmptyDrive, "E:\\Games\\LOL"}, Step{kGameDrive, "D:\\WeGameApps\\英雄联盟"}}) {
    SCOPED_TRACE(step.drive);
    ASSERT_TRUE(velmora->ChooseDriveAndWait(step.drive, kSearchWaitMs));
    EXPECT_EQ(velmora->Caption(Control::标签3), step.shown);
  }
  CloseAndExpectExitCode0(*velmora);
}

// Where a person puts the game, two levels below the root, behind a folder
// of 20,000 folders listed first: the drive is listed level by level, so
// the root shows at once rather than after the whole of that folder (over
// ten seconds here when it was walked depth first).
TEST_F(DriveSearchWindowTest, AShallowInstallBehindABigFolderShowsWithinASecond) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  const DWORD chosen = GetTickCount();
  velmora->ChooseDrive(kBehindBigDrive);
  ASSERT_TRUE(WaitUntil([&] { return velmora->Caption(Control::标签3) == "S:\\Games\\LOL"; }, kSearchWaitMs))
      << velmora->Caption(Control::标签3);
  EXPECT_LE(GetTickCount() - chosen, 1000u);
  CloseAndExpectExitCode0(*velmora);
}

// Links back to the drive's root, two in one folder, would double the
// folders waiting at every level of a walk that entered them; Wine follows
// such a link 40 times before it stops, so that walk would never end. The
// search passes over links and ends, without a root.
TEST_F(DriveSearchWindowTest, ASearchOfADriveWithLinksBackToItsRootEnds) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  ASSERT_TRUE(velmora->ChooseDriveAndWait(kLoopsDrive, kSearchWaitMs));
  EXPECT_EQ(velmora->Caption(Control::标签3), NoDriveTip);
  EXPECT_EQ(velmora->Caption(Control::标签4), "");
  CloseAndExpectExitCode0(*velmora);
}

// Windows would show its "no disk" box unless start-up turned it off.
TEST_F(DriveSearchWindowTest, ADriveWithoutAMediumShowsNoBoxAndChangesNothing) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  // Sent: were a box up, the handler would not return.
  ASSERT_TRUE(velmora->ChooseDriveAndWait(kNoMediumDrive, kSearchWaitMs));
  EXPECT_FALSE(velmora->WaitForMessageBox(0).has_value());
  EXPECT_EQ(velmora->Caption(Control::标签3), NoDriveTip);
  EXPECT_EQ(velmora->Caption(Control::标签4), "");
  CloseAndExpectExitCode0(*velmora);
}

TEST_F(DriveSearchWindowTest, AFolderThatCannotBeListedIsPassedOver) {
  const std::wstring locked = RootOf(kGameDrive) + L"Locked";
  ASSERT_TRUE(WriteTestFile(locked + L"\\LeagueClient\\system.yaml"));
  ASSERT_TRUE(WriteTestFile(RootOf(kGameDrive) + L"Zgame\\LeagueClient\\system.yaml"));
  if (!DenyListing(locked)) {
    AllowListing(locked);
    GTEST_SKIP() << "Wine keeps no access rules on folders: the folder is still listed after everyone has been "
                    "denied listing it. The unit tests cover the walk past a folder that cannot be listed.";
  }
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  ASSERT_TRUE(velmora->ChooseDriveAndWait(kGameDrive, kSearchWaitMs));
  EXPECT_EQ(velmora->Caption(Control::标签3), "D:\\Zgame");
  CloseAndExpectExitCode0(*velmora);
  AllowListing(locked);
}

// While the large drive is searched 标签4 counts the folders in black; at
// the end it shows again, in its colour, what a handler had put there.
TEST_F(DriveSearchWindowTest, ProgressShowsDuringALongSearchAndThePreviousStatusReturns) {
  ASSERT_FALSE(LargeTreeInstallRoot().empty());
  ASSERT_TRUE(WriteTestFile(RootOf(kGameDrive) + L"LOL\\LeagueClient\\system.yaml"));
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  ASSERT_TRUE(velmora->ChooseDriveAndWait(kGameDrive, kSearchWaitMs));
  velmora->Click(Control::按钮2);
  ASSERT_TRUE(WaitUntil([&] { return velmora->Caption(Control::标签4) == kHomePageReplaced; }));
  ASSERT_TRUE(WaitUntil([&] { return PixelsIn(*velmora, Control::标签4, kBlue) >= kCaptionPixels; }));

  const auto first = StartLargeSearch(*velmora);
  ASSERT_TRUE(first.has_value());
  // It counts on while the search goes on.
  ASSERT_TRUE(WaitForProgressBeyond(*velmora, *first).has_value());
  EXPECT_TRUE(WaitUntil([&] {
    return PixelsIn(*velmora, Control::标签4, kBlack) >= kCaptionPixels &&
           PixelsIn(*velmora, Control::标签4, kBlue) == 0;
  })) << "the progress is not drawn in black";
  SaveScreenshot(velmora->Window(), L"search");

  WaitForLargeRoot(*velmora);
  EXPECT_EQ(velmora->Caption(Control::标签4), kHomePageReplaced);
  EXPECT_TRUE(WaitUntil([&] { return PixelsIn(*velmora, Control::标签4, kBlue) >= kCaptionPixels; }))
      << "the status is not blue again";
  CloseAndExpectExitCode0(*velmora);
}

TEST_F(DriveSearchWindowTest, TheWindowAnswersDuringALongSearch) {
  ASSERT_FALSE(LargeTreeInstallRoot().empty());
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  ASSERT_TRUE(StartLargeSearch(*velmora).has_value());
  // Answered while the search still ran: the progress still shows after it.
  bool answeredDuringSearch = false;
  while (!answeredDuringSearch && !SearchOfLargeDriveOver(*velmora)) {
    DWORD_PTR result = 0;
    ASSERT_NE(SendMessageTimeoutW(velmora->Window(), WM_NULL, 0, 0, SMTO_NORMAL, kSearchWaitMs, &result), 0)
        << "the window did not answer";
    answeredDuringSearch = FoldersListed(velmora->Caption(Control::标签4), kLargeDrive).has_value();
  }
  EXPECT_TRUE(answeredDuringSearch) << "the search ended before an answer could be seen during it";
  WaitForLargeRoot(*velmora);
  CloseAndExpectExitCode0(*velmora);
}

// The status line with seven digits of folders, more than any drive holds,
// is drawn whole: no dark pixel in the label's outermost columns, where a
// clipped text would run to the edge. The screenshot is kept.
TEST_F(DriveSearchWindowTest, TheLongestProgressTextFitsItsLabel) {
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  const std::wstring text = WideFrom936(SearchProgressText("M", 9999999));
  SendMessageW(velmora->Handle(Control::标签4), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  velmora->Settle();
  const RECT label = velmora->ScreenRect(Control::标签4);
  ASSERT_TRUE(WaitUntil([&] { return PixelsIn(*velmora, Control::标签4, kBlack) >= kCaptionPixels; }));
  const std::vector<COLORREF> colors = ScreenColors(label);
  const int width = label.right - label.left;
  int first = width, last = -1;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const int x = static_cast<int>(i % static_cast<std::size_t>(width));
    if (GetRValue(colors[i]) + GetGValue(colors[i]) + GetBValue(colors[i]) >= 3 * 128) continue;
    first = std::min(first, x);
    last = std::max(last, x);
  }
  EXPECT_GE(first, 2) << "clipped on the left";
  EXPECT_LE(last, width - 3) << "clipped on the right";
  SaveScreenshot(velmora->Window(), L"progress");
  CloseAndExpectExitCode0(*velmora);
}

// The close box, clicked: milliseconds from the click until the process
// has ended with exit code 0, or nullopt.
std::optional<DWORD> MillisecondsToEndAfterTheCloseBox(Velmora& velmora) {
  const DWORD clicked = GetTickCount();
  PostMessageW(velmora.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
  const std::optional<DWORD> code = velmora.WaitForExit(kSearchWaitMs);
  if (code != 0u) return std::nullopt;
  return GetTickCount() - clicked;
}

// Wine reads a whole folder in the first FindFirstFileExW call: for the
// folder of 300,000 entries on L: a third of a second or more, ten times
// over in a search of L:, during which the listing thread does nothing
// else. The window answers on all the same, and its close box ends the
// program as fast as that of the same window idle (Wine takes its time to
// end a process either way), without waiting for a listing to come back.
// The bound is below one such listing and far above Wine's own tails of
// 20-35 ms: it tells a window that waits for listings from one that does
// not, and measures nothing finer.
TEST_F(DriveSearchWindowTest, TheWindowAnswersAndClosesWhileAListingTakesLong) {
  constexpr DWORD kPromptMs = 200;
  auto idle = Start(L"idle");
  ASSERT_NE(idle, nullptr);
  const std::optional<DWORD> idleEnd = MillisecondsToEndAfterTheCloseBox(*idle);
  ASSERT_TRUE(idleEnd.has_value());

  auto velmora = Start(L"searching");
  ASSERT_NE(velmora, nullptr);
  velmora->ChooseDrive(kLongListingDrive);
  ASSERT_TRUE(WaitUntil(
      [&] { return FoldersListed(velmora->Caption(Control::标签4), kLongListingDrive).has_value(); }));
  int answers = 0;
  const DWORD watchStart = GetTickCount();
  while (GetTickCount() - watchStart < 1500) {
    DWORD_PTR result = 0;
    ASSERT_NE(SendMessageTimeoutW(velmora->Window(), WM_NULL, 0, 0, SMTO_NORMAL, kPromptMs, &result), 0)
        << "no answer within " << kPromptMs << " ms after " << answers << " answers";
    ++answers;
    Sleep(10);
  }
  ASSERT_TRUE(FoldersListed(velmora->Caption(Control::标签4), kLongListingDrive).has_value())
      << "the search ended before the window had been watched";

  const std::optional<DWORD> searchingEnd = MillisecondsToEndAfterTheCloseBox(*velmora);
  ASSERT_TRUE(searchingEnd.has_value()) << "no exit code 0";
  EXPECT_LE(*searchingEnd, *idleEnd + kPromptMs) << "idle, the program ended in " << *idleEnd << " ms";
}

// The large drive's search stops when another drive is chosen: the root
// shown is the later drive's, or what was there when it has no game.
TEST_F(DriveSearchWindowTest, ADriveChosenDuringALongSearchWins) {
  ASSERT_FALSE(LargeTreeInstallRoot().empty());
  ASSERT_TRUE(WriteTestFile(RootOf(kGameDrive) + L"WeGameApps\\英雄联盟\\LeagueClient\\system.yaml"));
  struct Case {
    char later;
    AnsiText shown;
  };
  for (const Case& c : {Case{kGameDrive, "D:\\WeGameApps\\英雄联盟"}, Case{kEmptyDrive, NoDriveTip}}) {
    SCOPED_TRACE(c.later);
    auto velmora = Start(std::wstring{static_cast<wchar_t>(c.later)});
    ASSERT_NE(velmora, nullptr);
    ASSERT_TRUE(StartLargeSearch(*velmora).has_value());
    velmora->ChooseDrive(c.later);
    // Both searches are over once the status line is back to what it was; a
    // large search still going would count on and then show its own root.
    EXPECT_TRUE(WaitUntil([&] { return velmora->Caption(Control::标签4).empty(); }, kSearchWaitMs))
        << velmora->Caption(Control::标签4);
    EXPECT_EQ(velmora->Caption(Control::标签3), c.shown);
    CloseAndExpectExitCode0(*velmora);
  }
}

TEST_F(DriveSearchWindowTest, EscDuringALongSearchLeavesTheWindowOpenAndClosesItAfterwards) {
  ASSERT_FALSE(LargeTreeInstallRoot().empty());
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  ASSERT_TRUE(StartLargeSearch(*velmora).has_value());
  velmora->PressKey(VK_ESCAPE);
  // The progress is updated right before the queue is emptied. The first
  // update after the count read here comes after the key, so the queue
  // emptied right after it held the key; the update after that one comes
  // once that emptying has ended.
  const auto afterKey = FoldersListed(velmora->Caption(Control::标签4), kLargeDrive);
  ASSERT_TRUE(afterKey.has_value());
  const auto next = WaitForProgressBeyond(*velmora, *afterKey);
  ASSERT_TRUE(next.has_value());
  ASSERT_TRUE(WaitForProgressBeyond(*velmora, *next).has_value());
  EXPECT_TRUE(velmora->Running());

  WaitForLargeRoot(*velmora);
  EXPECT_TRUE(velmora->Running());
  EXPECT_TRUE(IsWindow(velmora->Window()));
  velmora->PressKey(VK_ESCAPE);
  EXPECT_EQ(velmora->WaitForExit(kSearchWaitMs), 0u);
}

// Closing ends the search at once and the program with exit code 0, also
// from a search nested in another one's message drain, and from a refusal
// box's own message loop inside a search.
TEST_F(DriveSearchWindowTest, ClosingDuringALongSearchEndsTheProgramWithExitCode0) {
  ASSERT_FALSE(LargeTreeInstallRoot().empty());
  enum class Inside { kOneSearch, kNestedSearch, kRefusalBox };
  struct Case {
    const wchar_t* name;
    Inside inside;
  };
  for (const Case& c : {Case{L"one", Inside::kOneSearch}, Case{L"nested", Inside::kNestedSearch},
                        Case{L"box", Inside::kRefusalBox}}) {
    SCOPED_TRACE(Cp936FromWide(c.name));
    auto velmora = Start(c.name);
    ASSERT_NE(velmora, nullptr);
    const auto outer = StartLargeSearch(*velmora);
    ASSERT_TRUE(outer.has_value());
    if (c.inside == Inside::kNestedSearch) {
      velmora->ChooseDrive(kLargeDrive);
      // The inner search counts from the start again.
      EXPECT_TRUE(WaitUntil(
          [&] {
            const auto count = FoldersListed(velmora->Caption(Control::标签4), kLargeDrive);
            return count && *count < *outer;
          },
          kSearchWaitMs));
    }
    if (c.inside == Inside::kRefusalBox) {
      // No root yet: 按钮3 refuses with its box, which stays open.
      velmora->Click(Control::按钮3);
      EXPECT_TRUE(velmora->WaitForMessageBox(kSearchWaitMs).has_value());
    }
    EXPECT_FALSE(SearchOfLargeDriveOver(*velmora));
    CloseAndExpectExitCode0(*velmora);
  }
}

// The pointer over the window shows another cursor while the search runs
// and the usual one again afterwards. (Which cursor it is cannot be told
// from here: Wine hands out a cursor handle per process and will not
// describe another process's cursor. Screenshots leave the pointer out.)
TEST_F(DriveSearchWindowTest, TheCursorOverTheWindowChangesWhileALongSearchRuns) {
  ASSERT_FALSE(LargeTreeInstallRoot().empty());
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  // The cursor of the window in front, wherever the pointer is.
  const auto cursor = [] {
    CURSORINFO info{};
    info.cbSize = sizeof(info);
    return GetCursorInfo(&info) ? info.hCursor : nullptr;
  };
  SetForegroundWindow(velmora->Window());
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == velmora->Window(); }));
  const RECT status = velmora->ScreenRect(Control::标签4);
  SetCursorPos((status.left + status.right) / 2, (status.top + status.bottom) / 2);
  velmora->Settle();
  const HCURSOR usual = cursor();
  ASSERT_NE(usual, nullptr);

  ASSERT_TRUE(StartLargeSearch(*velmora).has_value());
  EXPECT_NE(cursor(), usual);
  WaitForLargeRoot(*velmora);
  EXPECT_TRUE(WaitUntil([&] { return cursor() == usual; }));
  CloseAndExpectExitCode0(*velmora);
}

// 按钮2 clicked during the search of another drive writes below the root
// shown, and its message outlasts the search.
TEST_F(DriveSearchWindowTest, HomePageReplacedDuringALongSearchKeepsItsStatus) {
  ASSERT_FALSE(LargeTreeInstallRoot().empty());
  const std::wstring client = RootOf(kGameDrive) + L"LOL\\LeagueClient\\";
  ASSERT_TRUE(WriteTestFile(client + L"system.yaml", "original"));
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  ASSERT_TRUE(velmora->ChooseDriveAndWait(kGameDrive, kSearchWaitMs));
  ASSERT_TRUE(StartLargeSearch(*velmora).has_value());
  velmora->Click(Control::按钮2);
  EXPECT_TRUE(WaitUntil([&] { return velmora->Caption(Control::标签4) == kHomePageReplaced; }, kSearchWaitMs));
  WaitForLargeRoot(*velmora);
  EXPECT_EQ(velmora->Caption(Control::标签4), kHomePageReplaced);

  EXPECT_EQ(ReadBytes(client + L"system.yaml.bak"), "original");
  EXPECT_NE(ReadBytes(client + L"system.yaml"), "original");
  const std::wstring largeClient = WideFrom936(LargeTreeInstallRoot()) + L"\\LeagueClient\\";
  EXPECT_EQ(ReadBytes(largeClient + L"system.yaml"), "client settings");
  EXPECT_FALSE(Exists(largeClient + L"system.yaml.bak"));
  CloseAndExpectExitCode0(*velmora);
}

// 按钮3 without a backup during a search: its box, and the empty status it
// leaves stays, instead of the log purge's message from before the search.
TEST_F(DriveSearchWindowTest, RestoreRefusedDuringALongSearchKeepsItsStatus) {
  ASSERT_FALSE(LargeTreeInstallRoot().empty());
  ASSERT_TRUE(WriteTestFile(RootOf(kGameDrive) + L"LOL\\LeagueClient\\system.yaml"));
  auto velmora = Start();
  ASSERT_NE(velmora, nullptr);
  ASSERT_TRUE(velmora->ChooseDriveAndWait(kGameDrive, kSearchWaitMs));
  velmora->Click(Control::选择框_log);
  ASSERT_TRUE(WaitUntil([&] { return velmora->Ticked(Control::选择框_log); }));
  velmora->Click(Control::按钮1);
  ASSERT_TRUE(WaitUntil([&] { return velmora->Caption(Control::标签4) == kLogsPurged; }));

  ASSERT_TRUE(StartLargeSearch(*velmora).has_value());
  velmora->Click(Control::按钮3);
  const auto box = velmora->WaitForMessageBox(kSearchWaitMs);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->title, WideFrom936(kNoBackupTitle));
  EXPECT_EQ(box->text, WideFrom936(kNoBackupMessage));
  Velmora::Dismiss(*box);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box->box); }));
  WaitForLargeRoot(*velmora);
  EXPECT_EQ(velmora->Caption(Control::标签4), "");
  CloseAndExpectExitCode0(*velmora);
}

}  // namespace
}  // namespace velmora::window_test

// The window while a click's file work runs, through the real Velmora.exe:
// a purge of tens of thousands of logs ended by the close box and by Esc,
// the window's answers and its greyed controls meanwhile, and a Cross
// folder another program works in.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/texts.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide_text.h"
#include "tests/win32/tweaks_window/stand_ins.h"
#include "tests/win32/tweaks_window/tweaks_window_fixture.h"

namespace velmora::window_test {
namespace {

// Enough logs that their purge takes seconds under Wine, pinned to one
// processor or not, and still runs when a test acts on it: 100 folders of
// 200. In one folder they would take many minutes to make: Wine looks
// through the whole folder for a name in another letter case before it
// makes a file.
constexpr int kManyLogFolders = 100;
constexpr int kLogsPerFolder = 200;
constexpr int kManyLogs = kManyLogFolders * kLogsPerFolder;
constexpr char kManyLogsFolder[] = "Game\\Logs\\Many";
// Files beside them that only look like logs.
const std::vector<AnsiText> kManyLogsDecoys = {"r3dlog.logx", "notes.txt"};

// The bound of the drive search's tests: far above Wine's own tails of
// 20-35 ms, below anything a window doing the work itself would show.
constexpr DWORD kPromptMs = 200;
// The most threads a purge deletes on: the walk's and three listers.
constexpr int kMostPurgingThreads = 4;
// From the close box or Esc until the process has ended.
constexpr DWORD kEndMs = 2000;
// A purge of the remaining logs, waited for generously; its time is never
// judged here.
constexpr DWORD kPurgeWaitMs = 180000;

// N of "正在清除日志，已删 N 个文件".
std::optional<std::uint32_t> LogsDeletedShown(const AnsiText& status) {
  return NumberBetween(status, kPurgeProgressHead, kPurgeProgressTail);
}

// Every control a person can act on: all but the labels and group boxes.
std::vector<Control> InputControls() {
  std::vector<Control> controls;
  for (const ControlSpec& row : kControlTable) {
    if (row.kind != ControlKind::kLabel && row.kind != ControlKind::kGroupBox) controls.push_back(row.id);
  }
  return controls;
}

class ClickWorkWindowTest : public TweaksWindowTest {
 protected:
  // The install as made, then kManyLogs empty logs below one folder of it,
  // and the decoys in each of its folders. The logs are made with one call
  // each and never read back: tens of thousands of files read or written
  // one by one take a long while under Wine.
  void AddManyLogs() {
    before_ = game_.Contents();
    before_[WideFrom936(kManyLogsFolder)] = std::nullopt;
    for (int folder = 0; folder < kManyLogFolders; ++folder) {
      const AnsiText name = ManyLogsFolder(folder);
      before_[WideFrom936(name)] = std::nullopt;
      for (const AnsiText& decoy : kManyLogsDecoys) {
        ASSERT_TRUE(WriteTestFile(game_.Path(name + "\\" + decoy), "kept"));
        before_[WideFrom936(name + "\\" + decoy)] = "kept";
      }
      for (int i = 0; i < kLogsPerFolder; ++i) {
        const std::wstring log = game_.Path(name + "\\r3dlog" + std::to_string(1000 + i) + ".log");
        ASSERT_TRUE(UniqueFile(CreateFileW(log.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL, nullptr)))
            << Cp936FromWide(log.c_str());
      }
    }
  }
  static AnsiText ManyLogsFolder(int folder) {
    return AnsiText(kManyLogsFolder) + "\\" + std::to_string(1000 + folder);
  }

  // The logs of those folders still there, by one listing each.
  int ManyLogsLeft() const {
    int left = 0;
    for (int folder = 0; folder < kManyLogFolders; ++folder) {
      WIN32_FIND_DATAW entry;
      UniqueFind find(FindFirstFileW(game_.Path(ManyLogsFolder(folder) + "\\r3dlog1*.log").c_str(), &entry));
      for (bool more = static_cast<bool>(find); more; more = FindNextFileW(find.get(), &entry)) ++left;
    }
    return left;
  }

  // What a whole purge leaves: every file but the logs.
  TreeContents Purged() const { return Without(before_, GameInstall::Logs()); }

  // Whatever part of the purge has run, every file but a log is as it was:
  // read one by one, without reading the many logs.
  void ExpectOnlyLogsGone() const {
    for (const auto& [path, bytes] : Purged()) {
      const AnsiText name = Cp936FromWide(path.c_str());
      if (bytes.has_value()) {
        EXPECT_EQ(ReadBytes(game_.Path(name)), bytes) << name;
      } else {
        EXPECT_TRUE(IsFolder(game_.Path(name))) << name;
      }
    }
  }

  // Starts Velmora on D:, ticks the log box alone and clicks 按钮1; returns
  // once 标签4 counts the deleted files, i.e. once the purge has run a while.
  void StartPurge() {
    ASSERT_TRUE(StartOnGameDrive());
    for (Control control : InputControls()) {
      ASSERT_TRUE(IsWindowEnabled(velmora_->Handle(control))) << SpecOf(control).name << " before the click";
    }
    SetTicked(Control::选择框_log, true);
    velmora_->Click(Control::按钮1);
    ASSERT_TRUE(WaitUntil([&] { return PurgeShown(); }, kPurgeWaitMs))
        << "no progress of the purge; 标签4: " << velmora_->Caption(Control::标签4);
  }
  bool PurgeShown() const { return LogsDeletedShown(velmora_->Caption(Control::标签4)).has_value(); }

  // The log purge once more in a new Velmora, to its end.
  void PurgeTheRest() {
    velmora_.reset();
    ASSERT_TRUE(StartOnGameDrive());
    SetTicked(Control::选择框_log, true);
    velmora_->Click(Control::按钮1);
    ASSERT_TRUE(WaitUntil([&] { return velmora_->Caption(Control::标签4) == kLogsPurged; }, kPurgeWaitMs))
        << "标签4: " << velmora_->Caption(Control::标签4);
    EXPECT_TRUE(ShowsColor(Control::标签4, kTeal));
  }

  TreeContents before_;
};

// How a window is closed: the close box, or Esc.
struct Closing {
  const char* name;
  void (*close)(Velmora&);
};
const Closing kClosings[] = {
    {"close box", [](Velmora& velmora) { PostMessageW(velmora.Window(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"Esc", [](Velmora& velmora) { velmora.PressKey(VK_ESCAPE); }},
};

// Closes the window: milliseconds until it no longer shows, and until the
// process has ended, whose exit code must be 0. `whenHidden` runs as soon
// as the window no longer shows.
struct Ending {
  DWORD hiddenMs;
  DWORD endedMs;
};
Ending CloseAndTime(Velmora& velmora, const Closing& closing, const std::function<void()>& whenHidden = {}) {
  const HWND window = velmora.Window();
  const DWORD closed = GetTickCount();
  closing.close(velmora);
  while (IsWindowVisible(window) && GetTickCount() - closed < kPurgeWaitMs) Sleep(5);
  const DWORD hidden = GetTickCount() - closed;
  if (whenHidden) whenHidden();
  EXPECT_EQ(velmora.WaitForExit(kPurgeWaitMs), 0u);
  return {hidden, GetTickCount() - closed};
}

// The close box and Esc during a long purge each take the window away at
// once and end the program within two seconds, or as fast as when it is
// idle where Wine takes longer to end a process; the purge stops between
// two deletions as the window goes (Wine takes two seconds to destroy a
// window, and a stop raised only then let a purge delete thousands more):
// once the window no longer shows, each thread of the purge ends at most
// the deletion it is in; some logs are left, nothing else is touched, and
// a second purge deletes the rest. (Under Wine the window's handle stays
// valid until the process has ended, idle or not: what is judged is that
// it no longer shows.)
TEST_F(ClickWorkWindowTest, ClosingDuringALongPurgeEndsTheProgramAndTheNextPurgeEndsTheWork) {
  for (const Closing& c : kClosings) {
    SCOPED_TRACE(c.name);
    game_.Create();
    velmora_ = Velmora::Start(folder_);
    ASSERT_NE(velmora_, nullptr);
    const Ending idle = CloseAndTime(*velmora_, c);

    ASSERT_NO_FATAL_FAILURE(AddManyLogs());
    ASSERT_NO_FATAL_FAILURE(StartPurge());
    int leftWhenHidden = 0;
    const Ending purging = CloseAndTime(*velmora_, c, [&] { leftWhenHidden = ManyLogsLeft(); });
    EXPECT_LE(purging.hiddenMs, 2 * kPromptMs) << "the window showed " << purging.hiddenMs << " ms on";
    EXPECT_LE(purging.endedMs, std::max(idle.endedMs + kPromptMs, kEndMs))
        << "idle, the program ended in " << idle.endedMs << " ms";

    const int left = ManyLogsLeft();
    EXPECT_LE(leftWhenHidden - left, kMostPurgingThreads)
        << leftWhenHidden << " logs were left when the window went, " << left << " when the program had ended";
    EXPECT_GT(left, 0) << "the purge ran to its end";
    EXPECT_LT(left, kManyLogs) << "the purge deleted nothing";
    ExpectOnlyLogsGone();

    PurgeTheRest();
    EXPECT_EQ(ManyLogsLeft(), 0);
    EXPECT_EQ(game_.Contents(), Purged());
    velmora_->Close();
    EXPECT_EQ(velmora_->WaitForExit(), 0u);
    velmora_.reset();
  }
}

// While the purge runs the window answers, as promptly as during the drive
// search, and every input control is greyed; afterwards they all work again
// and the purge's own text shows.
TEST_F(ClickWorkWindowTest, TheWindowAnswersDuringALongPurgeWithItsInputControlsGreyed) {
  ASSERT_NO_FATAL_FAILURE(AddManyLogs());
  ASSERT_NO_FATAL_FAILURE(StartPurge());
  SaveScreenshot(velmora_->Window(), L"purge-progress");

  // The controls as read here count once 标签4 has counted on after the
  // reading: the purge still ran then, and had run before.
  std::vector<Control> enabled;
  for (Control control : InputControls()) {
    if (IsWindowEnabled(velmora_->Handle(control))) enabled.push_back(control);
  }
  const std::optional<std::uint32_t> deleted = LogsDeletedShown(velmora_->Caption(Control::标签4));
  ASSERT_TRUE(deleted.has_value()) << "the purge ended before its controls could be seen";
  ASSERT_TRUE(WaitUntil(
      [&] {
        const auto now = LogsDeletedShown(velmora_->Caption(Control::标签4));
        return !now || *now > *deleted;
      },
      kPurgeWaitMs));
  ASSERT_TRUE(PurgeShown()) << "the purge ended before its controls could be seen";
  for (Control control : enabled) ADD_FAILURE() << SpecOf(control).name << " is enabled during the purge";

  int answers = 0;
  const DWORD watchStart = GetTickCount();
  while (GetTickCount() - watchStart < 1500 && PurgeShown()) {
    DWORD_PTR result = 0;
    ASSERT_NE(SendMessageTimeoutW(velmora_->Window(), WM_NULL, 0, 0, SMTO_NORMAL, kPromptMs, &result), 0)
        << "no answer within " << kPromptMs << " ms after " << answers << " answers";
    ++answers;
    Sleep(10);
  }
  const DWORD watched = GetTickCount() - watchStart;
  EXPECT_GE(watched, 500u) << "the purge ended " << watched << " ms into the watch, after " << answers << " answers";

  ASSERT_TRUE(WaitUntil([&] { return velmora_->Caption(Control::标签4) == kLogsPurged; }, kPurgeWaitMs))
      << "标签4: " << velmora_->Caption(Control::标签4);
  EXPECT_TRUE(ShowsColor(Control::标签4, kTeal));
  for (Control control : InputControls()) {
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(velmora_->Handle(control)) != FALSE; }))
        << SpecOf(control).name << " stayed greyed";
  }
  EXPECT_EQ(ManyLogsLeft(), 0);
  EXPECT_EQ(game_.Contents(), Purged());
}

// The game client working in its Cross folder (held open without
// FILE_SHARE_DELETE, so that it cannot be renamed): the Cross step says
// so, and makes no new Cross, purges nothing and writes no status text of
// its own; the status from before stays.
TEST_F(ClickWorkWindowTest, CrossHeldOpenByAnotherProgramIsRefusedAndNothingChanges) {
  ASSERT_TRUE(StartOnGameDrive());
  SetTicked(Control::选择框_log, true);
  ClickAndWait(Control::按钮1);
  ASSERT_TRUE(WaitUntil([&] { return velmora_->Caption(Control::标签4) == kLogsPurged; }));
  for (const AnsiText& log : GameInstall::Logs()) ASSERT_TRUE(WriteTestFile(game_.Path(log), "log"));
  // The purge has given the root its trailing backslash, with which the
  // Cross step leaves the folders alone; choosing the drive again gives the
  // root without it and keeps the status.
  ASSERT_TRUE(velmora_->ChooseDriveAndWait('D', 20000));
  ASSERT_EQ(velmora_->Caption(Control::标签4), kLogsPurged);
  const TreeContents before = game_.Contents();

  const std::wstring event = L"VelmoraCrossHeld" + std::to_wstring(GetCurrentProcessId());
  const UniqueHandle held(CreateEventW(nullptr, TRUE, FALSE, event.c_str()));
  ASSERT_TRUE(held);
  StandInProcess client(folder_, L"LeagueClient.exe", L"FolderHolder.exe",
                        L"\"" + game_.Path("Cross") + L"\" " + event);
  ASSERT_EQ(WaitForSingleObject(held.get(), 20000), WAIT_OBJECT_0) << "the stand-in does not hold Cross";
  // As Windows does, Wine refuses to rename a folder held so.
  const std::wstring probe = game_.Path("Cross.probe");
  const bool renamed = MoveFileExW(game_.Path("Cross").c_str(), probe.c_str(), 0) != FALSE;
  const DWORD error = GetLastError();
  if (renamed) MoveFileExW(probe.c_str(), game_.Path("Cross").c_str(), 0);
  ASSERT_FALSE(renamed) << "the held Cross folder could be renamed";
  ASSERT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));

  SetTicked(Control::选择框_log, false);
  SetTicked(Control::选择框_Cross, true);
  velmora_->Click(Control::按钮1);
  ExpectRefusal(kCrossFailedMessage, kFailureTitle);
  EXPECT_EQ(velmora_->Caption(Control::标签4), kLogsPurged);
  EXPECT_TRUE(ShowsColor(Control::标签4, kTeal));
  EXPECT_FALSE(Exists(game_.Path("Crossbak")));
  EXPECT_EQ(game_.Contents(), before);
  for (Control control : InputControls()) {
    EXPECT_TRUE(IsWindowEnabled(velmora_->Handle(control))) << SpecOf(control).name << " stayed greyed";
  }
}

}  // namespace
}  // namespace velmora::window_test

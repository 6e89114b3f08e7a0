// The limit Velmora's search and log purge are measured against: one
// FindFirstFileExW enumeration per directory at the basic information level
// with large fetches, names compared in UTF-16, nothing else.
//
//   bench_walker find ROOT NAME      counts files named NAME (any case)
//   bench_walker root ROOT NAME      the same, stopping at the first one in a
//                                    folder named exactly LeagueClient: the
//                                    limit of a search that ends at the root
//   bench_walker levels ROOT NAME    as find, level by level: what the order
//                                    alone costs
//   bench_walker parallel ROOT NAME THREADS
//                                    as find, on THREADS threads listing
//                                    from one shared queue, in no order:
//                                    the limit of a walk on that many threads
//   bench_walker delete ROOT SUFFIX  deletes files whose names end in SUFFIX
//                                    (any case), skipping folders whose
//                                    names begin with "." as the purge does
//   bench_walker purge ROOT SUFFIX THREADS
//                                    the same deletions on THREADS threads
//                                    from one shared queue, each folder's
//                                    files deleted by the thread that listed
//                                    it once its listing is closed, folder
//                                    links passed over too: the limit of
//                                    Velmora's purge on that many threads
#include <condition_variable>
#include <cwchar>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/win32/bench_support.h"
#include "platform/win32/handles.h"

namespace velmora::bench {
namespace {

struct Walk {
  bool deleting = false;
  bool stopAtRoot = false;
  bool stopped = false;
  std::wstring wanted;  // the name, or the suffix
  std::wstring path;    // the current directory, with its trailing backslash
  std::uint64_t directories = 0, unlisted = 0, files = 0, matches = 0, deleted = 0;
};

bool SameIgnoringCase(const wchar_t* a, int aLength, const wchar_t* b, int bLength) {
  return CompareStringOrdinal(a, aLength, b, bLength, TRUE) == CSTR_EQUAL;
}

bool Matches(const Walk& walk, const wchar_t* name) {
  const int length = static_cast<int>(std::wcslen(name));
  const int wantedLength = static_cast<int>(walk.wanted.size());
  if (!walk.deleting) return SameIgnoringCase(name, length, walk.wanted.c_str(), wantedLength);
  return length >= wantedLength &&
         SameIgnoringCase(name + length - wantedLength, wantedLength, walk.wanted.c_str(), wantedLength);
}

bool IsDots(const wchar_t* name) { return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0; }

bool InClientFolder(const std::wstring& directory) {
  static const std::wstring kClient = L"\\LeagueClient\\";
  return directory.size() >= kClient.size() &&
         directory.compare(directory.size() - kClient.size(), kClient.size(), kClient) == 0;
}

// The first entry of `pattern`'s enumeration into `data`: the one listing
// call of every walk here.
UniqueFind OpenListing(const std::wstring& pattern, WIN32_FIND_DATAW& data) {
  return UniqueFind(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH));
}

// The same, counting the directory as listed or not.
UniqueFind StartListing(Walk& walk, const std::wstring& pattern, WIN32_FIND_DATAW& data) {
  UniqueFind find = OpenListing(pattern, data);
  ++(find ? walk.directories : walk.unlisted);
  return find;
}

void WalkDirectory(Walk& walk) {
  if (walk.stopped) return;
  const std::size_t length = walk.path.size();
  walk.path += L'*';
  WIN32_FIND_DATAW data;
  const UniqueFind find = StartListing(walk, walk.path, data);
  walk.path.resize(length);
  if (!find) return;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (IsDots(data.cFileName) || (walk.deleting && data.cFileName[0] == L'.')) continue;
      walk.path += data.cFileName;
      walk.path += L'\\';
      WalkDirectory(walk);
      walk.path.resize(length);
      if (walk.stopped) return;
    } else {
      ++walk.files;
      if (!Matches(walk, data.cFileName)) continue;
      ++walk.matches;
      if (walk.stopAtRoot && InClientFolder(walk.path)) {
        walk.stopped = true;
        return;
      }
      if (walk.deleting) {
        walk.path += data.cFileName;
        if (DeleteFileW(walk.path.c_str())) ++walk.deleted;
        walk.path.resize(length);
      }
    }
  } while (FindNextFileW(find.get(), &data));
}

// The same listings level by level: every folder of a level before the
// folders below it, each listed whole and closed before the next.
void WalkLevels(Walk& walk) {
  std::deque<std::wstring> pending{walk.path};
  while (!pending.empty()) {
    const std::wstring directory = std::move(pending.front());
    pending.pop_front();
    WIN32_FIND_DATAW data;
    const UniqueFind find = StartListing(walk, directory + L'*', data);
    if (!find) continue;
    do {
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (!IsDots(data.cFileName)) pending.push_back(directory + data.cFileName + L'\\');
      } else {
        ++walk.files;
        if (Matches(walk, data.cFileName)) ++walk.matches;
      }
    } while (FindNextFileW(find.get(), &data));
  }
}

// Whether the purge passes over the listed folder: its name begins with "."
// or it is a reparse point. The program passes over folder links and
// mounted volumes, which are reparse folders; the benchmark's trees hold no
// other kind, so the walker needs no finer test.
bool PurgePassesOver(const WIN32_FIND_DATAW& data) {
  return data.cFileName[0] == L'.' || (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The same listings on several threads: each takes the oldest folder of one
// shared queue, lists it whole and queues its folders; the walk ends when
// the queue is empty and no thread is listing. When deleting, a thread
// deletes the matches of the folder it listed after closing its listing, as
// the program's purge does.
class ParallelWalk {
 public:
  explicit ParallelWalk(Walk& walk) : walk_(walk) { pending_.push_back(walk.path); }

  void Run(int threads) {
    std::vector<std::thread> listers;
    for (int i = 0; i < threads; ++i) listers.emplace_back([this] { List(); });
    for (std::thread& lister : listers) lister.join();
  }

 private:
  void List() {
    std::uint64_t directories = 0, unlisted = 0, files = 0, matches = 0, deleted = 0;
    std::vector<std::wstring> found, doomed;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return !pending_.empty() || busy_ == 0; });
      if (pending_.empty()) break;
      const std::wstring directory = std::move(pending_.front());
      pending_.pop_front();
      ++busy_;
      lock.unlock();
      {
        WIN32_FIND_DATAW data;
        const UniqueFind find = OpenListing(directory + L'*', data);
        ++(find ? directories : unlisted);
        if (find) {
          do {
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
              if (IsDots(data.cFileName) || (walk_.deleting && PurgePassesOver(data))) continue;
              found.push_back(directory + data.cFileName + L'\\');
            } else {
              ++files;
              if (!Matches(walk_, data.cFileName)) continue;
              ++matches;
              if (walk_.deleting) doomed.push_back(directory + data.cFileName);
            }
          } while (FindNextFileW(find.get(), &data));
        }
      }
      for (const std::wstring& file : doomed) {
        if (DeleteFileW(file.c_str())) ++deleted;
      }
      doomed.clear();
      lock.lock();
      for (std::wstring& folder : found) pending_.push_back(std::move(folder));
      found.clear();
      --busy_;
      changed_.notify_all();
    }
    walk_.directories += directories;
    walk_.unlisted += unlisted;
    walk_.files += files;
    walk_.matches += matches;
    walk_.deleted += deleted;
  }

  Walk& walk_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::wstring> pending_;
  int busy_ = 0;
};

}  // namespace
}  // namespace velmora::bench

int wmain(int argc, wchar_t** argv) {
  using namespace velmora::bench;
  const bool parallel = argc == 5 && (std::wcscmp(argv[1], L"parallel") == 0 || std::wcscmp(argv[1], L"purge") == 0);
  if (!parallel && (argc != 4 || (std::wcscmp(argv[1], L"find") != 0 && std::wcscmp(argv[1], L"root") != 0 &&
                                  std::wcscmp(argv[1], L"delete") != 0 && std::wcscmp(argv[1], L"levels") != 0))) {
    std::fprintf(stderr, "usage: bench_walker find|root|delete|levels ROOT NAME|SUFFIX\n"
                         "       bench_walker parallel ROOT NAME THREADS\n"
                         "       bench_walker purge ROOT SUFFIX THREADS\n");
    return 2;
  }
  Walk walk;
  walk.deleting = std::wcscmp(argv[1], L"delete") == 0 || std::wcscmp(argv[1], L"purge") == 0;
  walk.stopAtRoot = std::wcscmp(argv[1], L"root") == 0;
  walk.path = argv[2];
  if (walk.path.empty() || walk.path.back() != L'\\') walk.path += L'\\';
  walk.wanted = argv[3];

  const double cpuBefore = UserCpuMilliseconds();
  const Stopwatch clock;
  if (parallel) {
    ParallelWalk(walk).Run(static_cast<int>(std::wcstol(argv[4], nullptr, 10)));
  } else if (std::wcscmp(argv[1], L"levels") == 0) {
    WalkLevels(walk);
  } else {
    WalkDirectory(walk);
  }
  PrintValue("ms", clock.Milliseconds());
  PrintValue("user_cpu_ms", UserCpuMilliseconds() - cpuBefore);
  PrintCount("directories", walk.directories);
  PrintCount("unlisted", walk.unlisted);
  PrintCount("files", walk.files);
  PrintCount("matches", walk.matches);
  if (walk.deleting) PrintCount("deleted", walk.deleted);
  return 0;
}

/*
 * Implements the Windows operations over an in-memory tree of drives and nodes keyed by
 * case-folded names, so tests can set up files, links, holds and failures, then inspect the
 * result. Paths go through Parse and Resolve, which follow folder links within a reparse budget.
 * Mutating operations run inside Change, which counts changes and can stop, or tear, the disk
 * after a chosen count until Restart. One mutex guards the tree and the listing sets, and blocked
 * listings wait on its condition variable. Started workers are kept until JoinWorkers, which the
 * destructor also calls.
 */
#include "tests/support/fake_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <new>
#include <type_traits>

#include "platform/text_search.h"
#include "platform/wildcard.h"

namespace velmora {
namespace {

constexpr FileResult kDone = FileResult::kDone;
constexpr FileResult kHeld = FileResult::kHeld;
constexpr FileResult kRefused = FileResult::kRefused;

// Parse rejects any path of 260 characters or more. A double-byte character counts once, because
// CharCount counts characters, not bytes.
constexpr std::size_t kMaxPath = 260;  // characters, the terminating zero included
// Windows follows at most this many reparse points on one path, then fails
// the path (ERROR_CANT_RESOLVE_FILENAME).
constexpr int kMaxReparsePoints = 63;

// A parsed path: an upper-case drive letter and the remaining parts, with empty parts, "." and
// ".." already applied. Each part keeps the spelling it was written with.
struct ParsedPath {
  char drive = 'C';
  std::vector<AnsiText> parts;
};

// Works on ASCII only: any other byte, a double-byte lead byte included, passes through unchanged.
char UpperLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Resolves a path the way Windows does for the program's paths: drive
// letters, paths from the current drive's root ("\x"), paths relative to the
// current directory, doubled backslashes, "." and "..". Network paths and
// paths of MAX_PATH characters or more do not resolve.
std::optional<ParsedPath> Parse(const AnsiText& path, const AnsiText& currentDirectory) {
  if (path.empty() || CharCount(path) >= kMaxPath) return std::nullopt;
  // A path starting with two backslashes is a network path and never resolves.
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return std::nullopt;
  ParsedPath parsed;
  AnsiText rest;
  // The current directory counts as rooted only when its second byte is ':'. Otherwise relative
  // paths fall back to drive C and start at its root.
  const bool currentIsRooted = currentDirectory.size() >= 2 && currentDirectory[1] == ':';
  if (path.size() >= 2 && path[1] == ':' && IsLetter(path[0])) {
    parsed.drive = UpperLetter(path[0]);
    rest = path.substr(2);
    // "D:x" or "D:" on the current directory's drive is relative to that directory. With current
    // "D:\Games", "D:x" gives rest "\Games\x". On any other drive, it starts at that drive's root.
    if ((rest.empty() || rest[0] != '\\') && currentIsRooted && UpperLetter(currentDirectory[0]) == parsed.drive) {
      rest = currentDirectory.substr(2) + "\\" + rest;
    }
  } else if (path[0] == '\\') {
    // "\x" keeps the current drive but starts from its root, ignoring the current directory's
    // folders.
    parsed.drive = currentIsRooted ? UpperLetter(currentDirectory[0]) : 'C';
    rest = path;
  } else {
    parsed.drive = currentIsRooted ? UpperLetter(currentDirectory[0]) : 'C';
    // A bare name is appended to the current directory. With current "C:\run", "a" gives rest
    // "\run\a".
    rest = (currentIsRooted ? currentDirectory.substr(2) : AnsiText()) + "\\" + path;
  }
  // SplitText splits only on whole backslash characters, so a double-byte character whose second
  // byte looks like a backslash stays inside one part.
  for (AnsiText& part : SplitText(rest, '\\')) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A ".." above the root is dropped, as Windows does: "C:\..\a" resolves to C:\a.
      if (!parsed.parts.empty()) parsed.parts.pop_back();
      continue;
    }
    parsed.parts.push_back(std::move(part));
  }
  return parsed;
}

// Hands over a copy of a folder's entries taken when the listing was opened, one per Next call.
// Changes made to the tree afterwards do not appear in it.
class FakeListing : public DirectoryListing {
 public:
  // `closed` (if any) is called once the listing is closed.
  FakeListing(std::vector<DirEntry> entries, bool runsOutOfMemory, std::function<void()> closed)
      : entries_(std::move(entries)), runsOutOfMemory_(runsOutOfMemory), closed_(std::move(closed)) {}
  // Destroying the listing is what closes it. The callback lets ListDirectory's count of open
  // released listings drop at exactly that moment.
  ~FakeListing() override {
    if (closed_) closed_();
  }
  FakeListing(const FakeListing&) = delete;
  FakeListing& operator=(const FakeListing&) = delete;
  bool Next(DirEntry& entry) override {
    // Memory runs out once the first entry has been handed over (at once in
    // an empty folder): the caller is left with part of a listing.
    if (runsOutOfMemory_ && next_ == std::min<std::size_t>(1, entries_.size())) throw std::bad_alloc();
    if (next_ >= entries_.size()) return false;
    entry = entries_[next_++];
    return true;
  }

 private:
  // The entries copied at opening. next_ is the index of the next one Next hands over.
  std::vector<DirEntry> entries_;
  std::size_t next_ = 0;
  const bool runsOutOfMemory_;
  const std::function<void()> closed_;
};

// One line of an INI file with its own line end, kept as it was.
struct IniLine {
  std::string text;
  // The line end exactly as found: "\r\n", "\n", or empty for a final line without one.
  std::string end;
};

// Splits after each "\n" and moves a "\r" just before it into the line end, so joining text and
// end gives back the input byte for byte. "a\r\nb" gives {"a", "\r\n"} and {"b", ""}. Empty input
// gives no lines at all.
std::vector<IniLine> SplitLines(const std::string& bytes) {
  std::vector<IniLine> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t nl = bytes.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back({bytes.substr(start), ""});
      break;
    }
    // The nl > start check keeps an empty line from reaching back into the previous line's bytes
    // when looking for a "\r".
    std::size_t textEnd = (nl > start && bytes[nl - 1] == '\r') ? nl - 1 : nl;
    lines.push_back({bytes.substr(start, textEnd - start), bytes.substr(textEnd, nl + 1 - textEnd)});
    start = nl + 1;
  }
  return lines;
}

// Strips spaces and tabs only. A string made only of these becomes empty.
std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// The section name of a "[name]" line, or nullopt.
std::optional<std::string> SectionOf(const std::string& line) {
  std::string t = Trim(line);
  // Only the first "]" closes the name, and anything after it is ignored: "[ Sec ] x" gives "Sec".
  if (t.size() < 2 || t.front() != '[') return std::nullopt;
  std::size_t close = t.find(']');
  if (close == std::string::npos) return std::nullopt;
  return Trim(t.substr(1, close - 1));
}

// Rewrites or adds key=value in the first section whose name matches case-insensitively, keeping
// every other byte as it was. A found key's line becomes "Key=value", with the blanks around the
// key dropped. Otherwise the new line goes right after the section's last non-blank line. If there
// is no such section, one is appended at the end. Added lines always end in CRLF.
std::string SetIniKey(const std::string& bytes, const AnsiText& section, const AnsiText& key, const AnsiText& value) {
  std::vector<IniLine> lines = SplitLines(bytes);
  const AnsiText wantedSection = FoldCase(section);
  const AnsiText wantedKey = FoldCase(key);
  std::optional<std::size_t> sectionLine;
  std::size_t lastEntry = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (auto name = SectionOf(lines[i].text)) {
      // The next header after the wanted section ends the search. A later section with the same
      // name is never looked at.
      if (sectionLine) break;
      if (FoldCase(*name) == wantedSection) {
        sectionLine = i;
        // lastEntry starts at the header, so in an empty section the new key lands directly below
        // it.
        lastEntry = i;
      }
      continue;
    }
    if (!sectionLine) continue;
    const std::string trimmed = Trim(lines[i].text);
    if (trimmed.empty()) continue;
    // Non-blank lines without "=" still count as entries when choosing where to insert, but they
    // never match the key.
    lastEntry = i;
    std::size_t eq = lines[i].text.find('=');
    if (eq != std::string::npos && FoldCase(Trim(lines[i].text.substr(0, eq))) == wantedKey) {
      // The key keeps the spelling it has in the file.
      lines[i].text = Trim(lines[i].text.substr(0, eq)) + "=" + value;
      std::string out;
      for (const IniLine& line : lines) out += line.text + line.end;
      return out;
    }
  }
  if (sectionLine) {
    // A line with no line end gets CRLF first, so the new key starts on a line of its own.
    // "[s]\r\na=1" with key b and value v becomes "[s]\r\na=1\r\nb=v\r\n".
    if (lines[lastEntry].end.empty()) lines[lastEntry].end = "\r\n";
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastEntry) + 1, IniLine{key + "=" + value, "\r\n"});
  } else {
    if (!lines.empty() && lines.back().end.empty()) lines.back().end = "\r\n";
    lines.push_back({"[" + section + "]", "\r\n"});
    lines.push_back({key + "=" + value, "\r\n"});
  }
  std::string out;
  for (const IniLine& line : lines) out += line.text + line.end;
  return out;
}

// Sets the key in a file as Windows does: a UTF-8 byte-order mark stays in
// front. (Windows also keeps a UTF-16 file UTF-16; the program never meets
// one, and the stand-in does not model it.)
std::string SetIniKeyKeepingEncoding(const std::string& bytes, const AnsiText& section, const AnsiText& key,
                                     const AnsiText& value) {
  // Only a UTF-8 byte-order mark is recognised. It is stripped before editing and put back after,
  // so SectionOf never sees it in front of the first header.
  static const std::string kUtf8Mark = "\xEF\xBB\xBF";
  if (bytes.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0) {
    return kUtf8Mark + SetIniKey(bytes.substr(kUtf8Mark.size()), section, key, value);
  }
  return SetIniKey(bytes, section, key, value);
}

// Flattens the tree into a map from full path to contents. Folders show as "<dir>", and entries
// outside 936 show under their spelling in angle brackets. Links are not followed, so a link
// folder shows only its own children.
void CollectSnapshot(const FakeWindows::Node& node, const AnsiText& path, std::map<AnsiText, std::string>& out) {
  for (const auto& [key, child] : node.children) {
    const AnsiText childPath = path + "\\" + child->name;
    out[childPath] = child->isDirectory ? "<dir>" : child->bytes;
    if (child->isDirectory) CollectSnapshot(*child, childPath, out);
  }
  for (const AnsiText& spelling : node.entriesOutside936) out[path + "\\<" + spelling + ">"] = "<outside 936>";
}

}  // namespace

// Starting with drive C and the run directory gives relative paths somewhere to resolve from the
// outset.
FakeWindows::FakeWindows() {
  AddDrive('C');
  AddDirectory(runDirectory);
}

// Calling this again for an existing letter changes its kind and label but keeps its tree.
void FakeWindows::AddDrive(char letter, DriveKind kind, const AnsiText& label) {
  const Lock lock(mutex_);
  Drive& drive = drives_[UpperLetter(letter)];
  drive.kind = kind;
  drive.label = label;
  drive.root.isDirectory = true;
}

// Each top-level resolve gets a fresh budget of 63 reparse points. Every link followed while
// resolving it, nested ones included, draws on that same budget.
std::optional<FakeWindows::Location> FakeWindows::Resolve(const AnsiText& path) {
  int reparsesLeft = kMaxReparsePoints;
  return Resolve(path, reparsesLeft);
}

// Gives nullopt when the path does not parse or its drive is missing. Otherwise it returns a
// location. parent is set only when every folder above the last part exists and resolves, and node
// is set when the last part exists too, after following it if it is a link. A drive root has a
// node but no parent.
std::optional<FakeWindows::Location> FakeWindows::Resolve(const AnsiText& path, int& reparsesLeft) {
  std::optional<ParsedPath> parsed = Parse(path, runDirectory);
  if (!parsed) return std::nullopt;
  auto drive = drives_.find(parsed->drive);
  if (drive == drives_.end()) return std::nullopt;
  Location location;
  Node* node = &drive->second.root;
  if (parsed->parts.empty()) {
    location.node = node;
    return location;
  }
  for (std::size_t i = 0; i + 1 < parsed->parts.size(); ++i) {
    auto child = node->children.find(FoldCase(parsed->parts[i]));
    // A missing intermediate part, or one that is a file, returns a location with no parent, which
    // callers turn into a refusal.
    if (child == node->children.end() || !child->second->isDirectory) return location;  // parent missing
    node = Followed(child->second.get(), reparsesLeft);
    if (!node) return location;
  }
  location.parent = node;
  location.name = parsed->parts.back();
  auto child = node->children.find(FoldCase(location.name));
  // The last part is followed as well, so a link path yields its target's node, while name stays
  // the name as written.
  if (child != node->children.end()) location.node = Followed(child->second.get(), reparsesLeft);
  return location;
}

// Returns the node itself when it is not a link. Otherwise it resolves the target with the shared
// budget, so a loop of links ends in nullptr once the budget runs out instead of recursing
// forever.
FakeWindows::Node* FakeWindows::Followed(Node* node, int& reparsesLeft) const {
  if (node->linkTarget.empty()) return node;
  if (--reparsesLeft < 0) return nullptr;
  auto target = const_cast<FakeWindows*>(this)->Resolve(node->linkTarget, reparsesLeft);
  return target ? target->node : nullptr;
}

FakeWindows::Node* FakeWindows::Lookup(const AnsiText& path) const {
  // Resolve only reads the tree, which lets const queries share it through this cast.
  auto location = const_cast<FakeWindows*>(this)->Resolve(path);
  return location ? location->node : nullptr;
}

// Creates each missing part, plus the drive if it is missing. Every part but the last is a folder,
// and the last part follows lastIsDirectory. Links are not followed. An existing node is kept
// exactly as it is, so only what the caller sets afterwards changes.
FakeWindows::Node* FakeWindows::MakePath(const AnsiText& path, bool lastIsDirectory) {
  std::optional<ParsedPath> parsed = Parse(path, runDirectory);
  if (!parsed) return nullptr;
  if (drives_.find(parsed->drive) == drives_.end()) AddDrive(parsed->drive);
  Node* node = &drives_[parsed->drive].root;
  for (std::size_t i = 0; i < parsed->parts.size(); ++i) {
    const bool last = i + 1 == parsed->parts.size();
    std::unique_ptr<Node>& child = node->children[FoldCase(parsed->parts[i])];
    if (!child) {
      child = std::make_unique<Node>();
      child->name = parsed->parts[i];
      child->isDirectory = !last || lastIsDirectory;
    }
    node = child.get();
  }
  return node;
}

void FakeWindows::AddDirectory(const AnsiText& path) {
  const Lock lock(mutex_);
  MakePath(path, true);
}

void FakeWindows::AddFile(const AnsiText& path, const std::string& bytes) {
  const Lock lock(mutex_);
  // An existing file simply gets the new bytes. An unparsable path is ignored.
  if (Node* node = MakePath(path, false)) node->bytes = bytes;
}

void FakeWindows::SetReadOnly(const AnsiText& path, bool readOnly) {
  const Lock lock(mutex_);
  if (Node* node = Lookup(path)) node->readOnly = readOnly;
}

void FakeWindows::SetHidden(const AnsiText& path, bool hidden) {
  const Lock lock(mutex_);
  if (Node* node = Lookup(path)) node->hidden = hidden;
}

void FakeWindows::SetSystem(const AnsiText& path, bool system) {
  const Lock lock(mutex_);
  if (Node* node = Lookup(path)) node->system = system;
}

void FakeWindows::SetHeldOpen(const AnsiText& path, bool heldOpen) {
  const Lock lock(mutex_);
  if (Node* node = Lookup(path)) {
    // Clearing any timed end makes the hold last until it is set false again.
    node->heldOpen = heldOpen;
    node->heldUntil.reset();
  }
}

// On an existing node, the hold ends the given milliseconds after the current tick. For a path not
// there yet, the time is remembered under its folded key, and the hold starts when
// WriteFlushedFile creates the file.
void FakeWindows::HoldFor(const AnsiText& path, std::uint32_t milliseconds) {
  const Lock lock(mutex_);
  if (Node* node = Lookup(path)) {
    node->heldOpen = true;
    node->heldUntil = tick + milliseconds;
  } else if (const std::optional<AnsiText> key = KeyOf(path)) {
    holdsWhenMade_[*key] = milliseconds;
  }
}

// Builds a canonical key with the parts case-folded, so "d:\a\..\b" and "D:\B" both give "D:\B".
std::optional<AnsiText> FakeWindows::KeyOf(const AnsiText& path) const {
  std::optional<ParsedPath> parsed = Parse(path, runDirectory);
  if (!parsed) return std::nullopt;
  AnsiText key(1, parsed->drive);
  key += ':';
  for (const AnsiText& part : parsed->parts) key += "\\" + FoldCase(part);
  return key;
}

void FakeWindows::StartHoldOnWrite(const AnsiText& path, Node& node) {
  const std::optional<AnsiText> key = KeyOf(path);
  const auto hold = key ? holdsWhenMade_.find(*key) : holdsWhenMade_.end();
  if (hold == holdsWhenMade_.end()) return;
  node.heldOpen = true;
  node.heldUntil = tick + hold->second;
}

bool FakeWindows::Held(const Node& node) const {
  // The clock wraps: a hold has ended once `tick` is at or past its end.
  return node.heldOpen && (!node.heldUntil || static_cast<std::int32_t>(tick - *node.heldUntil) < 0);
}

// A missing node counts as writable because the write will create it. A folder or a read-only file
// is refused for good, while a held file is refused only for now.
FileResult FakeWindows::Writable(const Node* node) const {
  if (!node) return kDone;
  if (node->isDirectory || node->readOnly) return kRefused;
  if (Held(*node)) return kHeld;
  return kDone;
}

void FakeWindows::SetUnlistable(const AnsiText& path, bool unlistable) {
  const Lock lock(mutex_);
  if (Node* node = Lookup(path)) node->unlistable = unlistable;
}

// The link node is a folder, and resolving through it goes to target. reparseTag is what listings
// classify it by.
void FakeWindows::AddFolderLink(const AnsiText& path, const AnsiText& target, std::uint32_t reparseTag) {
  const Lock lock(mutex_);
  if (Node* node = MakePath(path, true)) {
    node->linkTarget = target;
    node->reparseTag = reparseTag;
  }
}

// The folder becomes a link to the root of the volume's drive (created if missing), is tagged as a
// mount point and is marked mounted. Listings then report it as a mounted volume rather than a
// link.
void FakeWindows::AddMountedVolume(const AnsiText& path, char volumeDrive) {
  const Lock lock(mutex_);
  if (drives_.find(UpperLetter(volumeDrive)) == drives_.end()) AddDrive(volumeDrive);
  if (Node* node = MakePath(path, true)) {
    node->linkTarget = AnsiText(1, UpperLetter(volumeDrive)) + ":\\";
    node->reparseTag = kReparseTagMountPoint;
    node->mountedVolume = true;
  }
}

// A tag without a target: listings classify the folder by its tag, while resolving treats it as an
// ordinary folder.
void FakeWindows::AddReparseFolder(const AnsiText& path, std::uint32_t reparseTag) {
  const Lock lock(mutex_);
  if (Node* node = MakePath(path, true)) node->reparseTag = reparseTag;
}

// These entries are only spellings kept on a folder, not nodes, so no lookup or listing reaches
// them.
void FakeWindows::AddEntryOutside936(const AnsiText& folder, const AnsiText& spelling) {
  const Lock lock(mutex_);
  if (Node* node = MakePath(folder, true)) node->entriesOutside936.insert(spelling);
}

bool FakeWindows::HasEntryOutside936(const AnsiText& folder, const AnsiText& spelling) const {
  const Lock lock(mutex_);
  const Node* node = Lookup(folder);
  return node && node->entriesOutside936.count(spelling) != 0;
}

// Erases the entry by its written name in the parent, so a link is removed itself rather than its
// target. A drive root has no parent and is never removed.
void FakeWindows::Remove(const AnsiText& path) {
  const Lock lock(mutex_);
  auto location = Resolve(path);
  if (location && location->parent && location->node) location->parent->children.erase(FoldCase(location->name));
}

bool FakeWindows::Exists(const AnsiText& path) const {
  const Lock lock(mutex_);
  return Lookup(path) != nullptr;
}

bool FakeWindows::IsDir(const AnsiText& path) const {
  const Lock lock(mutex_);
  Node* node = Lookup(path);
  return node && node->isDirectory;
}

bool FakeWindows::IsHidden(const AnsiText& path) const {
  const Lock lock(mutex_);
  Node* node = Lookup(path);
  return node && node->hidden;
}

bool FakeWindows::IsSystem(const AnsiText& path) const {
  const Lock lock(mutex_);
  Node* node = Lookup(path);
  return node && node->system;
}

std::optional<std::string> FakeWindows::Bytes(const AnsiText& path) const {
  const Lock lock(mutex_);
  Node* node = Lookup(path);
  if (!node || node->isDirectory) return std::nullopt;
  return node->bytes;
}

std::map<AnsiText, std::string> FakeWindows::Snapshot() const {
  const Lock lock(mutex_);
  std::map<AnsiText, std::string> out;
  for (const auto& [letter, drive] : drives_) CollectSnapshot(drive.root, AnsiText(1, letter) + ":", out);
  return out;
}

void FakeWindows::Fail(FakeOp op, bool fail) {
  const Lock lock(mutex_);
  if (fail) {
    failing_.insert(op);
  } else {
    failing_.erase(op);
  }
}

bool FakeWindows::AnyHeldOpen(const Node& node) const {
  if (Held(node)) return true;
  for (const auto& [key, child] : node.children) {
    if (AnyHeldOpen(*child)) return true;
  }
  return false;
}

// A trailing backslash always answers false. Without a wildcard, the last part must exist. With
// one, any child of the parent folder that MatchesWildcard accepts counts, folders included.
bool FakeWindows::FileExists(const AnsiText& pattern) {
  const Lock lock(mutex_);
  if (Failing(FakeOp::kFileExists) || EndsWithBackslash(pattern)) return false;
  auto location = Resolve(pattern);
  if (!location || !location->parent) return false;
  if (!HasWildcard(location->name)) return location->node != nullptr;
  for (const auto& [key, child] : location->parent->children) {
    if (MatchesWildcard(location->name, child->name)) return true;
  }
  return false;
}

// Once the cut has happened, every later change is refused until Restart.
bool FakeWindows::BeginChange() {
  if (stopped_) return false;
  ++changes_;
  return true;
}

// cutAt_ 0 means no cut. With CutAfter(2), the first two changes complete, and the third is
// refused. Under CutMode::kTorn, every unflushed file also loses its bytes at that point.
void FakeWindows::EndChange() {
  if (cutAt_ == 0 || changes_ != cutAt_) return;
  stopped_ = true;
  if (cutMode_ == CutMode::kTorn) {
    for (auto& [letter, drive] : drives_) LoseUnflushed(drive.root);
  }
}

// Runs one mutation. Once stopped, it is refused as a whole with false or kRefused, depending on
// what the body returns. Otherwise it runs, and it counts toward the cut even when the body itself
// refuses.
template <typename Body>
auto FakeWindows::Change(Body body) {
  using Result = decltype(body());
  if (!BeginChange()) {
    if constexpr (std::is_same_v<Result, bool>) {
      return false;
    } else {
      return kRefused;
    }
  }
  const Result result = body();
  EndChange();
  return result;
}

void FakeWindows::LoseUnflushed(Node& node) {
  // An unflushed file stays in the tree but is left empty.
  if (node.unflushed) node.bytes.clear();
  node.unflushed = false;
  for (auto& [key, child] : node.children) LoseUnflushed(*child);
}

void FakeWindows::CutAfter(int k, CutMode mode) {
  const Lock lock(mutex_);
  cutAt_ = k;
  cutMode_ = mode;
}

// Clears the stop, the counter and the armed cut, then marks every file flushed.
void FakeWindows::Restart() {
  const Lock lock(mutex_);
  stopped_ = false;
  changes_ = 0;
  cutAt_ = 0;
  for (auto& [letter, drive] : drives_) {
    // What survived the cut is on the disk now.
    std::function<void(Node&)> settle = [&](Node& node) {
      node.unflushed = false;
      for (auto& [key, child] : node.children) settle(*child);
    };
    settle(drive.root);
  }
}

// Creates the node if it is missing, then writes. Returns false when the bytes were cut short,
// either by a tear (only half land) or by freeBytes. With 10 old bytes, 5 free and 20 to write, 15
// are kept, freeBytes drops to 0, and the result is false.
bool FakeWindows::Store(Location& location, const std::string& bytes, bool flushed) {
  Node* node = location.node;
  if (!node) {
    auto& slot = location.parent->children[FoldCase(location.name)];
    slot = std::make_unique<Node>();
    slot->name = location.name;
    node = location.node = slot.get();
  }
  const bool torn = TearingNow();
  std::string written = torn ? bytes.substr(0, bytes.size() / 2) : bytes;
  bool whole = !torn;
  if (freeBytes) {
    // The old bytes are given back first: the file is truncated, then written.
    const std::size_t room = node->bytes.size() + *freeBytes;
    if (written.size() > room) {
      written.resize(room);
      whole = false;
    }
    *freeBytes = room - written.size();
  }
  node->bytes = std::move(written);
  // Half a write that a cut tore is what reached the disk.
  node->unflushed = !flushed && !torn;
  return whole;
}

FileResult FakeWindows::ReadFileBytes(const AnsiText& path, std::string& bytes) {
  const Lock lock(mutex_);
  // Clearing first means a refusal or a hold leaves bytes empty. Reads are not changes, so a cut
  // neither counts nor stops them.
  bytes.clear();
  if (Failing(FakeOp::kReadFileBytes)) return kRefused;
  Node* node = Lookup(path);
  if (!node || node->isDirectory) return kRefused;
  if (Held(*node)) return kHeld;
  bytes = node->bytes;
  return kDone;
}

// Replaces the whole file as a flushed write, so a torn cut keeps what was stored. On success, any
// hold that HoldFor queued for this path starts.
FileResult FakeWindows::WriteFlushedFile(const AnsiText& path, const std::string& bytes) {
  const Lock lock(mutex_);
  if (Failing(FakeOp::kWriteFlushedFile)) return kRefused;
  return Change([&] {
    auto location = Resolve(path);
    if (!location || !location->parent) return kRefused;
    if (const FileResult writable = Writable(location->node); !Done(writable)) return writable;
    // Windows' CREATE_ALWAYS with FILE_ATTRIBUTE_NORMAL: access denied, for
    // good, on an existing hidden or system file.
    if (location->node && (location->node->hidden || location->node->system)) return kRefused;
    if (Store(*location, bytes, true)) {
      StartHoldOnWrite(path, *location->node);
      return kDone;
    }
    // A write that did not fit leaves nothing behind; one a cut tore stays.
    if (!TearingNow()) {
      location->parent->children.erase(FoldCase(location->name));
    }
    return kRefused;
  });
}

FileResult FakeWindows::ClearFileAttributes(const AnsiText& path) {
  // This counts as a change, so a cut can fall right after it.
  const Lock lock(mutex_);
  if (Failing(FakeOp::kClearFileAttributes)) return kRefused;
  return Change([&] {
    Node* node = Lookup(path);
    // Attributes are not data: a hold does not stop this.
    if (!node || node->isDirectory) return kRefused;
    node->readOnly = node->hidden = node->system = false;
    return kDone;
  });
}

FileResult FakeWindows::PublishNewFile(const AnsiText& from, const AnsiText& to) {
  const Lock lock(mutex_);
  if (Failing(FakeOp::kPublishNewFile)) return kRefused;
  // The source is checked before Change, so a missing source is refused without counting a change.
  // MoveNow then refuses an existing target.
  Node* source = Lookup(from);
  if (!source || source->isDirectory) return kRefused;
  return Change([&] { return MoveNow(from, to); });
}

FileResult FakeWindows::SwapInFile(const AnsiText& from, const AnsiText& to) {
  const Lock lock(mutex_);
  if (Failing(FakeOp::kSwapInFile)) return kRefused;
  // Managed by hand instead of through Change because the attribute copy and the rename may count
  // as two changes.
  if (!BeginChange()) return kRefused;
  auto source = Resolve(from);
  auto target = Resolve(to);
  const FileResult allowed = [&] {
    // The source must be an existing, unheld file, and the target needs an existing folder and a
    // writable node or none. A failed check still counts one change.
    if (!source || !source->node || !source->parent || source->node->isDirectory) return kRefused;
    if (Held(*source->node)) return kHeld;
    if (!target || !target->parent) return kRefused;
    return Writable(target->node);
  }();
  if (!Done(allowed)) {
    EndChange();
    return allowed;
  }
  if (target->node && (target->node->hidden || target->node->system)) {
    // The attributes go onto the new file first, by a call of their own:
    // a cut may fall between it and the rename.
    source->node->hidden = target->node->hidden;
    source->node->system = target->node->system;
    EndChange();
    if (!BeginChange()) return kRefused;
  }
  // The name keeps the spelling the target had on disk.
  Relink(*source, *target, target->node ? target->node->name : target->name);
  EndChange();
  return kDone;
}

FileResult FakeWindows::MovePath(const AnsiText& from, const AnsiText& to) {
  const Lock lock(mutex_);
  if (Failing(FakeOp::kMovePath)) return kRefused;
  return Change([&] { return MoveNow(from, to); });
}

// Refuses when the target already exists or its folder is missing: a move never replaces anything.
FileResult FakeWindows::MoveNow(const AnsiText& from, const AnsiText& to) {
  auto source = Resolve(from);
  auto target = Resolve(to);
  if (!source || !source->node || !source->parent || !target || !target->parent || target->node) return kRefused;
  // Windows refuses to rename a folder while a file inside it is open
  // (access denied), however briefly: only the folder itself held open
  // without delete sharing is a hold. Wine renames such a folder anyway.
  if (Held(*source->node)) return kHeld;
  if (AnyHeldOpen(*source->node)) return kRefused;
  // A folder cannot move into itself.
  const ParsedPath sourcePath = *Parse(from, runDirectory);
  const ParsedPath targetPath = *Parse(to, runDirectory);
  if (sourcePath.drive == targetPath.drive && targetPath.parts.size() > sourcePath.parts.size() &&
      std::equal(sourcePath.parts.begin(), sourcePath.parts.end(), targetPath.parts.begin(),
                 [](const AnsiText& a, const AnsiText& b) { return FoldCase(a) == FoldCase(b); })) {
    return kRefused;
  }
  Relink(*source, *target, target->name);
  return kDone;
}

// Moves the node and its whole subtree. The folded target name becomes its key in the new parent,
// and name becomes the spelling it shows.
void FakeWindows::Relink(Location& source, Location& target, const AnsiText& name) {
  std::unique_ptr<Node> moved = std::move(source.parent->children[FoldCase(source.name)]);
  source.parent->children.erase(FoldCase(source.name));
  moved->name = name;
  target.parent->children[FoldCase(target.name)] = std::move(moved);
}

FileResult FakeWindows::DeleteFile(const AnsiText& path) {
  const Lock lock(mutex_);
  if (Failing(FakeOp::kDeleteFile)) return kRefused;
  return Change([&] {
    // Missing entries, folders, read-only files and held files are refused through Writable.
    // Hidden or system files are still deleted.
    auto location = Resolve(path);
    if (!location || !location->node || !location->parent) return kRefused;
    if (const FileResult writable = Writable(location->node); !Done(writable)) return writable;
    location->parent->children.erase(FoldCase(location->name));
    return kDone;
  });
}

FileResult FakeWindows::WriteIniValue(const AnsiText& file, const AnsiText& section, const AnsiText& key,
                                      const AnsiText& value) {
  const Lock lock(mutex_);
  if (Failing(FakeOp::kWriteIniValue)) return kRefused;
  // A missing file is created holding just the section and key. The result is stored unflushed, so
  // a torn cut empties it.
  return Change([&] {
    auto location = Resolve(file);
    if (!location || !location->parent) return kRefused;
    Node* node = location->node;
    if (const FileResult writable = Writable(node); !Done(writable)) return writable;
    // Windows rewrites the file in place, without a flush.
    const std::string rewritten = SetIniKeyKeepingEncoding(node ? node->bytes : std::string(), section, key, value);
    return Store(*location, rewritten, false) ? kDone : kRefused;
  });
}

// Records every call and its thread, including those that then fail. A directory marked by
// BlockListing makes the call wait until released. While waiting, its key sits in
// waitingListings_; afterwards it sits in releasedListings_ until the listing closes or the call
// fails.
std::unique_ptr<DirectoryListing> FakeWindows::ListDirectory(const AnsiText& directory) {
  Lock lock(mutex_);
  listedDirectories.push_back(directory);
  listingThreads.push_back(std::this_thread::get_id());
  const AnsiText key = FoldCase(directory);
  // A listing let go from its hold counts as released until it is closed
  // (or fails): ReleaseListing waits for that.
  std::function<void()> closed;
  if (blockedListings_.count(key) != 0) {
    waitingListings_.insert(key);
    changed_.notify_all();
    // The wait releases the mutex, so other operations and the release itself can run meanwhile.
    changed_.wait(lock, [&] { return blockedListings_.count(key) == 0; });
    // Erasing through find removes a single occurrence, leaving any other call waiting on the same
    // folder still counted.
    waitingListings_.erase(waitingListings_.find(key));
    releasedListings_.insert(key);
    closed = [this, key] {
      const Lock lock(mutex_);
      releasedListings_.erase(releasedListings_.find(key));
      changed_.notify_all();
    };
  }
  const auto fail = [&]() -> std::unique_ptr<DirectoryListing> {
    if (closed) closed();
    return nullptr;
  };
  // The directory plus one more character must stay under 260, so a directory of 259 characters
  // already fails here.
  if (Failing(FakeOp::kListDirectory) || CharCount(directory) + 1 >= kMaxPath) return fail();
  Node* node = Lookup(directory);
  if (!node || !node->isDirectory || node->unlistable) return fail();
  // Running out of memory happens once: the mark is used up by the first listing that meets it.
  const bool runsOutOfMemory = listingsOutOfMemory_.erase(key) != 0;
  std::vector<DirEntry> entries;
  for (const auto& [key, child] : node->children) {
    const Node& entry = *child;
    // Only folders with a reparse tag can be links. The lambda answers IsFolderLink's volume
    // question from the node's mounted flag.
    const bool link = entry.isDirectory && entry.reparseTag &&
                      IsFolderLink(*entry.reparseTag, [&entry] { return entry.mountedVolume; });
    entries.push_back({entry.name, entry.isDirectory, link, entry.isDirectory && entry.mountedVolume});
  }
  return std::make_unique<FakeListing>(std::move(entries), runsOutOfMemory, std::move(closed));
}

void FakeWindows::BlockListing(const AnsiText& directory) {
  const Lock lock(mutex_);
  blockedListings_.insert(FoldCase(directory));
}

// True once at least count calls are waiting, false on timeout.
bool FakeWindows::AwaitBlockedListings(int count, std::uint32_t timeoutMs) {
  Lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return waitingListings_.size() >= static_cast<std::size_t>(count); });
}

bool FakeWindows::AwaitListingBlocked(const AnsiText& directory, std::uint32_t timeoutMs) {
  Lock lock(mutex_);
  const AnsiText key = FoldCase(directory);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return waitingListings_.count(key) != 0; });
}

bool FakeWindows::ListingBlocked() const {
  const Lock lock(mutex_);
  return !waitingListings_.empty();
}

// Unblocks the folder, then waits until no call for it is waiting or holding an open released
// listing. A true result therefore means every such listing has been closed or has failed.
bool FakeWindows::ReleaseListing(const AnsiText& directory, std::uint32_t timeoutMs) {
  Lock lock(mutex_);
  const AnsiText key = FoldCase(directory);
  blockedListings_.erase(key);
  changed_.notify_all();
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return waitingListings_.count(key) == 0 && releasedListings_.count(key) == 0; });
}

// Unlike ReleaseListing, this does not wait for the released calls to finish.
void FakeWindows::ReleaseListings() {
  const Lock lock(mutex_);
  blockedListings_.clear();
  changed_.notify_all();
}

void FakeWindows::RunOutOfMemoryInListing(const AnsiText& directory) {
  const Lock lock(mutex_);
  listingsOutOfMemory_.insert(FoldCase(directory));
}

std::vector<AnsiText> FakeWindows::Listed() const {
  const Lock lock(mutex_);
  return listedDirectories;
}

// Releases listings first so blocked listers can finish. Workers are then swapped out and joined
// without holding the lock, since they take it themselves. Workers started during a round are
// joined in the next, and the loop ends when a round finds none.
void FakeWindows::JoinWorkers() {
  ReleaseListings();
  // A worker joined here may start others (a walk its listers).
  for (;;) {
    std::vector<std::thread> workers;
    {
      const Lock lock(mutex_);
      workers.swap(workers_);
    }
    if (workers.empty()) return;
    for (std::thread& worker : workers) worker.join();
  }
}

// Joining here keeps workers from outliving the tree and the mutex they use.
FakeWindows::~FakeWindows() { JoinWorkers(); }

namespace {

class FakeWakeSignal : public WakeSignal {
 public:
  void Raise() override {
    std::lock_guard<std::mutex> lock(mutex_);
    raised_ = true;
    changed_.notify_all();
  }
  // True when raised within the time; the signal is then lowered again.
  bool Wait(std::uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool raised = changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return raised_; });
    raised_ = false;
    return raised;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool raised_ = false;
};

}  // namespace

bool FakeWindows::StartWorker(std::function<void()> work) {
  const Lock lock(mutex_);
  // A failing start creates no thread and adds nothing to workersStarted. Started threads stay in
  // workers_ until JoinWorkers.
  if (Failing(FakeOp::kStartWorker)) return false;
  ++workersStarted;
  workers_.emplace_back([work = std::move(work)] {
    // On Windows an exception leaving a thread ends the program. Here it
    // fails the test that let it out, and the other tests still run.
    try {
      work();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "an exception left a worker thread: " << e.what();
    } catch (...) {
      ADD_FAILURE() << "an exception left a worker thread";
    }
  });
  return true;
}

std::uint32_t FakeWindows::ProcessorCount() { return processorCount; }

bool FakeWindows::DriveHasSeekPenalty(const AnsiText& driveRoot) {
  // Only the first byte of the root, upper-cased, is looked up.
  return !driveRoot.empty() && drivesWithSeekPenalty.count(UpperLetter(driveRoot[0])) != 0;
}

std::shared_ptr<WakeSignal> FakeWindows::MakeWakeSignal() { return std::make_shared<FakeWakeSignal>(); }

void FakeWindows::WaitForSignalOrMessages(WakeSignal& signal, std::uint32_t timeoutMs) {
  // A hook stands for a message already waiting: no wait, it is dispatched.
  if (!onDrain) static_cast<FakeWakeSignal&>(signal).Wait(timeoutMs);
  DrainMessages();
}

// Creates one level only. An existing entry of either kind, or a missing parent folder, is
// refused.
bool FakeWindows::MakeDirectory(const AnsiText& path) {
  const Lock lock(mutex_);
  if (Failing(FakeOp::kMakeDirectory)) return false;
  return Change([&] {
    auto location = Resolve(path);
    if (!location || !location->parent || location->node) return false;
    auto& slot = location->parent->children[FoldCase(location->name)];
    slot = std::make_unique<Node>();
    slot->name = location->name;
    slot->isDirectory = true;
    return true;
  });
}

bool FakeWindows::IsDirectoryPath(const AnsiText& path) { return IsDir(path); }

WindowsOps::PathKind FakeWindows::KindOfPath(const AnsiText& path) {
  const Lock lock(mutex_);
  // A wildcard names no path; a trailing backslash names only a folder.
  if (Failing(FakeOp::kKindOfPath) || HasWildcard(path)) return PathKind::kNone;
  const Node* node = Lookup(path);
  if (!node) return PathKind::kNone;
  if (node->isDirectory) return PathKind::kFolder;
  // "C:\run\" names a folder, while a file written with a trailing backslash gives kNone.
  return EndsWithBackslash(path) ? PathKind::kNone : PathKind::kFile;
}

bool FakeWindows::ReadFolderDacl(const AnsiText& folder) {
  const Lock lock(mutex_);
  return !Failing(FakeOp::kReadFolderDacl) && IsDir(folder);
}

bool FakeWindows::WriteFolderDacl(const AnsiText& folder, const std::vector<ExplicitAccess>& entries) {
  const Lock lock(mutex_);
  if (Failing(FakeOp::kWriteFolderDacl)) return false;
  // Each successful write is recorded in daclWrites for tests to inspect. Being a change, it can
  // be stopped by a cut.
  return Change([&] {
    if (!IsDir(folder)) return false;
    daclWrites.push_back({folder, entries});
    return true;
  });
}

bool FakeWindows::SnapshotProcesses(std::vector<ProcessEntry>& out) {
  if (Failing(FakeOp::kSnapshotProcesses)) return false;
  out = processes;
  return true;
}

// Records the command line without running anything.
bool FakeWindows::RunCommandLine(const AnsiText& commandLine) {
  if (Failing(FakeOp::kRunCommandLine)) return false;
  startedCommands.push_back(commandLine);
  return true;
}

AnsiText FakeWindows::RunDirectory() { return runDirectory; }

// Advances the clock instead of waiting, recording the length and the tick it began at. Timed
// holds expire through this.
void FakeWindows::Sleep(std::uint32_t milliseconds) {
  sleeps.push_back(milliseconds);
  sleptAt.push_back(tick);
  tick += milliseconds;
}

// Each call moves the clock on by tickStep before returning it, so polling loops see time pass
// without sleeping.
std::uint32_t FakeWindows::TickCount() { return tick += tickStep; }

void FakeWindows::DrainMessages() {
  // Every call is counted, whether or not a hook is set.
  ++drainCount;
  if (onDrain) {
    auto hook = onDrain;  // the hook may clear or replace itself
    hook();
  }
}

std::vector<DriveInfo> FakeWindows::ListDrives() {
  std::vector<DriveInfo> out;
  for (const auto& [letter, drive] : drives_) out.push_back({letter, drive.kind, drive.label});
  return out;
}

}  // namespace velmora

#include "discovery/usual_places.h"

#include <map>
#include <memory>
#include <vector>

#include "discovery/client_folder.h"
#include "platform/text_search.h"
#include "platform/wildcard.h"

namespace velmora {
namespace {

struct UsualPlace {
  // Below each top-level folder of the drive, in the root's listing order,
  // rather than below the drive root itself.
  bool belowTopLevelFolder;
  // Folder names below that base, separated by "\"; matched in any letter
  // case, as Windows opens them.
  const char* folders;
};

// Where the game usually is, tried in this order; the first place holding
// the client wins over any other copy on the drive. The defaults of the
// installers come first, so that an old copy left at a generic place does
// not hide the install the user actually runs.
constexpr UsualPlace kUsualPlaces[] = {
    // WeGame, the usual way the client is installed, puts its games in
    // WeGameApps at the root of the chosen drive.
    {false, "WeGameApps\\英雄联盟"},
    // The client's own installer proposes 腾讯游戏\英雄联盟 on the chosen drive.
    {false, "腾讯游戏\\英雄联盟"},
    // Installed by hand straight at the root: D:\英雄联盟.
    {false, "英雄联盟"},
    // WeGame's folder moved into a folder of games: D:\Games\WeGameApps\英雄联盟.
    {true, "WeGameApps\\英雄联盟"},
    // The installer's proposal on the system drive is below Program Files
    // (x86), and users pick a folder of their own in the same way:
    // D:\Program Files (x86)\腾讯游戏\英雄联盟.
    {true, "腾讯游戏\\英雄联盟"},
    // A folder of games holding the client: D:\Games\英雄联盟.
    {true, "英雄联盟"},
};

class PlaceLookup {
 public:
  PlaceLookup(WindowsOps& ops, const SearchCallbacks& callbacks) : ops_(ops), callbacks_(callbacks) {}

  // The subdirectory names of `folder` (ending in "\") in listing order;
  // each folder is listed once. Empty when it cannot be listed.
  const std::vector<AnsiText>& Subdirectories(const AnsiText& folder) {
    auto known = subdirectories_.find(folder);
    if (known != subdirectories_.end()) return known->second;
    std::vector<AnsiText>& names = subdirectories_[folder];
    if (Stopped()) return names;
    if (std::unique_ptr<DirectoryListing> listing = ops_.ListDirectory(folder)) {
      DirEntry entry;
      while (listing->NextFolderOrMatch({}, entry)) names.push_back(entry.name);
      Listed();
    }
    return names;
  }

  // The client's settings file at `place` (ending in "\"), or nullopt.
  std::optional<AnsiText> SettingsFileAt(const AnsiText& place) {
    const std::optional<AnsiText> client = FirstSubdirectory(place, IsClientFolderName);
    if (!client || Stopped()) return std::nullopt;
    const AnsiText folder = place + *client + "\\";
    std::unique_ptr<DirectoryListing> listing = ops_.ListDirectory(folder);
    if (!listing) return std::nullopt;
    Listed();
    DirEntry entry;
    while (listing->NextFolderOrMatch({kClientSettingsFile}, entry)) {
      if (!entry.isDirectory) return folder + entry.name;
    }
    return std::nullopt;
  }

  // `folder` followed by the folders of `path`, with their case on disk.
  std::optional<AnsiText> Descend(AnsiText folder, const char* path) {
    for (const AnsiText& name : SplitText(path, '\\')) {
      // The walk's matcher: ASCII letters in either case, a double-byte
      // character only itself. The names of the table hold no wildcards.
      const std::optional<AnsiText> found =
          FirstSubdirectory(folder, [&name](const AnsiText& candidate) { return MatchesWildcard(name, candidate); });
      if (!found) return std::nullopt;
      folder += *found;
      folder += '\\';
    }
    return folder;
  }

  bool Stopped() const { return callbacks_.stop && callbacks_.stop(); }

 private:
  template <typename NamePredicate>
  std::optional<AnsiText> FirstSubdirectory(const AnsiText& folder, NamePredicate wanted) {
    for (const AnsiText& candidate : Subdirectories(folder)) {
      if (wanted(candidate)) return candidate;
    }
    return std::nullopt;
  }

  void Listed() {
    if (callbacks_.listed) callbacks_.listed(++foldersListed_);
  }

  WindowsOps& ops_;
  const SearchCallbacks& callbacks_;
  std::uint32_t foldersListed_ = 0;
  std::map<AnsiText, std::vector<AnsiText>> subdirectories_;
};

}  // namespace

std::optional<FoundInstall> FindAtUsualPlaces(WindowsOps& ops, const AnsiText& driveRoot,
                                              const SearchCallbacks& callbacks) {
  PlaceLookup lookup(ops, callbacks);
  const AnsiText root = WithTrailingBackslash(driveRoot);
  for (const UsualPlace& place : kUsualPlaces) {
    std::vector<AnsiText> bases;
    if (place.belowTopLevelFolder) {
      for (const AnsiText& name : lookup.Subdirectories(root)) bases.push_back(root + name + "\\");
    } else {
      bases.push_back(root);
    }
    for (const AnsiText& base : bases) {
      if (lookup.Stopped()) return std::nullopt;
      const std::optional<AnsiText> folder = lookup.Descend(base, place.folders);
      if (!folder) continue;
      std::optional<AnsiText> file = lookup.SettingsFileAt(*folder);
      if (!file) continue;
      if (std::optional<AnsiText> root = InstallRootOf(ops, *file)) return FoundInstall{std::move(*file), *root};
    }
  }
  return std::nullopt;
}

}  // namespace velmora

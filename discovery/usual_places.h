#pragma once

#include <optional>

#include "discovery/client_folder.h"
#include "discovery/search_files.h"
#include "platform/ansi_text.h"
#include "platform/windows_ops.h"

namespace velmora {

// Looks for the client's system.yaml where the game is usually installed,
// below `driveRoot` ("D:\"), in the order of the table of usual places. A
// place counts under the walk's own rules: a file named system.yaml in any
// letter case inside a folder named exactly LeagueClient on disk, giving a
// root as InstallRootOf decides; folders that cannot be listed, or whose
// path is too long, are passed over. Returns the file's path as the walk
// would append it (every component with its case on disk) with its root, or
// nullopt. The places are looked up by their path: a place that is a folder
// link (a game moved to another disk and linked back) counts. Lists the drive root, each top-level folder at most
// once and a few folders below them. Of `callbacks`, `stop` is asked before
// each listing and `listed` told the number of folders listed after each;
// nothing is `found` through them.
std::optional<FoundInstall> FindAtUsualPlaces(WindowsOps& ops, const AnsiText& driveRoot,
                                              const SearchCallbacks& callbacks);

}  // namespace velmora

#pragma once

#include "core/app.h"
#include "discovery/drive_searches.h"
#include "discovery/off_thread_search.h"
#include "discovery/search_files.h"

namespace velmora {

// Handler of the drive chooser: searches the chosen drive for the client's
// system.yaml and shows the install root in 标签3. `searches` are the
// window's drive searches, this one among them.
void OnDriveChanged(App& app, DriveSearches& searches);

// The worker's part of a drive search of `driveRoot` ("D:\"): the usual
// places first, and only when none holds the client the whole drive, level
// by level, up to the first match inside a LeagueClient folder, the one
// that gives the root. Everything found goes to `sink`.
void SearchDrive(WindowsOps& ops, const AnsiText& driveRoot, SearchSink& sink);

// The threads that list the whole-drive walk of `driveRoot` ahead of it:
// with the walk's own, one per logical processor, four at most (so none on
// one processor); none on a disk that pays for each seek. `stop` stops them.
ListingThreads WalkListingThreads(WindowsOps& ops, const AnsiText& driveRoot,
                                  std::shared_ptr<StopFlag> stop);

}  // namespace velmora

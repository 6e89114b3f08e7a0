#pragma once

#include <optional>

#include "platform/ansi_text.h"
#include "platform/windows_ops.h"

namespace velmora {

// The game client's folder and the settings file in it that the search
// looks for. The folder's name is exact, letter case included; the file's
// name is matched as Windows matches names, in any letter case.
constexpr char kClientFolder[] = "LeagueClient";
constexpr char kClientSettingsFile[] = "system.yaml";

// A client's settings file found, and the install root it gives.
struct FoundInstall {
  AnsiText settingsFile;
  AnsiText root;
};

// The install root that a found settings file `path` gives: the folder
// holding the LeagueClient folder that directly holds the file. The folder's
// name counts only as a whole (neither "LeagueClient - 副本" nor
// "MyLeagueClient" is the client's). A drive's root ("D:") is an install
// root only when the whole install lies there, that is when it also holds
// the game's own settings file (Game\Config\game.cfg, in any letter case):
// a LeagueClient folder alone at a drive's root is a stray copy (an unpacked
// backup, a patch tool's leftovers), and the game is elsewhere. Looks at the
// disk in that one case, so it runs where listings run, off the window's
// thread. nullopt when the path gives no root. The path is read character
// by character in code page 936, so the second byte of a double-byte
// character is never taken for a "\". It takes drive paths only
// ("D:\...", as the search gives them): its first "\" is taken to end the
// drive, which for a network path ("\\server\share\...") or a relative one
// it does not.
std::optional<AnsiText> InstallRootOf(WindowsOps& ops, const AnsiText& path);

// Whether a folder's own name is the client folder's: exactly, as a whole.
inline bool IsClientFolderName(const AnsiText& name) { return name == kClientFolder; }

}  // namespace velmora

#pragma once

#include <optional>

#include "platform/ansi_text.h"

namespace velmora {

// The game client's folder and the settings file in it that the search
// looks for. The folder's name is exact, letter case included; the file's
// name is matched as Windows matches names, in any letter case.
constexpr char kClientFolder[] = "LeagueClient";
constexpr char kClientSettingsFile[] = "system.yaml";

// The install root a found file gives: the text in front of the first folder
// on its path named exactly LeagueClient, as a whole name (so neither
// "LeagueClient - 副本" nor "MyLeagueClient" counts); nullopt when no folder
// on the path is so named. The path is read character by character in code
// page 936, so the second byte of a double-byte character is never taken
// for a "\". The last part of the path is the file's own name, not a folder.
std::optional<AnsiText> InstallRootOf(const AnsiText& path);

// Whether a folder's own name is the client folder's: exactly, as a whole.
inline bool IsClientFolderName(const AnsiText& name) { return name == kClientFolder; }

}  // namespace velmora

#pragma once

#include <vector>

#include "platform/ansi_text.h"

namespace velmora {

// The files of a game install that the log purge is tried on, below the
// install root; shared by the unit tests and the window tests.

// Every file the purge must delete.
inline std::vector<AnsiText> GameLogFiles() {
  return {"root.log",
          "LeagueClient\\LeagueClient Logs\\2024-01-01_client.log",
          "Game\\Logs\\r3dlog.LOG",
          "Game\\Logs\\Game - R3d Logs\\Deep.Log",
          "日志乗\\a.log",
          "日志乗\\乗\\b.log",
          "R&D\\c.log",
          "Game\\.log"};  // a file named ".log" is a log; only folders are passed over for their dot
}

// Files the purge must keep: names that only look like logs, and logs in
// folders whose names begin with a dot.
inline std::vector<AnsiText> GameKeptFiles() {
  return {"client.log_old",  "render.logx",         "notes.txt",           "Game\\Logs\\log",
          ".git\\hooks.log", ".cache\\deep\\a.log", "Game\\.hidden\\b.log"};
}

}  // namespace velmora

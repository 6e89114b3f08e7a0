#pragma once

#include <vector>

#include "platform/ansi_text.h"

namespace velmora {

// The files of a game install, below the install root; shared by the unit
// tests and the window tests.

// game.cfg with two sections, and as the DX11 step and its restore leave it.
inline constexpr char kGameCfg[] = "[General]\r\nWindowMode=2\r\n[Performance]\r\nShadowQuality=1\r\n";
inline constexpr char kGameCfgOn[] =
    "[General]\r\nWindowMode=2\r\nDX11BetaTest=1\r\n[Performance]\r\nShadowQuality=1\r\n";
inline constexpr char kGameCfgOff[] =
    "[General]\r\nWindowMode=2\r\nDX11BetaTest=0\r\n[Performance]\r\nShadowQuality=1\r\n";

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

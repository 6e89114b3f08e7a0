#pragma once

namespace velmora {

// The program's own texts, in code page 936.

// Initial caption of 标签3; while 标签3 shows it, no drive has been chosen.
inline constexpr const char NoDriveTip[] = "友情提示：请选择驱动器，再进行操作";

// The game's own settings file, below its install root.
inline constexpr const char kGameSettingsSuffix[] = "\\Game\\Config\\game.cfg";

// Refusal boxes.
inline constexpr const char kNoDriveMessage[] = "你还未选择LOL所在盘符，请返回操作";
inline constexpr const char kNoDriveTitle[] = "友情提示：";
inline constexpr const char kWeGameMessage[] = "拜托先退出WeGame再操作";
inline constexpr const char kWeGameTitle[] = "严重警告";
inline constexpr const char kNoBackupMessage[] = "未找到备份文件";
inline constexpr const char kNoBackupTitle[] = "警告";
// File operations that failed: nothing is reported as done that was not done.
inline constexpr const char kFailureTitle[] = "警告";
inline constexpr const char kBackupFailedMessage[] = "无法备份主页文件，主页未替换";
inline constexpr const char kReplaceFailedMessage[] = "无法写入主页文件，主页替换失败";
inline constexpr const char kRestoreFailedMessage[] = "无法恢复主页文件，备份文件仍保留";
inline constexpr const char kDx11FailedMessage[] = "无法写入游戏配置文件，DX11测试模式未开启";
inline constexpr const char kCrossFailedMessage[] = "无法移动Cross文件夹，Cross优化未完成";

// Status line.
inline constexpr const char kHomePageReplaced[] = "主页已替换成功，感谢你的使用！";
inline constexpr const char kHomePageRestored[] = "主页已恢复成功，感谢你的使用！";
inline constexpr const char kCrossDone[] = "优化已成功，感谢你的使用！";
inline constexpr const char kLogsPurged[] = "Log日志文件已清除，感谢你的使用！";
inline constexpr const char kOptimizeDone[] = "此次优化已成功，感谢你的使用！";

// Status line while a drive search runs, around the drive and the number of
// folders searched: "正在搜索 D: 盘，已搜 1234 个文件夹". Short enough that
// seven digits still fit 标签4 in either locale's font, at any DPI.
inline constexpr const char kSearchProgressHead[] = "正在搜索 ";
inline constexpr const char kSearchProgressMiddle[] = " 盘，已搜 ";
inline constexpr const char kSearchProgressTail[] = " 个文件夹";

// Status line while a log purge that has lasted a moment runs, around the
// number of files deleted so far: "正在清除日志，已删 1234 个文件".
inline constexpr const char kPurgeProgressHead[] = "正在清除日志，已删 ";
inline constexpr const char kPurgeProgressTail[] = " 个文件";

}  // namespace velmora

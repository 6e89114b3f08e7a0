#pragma once

#include <cstdint>

#include "platform/controls.h"

namespace velmora {

// The status line 标签4 while a drive search runs: which drive, how many
// folders so far, in black. Afterwards the line gets back the caption and
// colour it had, unless a handler that ran during the search wrote to it:
// that handler's message stays, and no progress is shown over it.
class SearchStatusLine {
 public:
  // Keeps the line's caption and colour and shows the search starting.
  SearchStatusLine(Controls& controls, const AnsiText& drive);
  SearchStatusLine(const SearchStatusLine&) = delete;
  SearchStatusLine& operator=(const SearchStatusLine&) = delete;

  void Show(std::uint32_t foldersListed);
  void Restore();

 private:
  bool StillOurs() const;

  Controls& controls_;
  AnsiText drive_;
  AnsiText previousCaption_;
  ColorRef previousColor_;
  AnsiText shown_;
};

// "正在搜索 D: 盘，已搜 1234 个文件夹"
AnsiText SearchProgressText(const AnsiText& drive, std::uint32_t foldersListed);

}  // namespace velmora

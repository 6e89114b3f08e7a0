/*
 * Shows a drive search's progress in 标签4 and gives the line back afterwards. The constructor saves
 * the line's caption and colour, then writes the first text in black. Show and Restore act only
 * while the line still holds exactly the last text written, in black. So a message another handler
 * wrote during the search stays.
 */
#include "discovery/search_status_line.h"

#include <string>

#include "core/texts.h"

namespace velmora {
namespace {

constexpr ColorRef kBlack = 0x000000;

}  // namespace

AnsiText SearchProgressText(const AnsiText& drive, std::uint32_t foldersListed) {
  return kSearchProgressHead + drive + ":" + kSearchProgressMiddle + std::to_string(foldersListed) +
         kSearchProgressTail;
}

SearchStatusLine::SearchStatusLine(Controls& controls, const AnsiText& drive)
    : controls_(controls),
      drive_(drive),
      previousCaption_(controls.Caption(Control::标签4)),
      previousColor_(controls.TextColor(Control::标签4)),
      shown_(SearchProgressText(drive, 0)) {
  controls_.SetTextColor(Control::标签4, kBlack);
  controls_.SetCaption(Control::标签4, shown_);
}

bool SearchStatusLine::StillOurs() const {
  return controls_.Caption(Control::标签4) == shown_ && controls_.TextColor(Control::标签4) == kBlack;
}

void SearchStatusLine::Show(std::uint32_t foldersListed) {
  if (!StillOurs()) return;
  AnsiText text = SearchProgressText(drive_, foldersListed);
  // An unchanged count writes nothing to the control.
  if (text == shown_) return;
  shown_ = std::move(text);
  controls_.SetCaption(Control::标签4, shown_);
}

void SearchStatusLine::Restore() {
  if (!StillOurs()) return;
  controls_.SetTextColor(Control::标签4, previousColor_);
  controls_.SetCaption(Control::标签4, previousCaption_);
}

}  // namespace velmora

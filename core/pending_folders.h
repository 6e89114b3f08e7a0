#pragma once

#include <cstddef>

#include "platform/ansi_text.h"

namespace velmora {

// The folders a walk has still to list, first in first out. A whole drive
// leaves tens of thousands waiting, so they are kept as one block of bytes:
// each path followed by a zero byte (no path holds one), without a
// separate allocation per path. The block drops what has been taken once
// that is the larger part of it, so it holds little more than the paths
// still waiting.
class PendingFolders {
 public:
  // Queues the folder `name` of `parent` (ending in "\"), as its path
  // with the trailing "\", written straight into the block.
  void Push(const AnsiText& parent, const AnsiText& name) { Append(parent, name, 0, name.size()); }
  // Queues each folder of `names` (names each followed by a zero byte) of
  // `parent`, in their order.
  void PushEach(const AnsiText& parent, const AnsiText& names) {
    for (std::size_t start = 0; start < names.size();) {
      const std::size_t end = names.find('\0', start);
      Append(parent, names, start, end - start);
      start = end + 1;
    }
  }
  bool Empty() const { return next_ == bytes_.size(); }
  // Moves the oldest path into `path`; the queue must not be empty.
  void Pop(AnsiText& path) {
    const std::size_t end = bytes_.find('\0', next_);
    path.assign(bytes_, next_, end - next_);
    next_ = end + 1;
    if (next_ == bytes_.size()) {
      bytes_.clear();
      next_ = 0;
    } else if (next_ > bytes_.size() / 2) {
      bytes_.erase(0, next_);
      next_ = 0;
    }
  }
  // Bytes held now, for tests of the memory it keeps.
  std::size_t BytesHeld() const { return bytes_.size(); }

 private:
  // Appends `parent` and the `length` bytes of `names` from `start`: one
  // path with its trailing "\" and its zero.
  void Append(const AnsiText& parent, const AnsiText& names, std::size_t start, std::size_t length) {
    bytes_ += parent;
    bytes_.append(names, start, length);
    // A name never ends in a single-byte "\", so the separator is always due.
    bytes_ += "\\";
    bytes_ += '\0';
  }

  AnsiText bytes_;
  std::size_t next_ = 0;
};

}  // namespace velmora

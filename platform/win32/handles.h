#pragma once

// One small move-only owner per kind of Windows resource; the invalid value
// is part of each type, so an owner is either empty or owns something.
#include "platform/win32/windows_include.h"

namespace velmora {

template <typename Traits>
class UniqueResource {
 public:
  using Value = typename Traits::Value;

  UniqueResource() = default;
  explicit UniqueResource(Value value) : value_(value) {}
  ~UniqueResource() { reset(); }
  UniqueResource(UniqueResource&& other) noexcept : value_(other.release()) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;

  Value get() const { return value_; }
  bool valid() const { return value_ != Traits::Invalid(); }
  explicit operator bool() const { return valid(); }

  // Closes what is held and takes `value` instead.
  void reset(Value value = Traits::Invalid()) {
    if (valid()) Traits::Close(value_);
    value_ = value;
  }
  // Gives up ownership without closing.
  Value release() {
    Value value = value_;
    value_ = Traits::Invalid();
    return value;
  }
  // For functions that return the resource through an out parameter: closes
  // what is held and hands out the slot.
  Value* put() {
    reset();
    return &value_;
  }

 private:
  Value value_ = Traits::Invalid();
};

// FindFirstFileW / FindFirstFileExW.
struct FindTraits {
  using Value = HANDLE;
  static Value Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Value value) { ::FindClose(value); }
};
using UniqueFind = UniqueResource<FindTraits>;

// Handles that fail with INVALID_HANDLE_VALUE: CreateFileW's, and
// CreateToolhelp32Snapshot's too.
struct FileTraits {
  using Value = HANDLE;
  static Value Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Value value) { ::CloseHandle(value); }
};
using UniqueFile = UniqueResource<FileTraits>;

// Process, thread and other kernel handles, which fail with null.
struct KernelTraits {
  using Value = HANDLE;
  static Value Invalid() { return nullptr; }
  static void Close(Value value) { ::CloseHandle(value); }
};
using UniqueHandle = UniqueResource<KernelTraits>;

// Memory from LocalAlloc, which the security functions hand out too
// (security descriptors, ACLs).
struct LocalTraits {
  using Value = HLOCAL;
  static Value Invalid() { return nullptr; }
  static void Close(Value value) { ::LocalFree(value); }
};
using UniqueLocal = UniqueResource<LocalTraits>;

// Fonts, brushes and pens the program creates (never stock objects).
struct GdiObjectTraits {
  using Value = HGDIOBJ;
  static Value Invalid() { return nullptr; }
  static void Close(Value value) { ::DeleteObject(value); }
};
using UniqueGdiObject = UniqueResource<GdiObjectTraits>;

// The screen's device context, from GetDC(nullptr).
struct ScreenDcTraits {
  using Value = HDC;
  static Value Invalid() { return nullptr; }
  static void Close(Value value) { ::ReleaseDC(nullptr, value); }
};
using UniqueScreenDc = UniqueResource<ScreenDcTraits>;

// Both handles CreateProcessW returns.
struct ProcessHandles {
  ProcessHandles() = default;
  explicit ProcessHandles(const PROCESS_INFORMATION& info) : process(info.hProcess), thread(info.hThread) {}
  UniqueHandle process;
  UniqueHandle thread;
};

}  // namespace velmora

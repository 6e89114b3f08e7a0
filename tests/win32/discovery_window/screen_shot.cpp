/*
 * Copies a screen rectangle into a memory bitmap, reads its pixels back as 24-bit rows and writes
 * them after a BMP file header and info header. ShotsFolder holds one folder string for the whole
 * process, which callers set and read.
 */
#include "tests/win32/discovery_window/screen_shot.h"

#include <cstdint>
#include <vector>

#include "platform/win32/handles.h"

namespace velmora::window_test {

// A function-local static, so every caller reads and writes the same string.
std::wstring& ShotsFolder() {
  static std::wstring folder;
  return folder;
}

bool SaveScreenShot(const RECT& rect, const std::wstring& file) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // An empty or inverted rect returns false before any GDI object is made.
  if (width <= 0 || height <= 0) return false;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  UniqueGdiObject bitmap(CreateCompatibleBitmap(screen, width, height));
  // The bitmap has to be selected into the memory DC for BitBlt to draw into it.
  const HGDIOBJ old = SelectObject(memory, bitmap.get());
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  // The old object is put back before GetDIBits, because GetDIBits requires that the bitmap not be
  // selected into a DC.
  SelectObject(memory, old);

  // Rows bottom-up, each padded to four bytes, as a BMP file keeps them.
  const DWORD rowSize = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  // For example, width 5 gives 15 bytes per row, rounded up to 16, so a 5x2 rect needs 32 bytes.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rowSize) * static_cast<std::size_t>(height));
  BITMAPINFO info{};
  // A positive height asks for bottom-up rows, uncompressed, with no colour table at 24 bits.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const int rows = GetDIBits(memory, static_cast<HBITMAP>(bitmap.get()), 0, static_cast<UINT>(height),
                             pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  // Both DCs are released before this check, so a short copy still frees them.
  if (rows != height) return false;

  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;  // "BM"
  // The pixels follow the two headers directly.
  header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels.size());
  info.bmiHeader.biSizeImage = static_cast<DWORD>(pixels.size());
  UniqueFile out(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) return false;
  DWORD written = 0;
  // The && stops at the first failed write and returns false.
  return WriteFile(out.get(), &header, sizeof(header), &written, nullptr) &&
         WriteFile(out.get(), &info.bmiHeader, sizeof(info.bmiHeader), &written, nullptr) &&
         WriteFile(out.get(), pixels.data(), static_cast<DWORD>(pixels.size()), &written, nullptr);
}

}  // namespace velmora::window_test

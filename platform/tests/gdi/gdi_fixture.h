// A memory DC over a white 24-bit bitmap, and pixel helpers shared by the GDI tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win16.h"

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(0);
    bitmap_ = CreateBitmap(width, height, 1, 24, nullptr);
    old_ = SelectObject(dc_, bitmap_);
    Clear(RGB(255, 255, 255));
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void Clear(COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    RECT r{0, 0, static_cast<int16_t>(width_), static_cast<int16_t>(height_)};
    FillRect(dc_, &r, b);
    DeleteObject(b);
  }
  // Pixel in device coordinates regardless of the current mapping mode.
  COLORREF at(int x, int y) const {
    HDC probe = CreateCompatibleDC(0);
    SelectObject(dc_, old_);
    HGDIOBJ keep = SelectObject(probe, bitmap_);
    COLORREF c = GetPixel(probe, x, y);
    SelectObject(probe, keep);
    DeleteDC(probe);
    SelectObject(dc_, bitmap_);
    return c;
  }
  std::vector<COLORREF> pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) out.push_back(at(x, y));
    return out;
  }
  int CountNot(COLORREF c) const {
    int n = 0;
    for (COLORREF p : pixels()) n += p != c;
    return n;
  }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A scratch directory for files written by a test, removed at the end.
std::string TempDir();

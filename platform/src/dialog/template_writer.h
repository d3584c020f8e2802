// Writes RT_DIALOG templates field by field, for the dialogs the layer builds itself (message
// boxes, common dialogs).
#pragma once

#include <string>
#include <vector>

#include "win16.h"

namespace dialog {

constexpr BYTE kButtonClass = 0x80, kEditClass = 0x81, kStaticClass = 0x82, kListBoxClass = 0x83,
               kScrollBarClass = 0x84, kComboBoxClass = 0x85;

class TemplateWriter {
 public:
  // The header; the item count is kept up to date by Item. pointSize 0: no DS_SETFONT.
  TemplateWriter(DWORD style, int x, int y, int cx, int cy, const std::string& caption, int pointSize = 0,
                 const std::string& face = "") {
    dword(style | (pointSize ? DS_SETFONT : 0));
    countAt_ = bytes_.size();
    bytes_.push_back(0);
    Word(x), Word(y), Word(cx), Word(cy);
    bytes_.push_back(0);  // no menu
    bytes_.push_back(0);  // the dialog class
    str(caption);
    if (pointSize) {
      Word(pointSize);
      str(face);
    }
  }
  // Items are visible children; at most 255.
  TemplateWriter& Item(BYTE cls, const std::string& text, int id, DWORD style, int x, int y, int cx, int cy) {
    if (bytes_[countAt_] == 255) return *this;
    Word(x), Word(y), Word(cx), Word(cy), Word(id);
    dword(style | WS_CHILD | WS_VISIBLE);
    bytes_.push_back(cls);
    str(text);
    bytes_.push_back(0);
    bytes_[countAt_]++;
    return *this;
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  void Word(int v) {
    bytes_.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes_.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  }
  void dword(DWORD v) {
    Word(static_cast<int>(v & 0xFFFF));
    Word(static_cast<int>(v >> 16));
  }
  void str(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    bytes_.push_back(0);
  }
  std::vector<uint8_t> bytes_;
  size_t countAt_ = 0;
};

}  // namespace dialog

// The RT_DIALOG template of Windows 3.x, read with every length checked.
#pragma once

#include <string>
#include <vector>

#include "win16.h"

namespace dialog {

struct TemplateItem {
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  WORD id = 0;
  DWORD style = 0;
  std::string className;
  std::string text;
  WORD textOrdinal = 0;  // an icon or bitmap named by number (text empty then)
  std::vector<uint8_t> extra;
};

struct Template {
  DWORD style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::string menu;  // "#n" for an ordinal
  std::string className;
  std::string caption;
  WORD pointSize = 0;
  std::string face;
  std::vector<TemplateItem> items;
};

// false when the bytes end early or hold more than the item count says nothing about.
bool parseTemplate(const uint8_t* bytes, size_t size, Template* out);

}  // namespace dialog

// The colour and font pools shared by every sheet of the module.
#include "pools.h"

#include <cstring>
#include <vector>

#include "sheet_view.h"
#include "user.h"

namespace sheet {

namespace {

constexpr size_t kMaxColours = 8190;
// Both limits keep pool indexes within the 16-bit fields in which sheets store them.
constexpr size_t kMaxFonts = 1000;

struct ColourEntry {
  COLORREF colour;
  HBRUSH brush;
};

std::vector<ColourEntry>& colours() {
  static std::vector<ColourEntry> table;
  return table;
}

std::vector<FontEntry>& fonts() {
  static std::vector<FontEntry> table;
  return table;
}

// Character heights in pixels and their height in row units, ascending.
struct CharHeight {
  int pixels;
  double units;
};
// The ascending order matters: heightUnitsOf takes the first row that is tall enough.
constexpr CharHeight kCharHeights[] = {{11, 10.5}, {13, 12.75}, {16, 15.75}, {18, 18.75}, {24, 22.5}, {32, 28.5}};

double heightUnitsOf(const FontMetrics& metrics) {
  // The character height leaves out the internal leading, or is the ascent when there is none.
  // Height 17 with leading 3 gives 14, which falls in the 16 pixel row: 15.75 * 14 / 16 = 13.78.
  // Above 32 pixels the last row's ratio goes on.
  int ch = metrics.internalLeading != 0 ? metrics.height - metrics.internalLeading : metrics.ascent;
  for (const CharHeight& row : kCharHeights)
    if (row.pixels >= ch) return row.units * ch / row.pixels;
  return 28.5 * ch / 32;
}

}  // namespace

int COLORPOOLADD(COLORREF colour) {
  if (colour == 0xFFFFFFFF) return 0;
  auto& table = colours();
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].colour == colour) return static_cast<int>(i + 1);
  if (table.size() >= kMaxColours) return -1;
  // The pool owns this brush until releasePoolsWhenUnused deletes it, so users of colorPoolBrush
  // must not delete it.
  table.push_back({colour, CreateSolidBrush(colour)});
  return static_cast<int>(table.size());
}

bool COLORPOOLGET(int index, COLORREF* colour) {
  if (index < 1 || index > colorPoolCount()) return false;
  *colour = colours()[index - 1].colour;
  return true;
}

HBRUSH colorPoolBrush(int index) { return index < 1 || index > colorPoolCount() ? 0 : colours()[index - 1].brush; }

HBRUSH setPoolColours(HDC dc, int back, int fore) {
  // COLORPOOLGET leaves its output alone when it fails, so the system colours set here remain for
  // an index without an entry.
  COLORREF backColour = GetSysColor(COLOR_WINDOW), textColour = GetSysColor(COLOR_WINDOWTEXT);
  COLORPOOLGET(back, &backColour);
  COLORPOOLGET(fore, &textColour);
  SetTextColor(dc, textColour);
  SetBkColor(dc, backColour);
  HBRUSH brush = colorPoolBrush(back);
  return brush != 0 ? brush : PltSysColorBrush(COLOR_WINDOW);
}

int colorPoolCount() { return static_cast<int>(colours().size()); }

int FONTPOOLADD(SheetView& view, HFONT font, int owned, int* duplicate) {
  // Zeroing first gives bytes that GetObject does not write a fixed value, which the memcmp below
  // depends on.
  LOGFONT logFont{};
  GetObject(font, sizeof logFont, &logFont);
  if (duplicate != nullptr) *duplicate = 0;
  auto& table = fonts();
  for (size_t i = 0; i < table.size(); ++i) {
    if (std::memcmp(&table[i].logFont, &logFont, sizeof logFont) == 0) {
      // The same handle offered again is no duplicate. The entry found keeps its own owned flag.
      if (table[i].font != font && owned == -1 && duplicate != nullptr) *duplicate = 1;
      return static_cast<int>(i + 1);
    }
  }
  if (table.size() >= kMaxFonts) return -1;
  FontEntry entry;
  entry.logFont = logFont;
  entry.font = font;
  entry.owned = static_cast<int8_t>(owned);
  FontMetrics metrics = view.fontMetrics(font);
  entry.lineHeight = static_cast<int16_t>(metrics.height + 2);
  entry.heightUnits = heightUnitsOf(metrics);
  table.push_back(entry);
  return static_cast<int>(table.size());
}

const FontEntry* FONTPOOLGET(int index) {
  if (index < 1 || index > fontPoolCount()) return nullptr;
  // The pointer leads into the vector, so it must not be kept across a FONTPOOLADD, which may move
  // the entries.
  return &fonts()[index - 1];
}

int fontPoolCount() { return static_cast<int>(fonts().size()); }

void releasePoolsWhenUnused(int sheetCount) {
  if (sheetCount > 0) return;
  for (const FontEntry& entry : fonts())
    if (entry.owned != 0) DeleteObject(entry.font);
  fonts().clear();
  for (const ColourEntry& entry : colours())
    if (entry.brush != 0) DeleteObject(entry.brush);
  colours().clear();
}

}  // namespace sheet

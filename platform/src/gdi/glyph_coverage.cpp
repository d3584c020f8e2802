// Glyph coverage kept per scaled font. The layer's fonts render without antialiasing, so a glyph
// covers whole pixels and a run covers the union of its glyphs placed at their origins.
#include "glyph_coverage.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace gdi {
namespace {

// The pixels one glyph covers, relative to its origin; empty for a glyph without ink.
struct GlyphCells {
  IRect box;
  std::vector<uint8_t> cells;  // box.width() x box.height(), 1 = covered
};

bool borderInked(const std::vector<uint8_t>& cells, int width, int height) {
  for (int x = 0; x < width; ++x)
    if (cells[x] || cells[static_cast<size_t>(height - 1) * width + x]) return true;
  for (int y = 0; y < height; ++y)
    if (cells[static_cast<size_t>(y) * width] || cells[static_cast<size_t>(y) * width + width - 1]) return true;
  return false;
}

// Renders the glyph alone over its ink extents with a margin, widened until no ink touches the
// border, and keeps only the box of its ink.
GlyphCells renderGlyph(cairo_scaled_font_t* font, unsigned long index) {
  cairo_glyph_t glyph{index, 0, 0};
  cairo_text_extents_t ext;
  cairo_scaled_font_glyph_extents(font, &glyph, 1, &ext);
  GlyphCells out;
  std::vector<uint8_t> cells;
  IRect box;
  for (int margin = 2;; margin *= 4) {
    box = IRect{static_cast<int>(std::floor(ext.x_bearing)) - margin, static_cast<int>(std::floor(ext.y_bearing)) - margin,
                static_cast<int>(std::ceil(ext.x_bearing + ext.width)) + margin,
                static_cast<int>(std::ceil(ext.y_bearing + ext.height)) + margin};
    cells = coverage(box, [&](cairo_t* cr) {
      cairo_set_scaled_font(cr, font);
      cairo_show_glyphs(cr, &glyph, 1);
    });
    if (margin >= 128 || !borderInked(cells, box.width(), box.height())) break;
  }
  IRect ink;
  for (int y = 0; y < box.height(); ++y)
    for (int x = 0; x < box.width(); ++x)
      if (cells[static_cast<size_t>(y) * box.width() + x])
        ink = Union(ink, IRect{box.left + x, box.top + y, box.left + x + 1, box.top + y + 1});
  if (ink.Empty()) return out;
  out.box = ink;
  out.cells.resize(static_cast<size_t>(ink.width()) * ink.height());
  for (int y = 0; y < ink.height(); ++y) {
    const uint8_t* from = &cells[static_cast<size_t>(ink.top - box.top + y) * box.width() + (ink.left - box.left)];
    std::copy(from, from + ink.width(), &out.cells[static_cast<size_t>(y) * ink.width()]);
  }
  return out;
}

// The kept glyphs. Each font whose glyphs are kept holds a reference, so that no other font can take
// its address while they are kept; past a bound (glyphs, fonts or 4 MB of cells) everything is let
// go and made again as needed.
class GlyphStore {
 public:
  ~GlyphStore() { Clear(); }

  const GlyphCells& of(cairo_scaled_font_t* font, unsigned long index) {
    Key key{font, index};
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return found->second;
    GlyphCells made = renderGlyph(font, index);
    if (glyphs_.size() >= kMostGlyphs || fonts_.size() >= kMostFonts || cells_ + made.cells.size() > kMostCells) Clear();
    if (std::find(fonts_.begin(), fonts_.end(), font) == fonts_.end()) fonts_.push_back(cairo_scaled_font_reference(font));
    cells_ += made.cells.size();
    return glyphs_.emplace(key, std::move(made)).first->second;
  }

 private:
  static constexpr size_t kMostGlyphs = 8192, kMostFonts = 64, kMostCells = 4 << 20;
  struct Key {
    cairo_scaled_font_t* font;
    unsigned long index;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.font) ^ (std::hash<unsigned long>()(k.index) * 0x9E3779B97F4A7C15ull);
    }
  };

  void Clear() {
    glyphs_.clear();
    cells_ = 0;
    for (cairo_scaled_font_t* f : fonts_) cairo_scaled_font_destroy(f);
    fonts_.clear();
  }

  std::unordered_map<Key, GlyphCells, KeyHash> glyphs_;
  std::vector<cairo_scaled_font_t*> fonts_;
  size_t cells_ = 0;
};

// Marks the glyph's cells placed at the origin (x, y), clipped to the mask.
void addGlyph(Mask& mask, const GlyphCells& g, int x, int y) {
  IRect placed{g.box.left + x, g.box.top + y, g.box.right + x, g.box.bottom + y};
  IRect part = intersect(placed, mask.box);
  if (part.Empty()) return;
  const int width = part.width();
  for (int row = part.top; row < part.bottom; ++row) {
    const uint8_t* in = &g.cells[static_cast<size_t>(row - placed.top) * g.box.width() + (part.left - placed.left)];
    uint8_t* out = &mask.cells[static_cast<size_t>(row - mask.box.top) * mask.box.width() + (part.left - mask.box.left)];
    for (int i = 0; i < width; ++i) out[i] |= in[i];
  }
}

void addLine(Mask& mask, int left, int top, int width, int height) {
  IRect part = intersect(normalized(left, top, left + width, top + height), mask.box);
  for (int row = part.top; row < part.bottom; ++row) {
    uint8_t* out = &mask.cells[static_cast<size_t>(row - mask.box.top) * mask.box.width()];
    std::fill(out + (part.left - mask.box.left), out + (part.right - mask.box.left), 1);
  }
}

}  // namespace

void coverLevelRun(Mask& mask, const RealFont& rf, const std::vector<cairo_glyph_t>& glyphs, int baseline,
                   int lineLeft, int lineWidth) {
  if (mask.box.Empty()) return;
  static GlyphStore store;
  for (const cairo_glyph_t& glyph : glyphs) {
    const GlyphCells& cells = store.of(rf.scaled, glyph.index);
    if (cells.cells.empty()) continue;
    int x = static_cast<int>(glyph.x), y = static_cast<int>(glyph.y);
    addGlyph(mask, cells, x, y);
    if (rf.emboldened) addGlyph(mask, cells, x + 1, y);
  }
  if (rf.underline) addLine(mask, lineLeft, baseline + rf.underlineOffset, lineWidth, rf.lineThickness);
  if (rf.strikeOut) addLine(mask, lineLeft, baseline - rf.strikeOffset, lineWidth, rf.lineThickness);
}

}  // namespace gdi

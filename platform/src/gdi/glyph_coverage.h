// What a level text run covers, made from the coverage of each glyph: a glyph is rendered once per
// scaled font and kept, so painting text again and again renders nothing again.
#pragma once

#include "font.h"

namespace gdi {

// Marks with 1 the cells of mask (over mask.box, device units) that the run covers: the glyphs at
// their integer origins (emboldened faces twice, one pixel apart), and the underline and strike-out
// lines from lineLeft, lineWidth long. The mask's other cells are left as they are. Covers exactly
// the pixels that drawing the run with cairo's show_glyphs and filling its lines, without
// antialiasing, would cover.
void coverLevelRun(Mask& mask, const RealFont& rf, const std::vector<cairo_glyph_t>& glyphs, int baseline,
                   int lineLeft, int lineWidth);

}  // namespace gdi

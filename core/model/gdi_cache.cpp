// The font and brush cache (see gdi_cache.h).
#include "model/gdi_cache.h"

#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

// Requests look for an equal live object, then create one in a free entry, growing the block first
// when it is full. The owner of a handle passes it back for release, and the last release deletes
// the object and frees its entry. Control colouring is itself a client: it derives a solid brush
// from form data and fetches it through the same lookup. The blocks hang off the task state, and a
// bulk release empties them whatever the counts say.
constexpr WORD kCacheGrowth = 10;
constexpr size_t kEntrySize = 6;

// Byte offset of an entry behind the u16 capacity: entry 0 starts at 2, entry 1 at 8. Given a
// capacity it yields the block size, so 10 entries need 62 bytes.
size_t entryAt(WORD index) { return 2 + index * kEntrySize; }

// Asks GDI for the cached object's own description, so the block needs no copy of it. A handle GDI
// can't describe counts as different. Face names match without regard to case.
bool sameObject(HGDIOBJ cached, const void* description, WORD kind) {
  if (kind == kCacheBrush) {
    LOGBRUSH have{};
    const LOGBRUSH* want = static_cast<const LOGBRUSH*>(description);
    if (GetObject(cached, sizeof have, &have) == 0) return false;
    return have.lbStyle == want->lbStyle && have.lbColor == want->lbColor && have.lbHatch == want->lbHatch;
  }
  LOGFONT have{};
  const LOGFONT* want = static_cast<const LOGFONT*>(description);
  if (GetObject(cached, sizeof have, &have) == 0) return false;
  return have.lfHeight == want->lfHeight && have.lfWeight == want->lfWeight && have.lfItalic == want->lfItalic &&
         have.lfUnderline == want->lfUnderline && have.lfStrikeOut == want->lfStrikeOut &&
         have.lfPitchAndFamily == want->lfPitchAndFamily && lstrcmpi(have.lfFaceName, want->lfFaceName) == 0;
}

// Entry 0's object with one more reference, or 0.
HGDIOBJ fallback(uint8_t* p) {
  if (plt::getU16(p, entryAt(0) + 4) == 0) return 0;
  plt::putU32(p, entryAt(0), plt::getU32(p, entryAt(0)) + 1);
  return plt::getU16(p, entryAt(0) + 4);
}

}  // namespace

HGDIOBJ GETCACHEDGDIOBJECT(const void* description, WORD kind) {
  if (description == nullptr || kind > kCacheBrush) return 0;
  // A reference, so that the handles assigned below after allocation and growth land in the task
  // state.
  HGLOBAL& block = plt::task().gdiCache[kind];
  if (block == 0) {
    block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, entryAt(kCacheGrowth));
    if (block == 0) return 0;
    if (platform::LockedBlock<> p(block); p) plt::putU16(p.get(), 0, kCacheGrowth);
  }
  // Fonts are asked for in twips and made in screen pixels.
  LOGFONT font{};
  // The conversion comes before the search because cached fonts describe themselves in pixels. At
  // 96 dpi a height of 240 twips becomes 240 * 96 / 1440 = 16, and a negative height keeps its
  // sign.
  if (kind == kCacheFont) {
    font = *static_cast<const LOGFONT*>(description);
    HDC screen = GetDC(0);
    font.lfHeight = static_cast<int16_t>(MulDiv(font.lfHeight, GetDeviceCaps(screen, LOGPIXELSY), 1440));
    ReleaseDC(0, screen);
    font.lfWidth = 0;
    description = &font;
  }
  WORD capacity, free;
  {
    platform::LockedBlock<> p(block);
    if (!p) return 0;
    capacity = plt::getU16(p.get(), 0);
    for (WORD i = 0; i < capacity; ++i) {
      HGDIOBJ cached = plt::getU16(p.get(), entryAt(i) + 4);
      if (cached != 0 && sameObject(cached, description, kind)) {
        plt::putU32(p.get(), entryAt(i), plt::getU32(p.get(), entryAt(i)) + 1);
        return cached;
      }
    }
    // The value capacity means that no free entry was found; the loop stops at the first entry
    // whose count is 0.
    free = capacity;
    for (WORD i = 0; i < capacity && free == capacity; ++i) {
      if (plt::getU32(p.get(), entryAt(i)) == 0) free = i;
    }
  }
  bool grow = free == capacity;
  if (grow) {
    HGLOBAL grown = GlobalReAlloc(block, entryAt(capacity + kCacheGrowth), GMEM_MOVEABLE | GMEM_ZEROINIT);
    // A failed reallocation leaves the old block valid, so entry 0 can still be served from it.
    if (grown == 0) {
      platform::LockedBlock<> p(block);
      return p ? fallback(p.get()) : 0;
    }
    block = grown;
  }
  platform::LockedBlock<> p(block);
  if (!p) return 0;
  // The capacity is raised once the larger block is locked. The new entries are zero-filled and so
  // already read as free; the first of them has the old capacity as its index.
  if (grow) plt::putU16(p.get(), 0, capacity + kCacheGrowth);
  HGDIOBJ made = kind == kCacheFont ? CreateFontIndirect(&font)
                                    : CreateBrushIndirect(static_cast<const LOGBRUSH*>(description));
  if (made == 0) return fallback(p.get());
  plt::putU32(p.get(), entryAt(free), 1);
  plt::putU16(p.get(), entryAt(free) + 4, made);
  return made;
}

WORD RELEASECACHEDGDIOBJECT(HGDIOBJ object, WORD kind) {
  // A zero handle is refused because free entries hold 0 and would match it in the search.
  if (kind > kCacheBrush || object == 0) return 0;
  HGLOBAL block = plt::task().gdiCache[kind];
  platform::LockedBlock<> p(block);
  if (!p) return 0;
  WORD capacity = plt::getU16(p.get(), 0);
  for (WORD i = 0; i < capacity; ++i) {
    if (plt::getU16(p.get(), entryAt(i) + 4) != object) continue;
    DWORD count = plt::getU32(p.get(), entryAt(i));
    if (count > 0) --count;
    plt::putU32(p.get(), entryAt(i), count);
    // Clearing the handle along with the count keeps later searches from returning a deleted
    // object.
    if (count == 0) {
      DeleteObject(object);
      plt::putU16(p.get(), entryAt(i) + 4, 0);
    }
    return 1;
  }
  return 0;
}

HBRUSH FORMCTLCOLOR(HWND control, HDC dc, WORD controlType) {
  HGLOBAL record = plt::formOfWindow(GetParent(control));
  int index = OBJECTINDEXFROMID(record, GetWindowWord(control, GWW_ID));
  if (index < 0) return 0;
  COLORREF background;
  {
    plt::FormView form(record);
    plt::ObjectSlot object = form.object(index);
    HGLOBAL props = object.props();
    {
      platform::LockedBlock<const uint8_t> p(props);
      if (!p || GlobalSize(props) < plt::style::kSize) return 0;
      SetBkMode(dc, controlType == CTLCOLOR_EDIT ? OPAQUE : plt::getI16(p.get(), plt::style::kBackMode));
      COLORREF text = plt::getU32(p.get(), plt::style::kTextColor);
      SetTextColor(dc, text == plt::kSystemColor ? GetSysColor(COLOR_WINDOWTEXT) : text);
      background = plt::getU32(p.get(), plt::style::kFillColor);
    }
    // The list of a simple or drop-down combo box shows on the form's background.
    if (object.kind() == plt::kKindComboBox && controlType == CTLCOLOR_LISTBOX &&
        (GetWindowLong(control, GWL_STYLE) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST) {
      background = form.u32(plt::header::kBackColor);
    }
  }
  // Resolved after the combo box case, since both the object's fill colour and the form's
  // background may hold the system colour marker.
  if (background == plt::kSystemColor) background = GetSysColor(COLOR_WINDOW);
  SetBkColor(dc, GetNearestColor(dc, background));
  LOGBRUSH brush{BS_SOLID, background, 0};
  return static_cast<HBRUSH>(GETCACHEDGDIOBJECT(&brush, kCacheBrush));
}

namespace plt {
// Outstanding references don't delay deletion, so handles obtained earlier are invalid afterwards.
// Zeroing the block handle lets the next request start a new cache.
void releaseGdiCaches() {
  for (HGLOBAL& block : task().gdiCache) {
    if (block == 0) continue;
    if (platform::LockedBlock<> p(block); p) {
      WORD capacity = getU16(p.get(), 0);
      for (WORD i = 0; i < capacity; ++i) {
        if (getU16(p.get(), entryAt(i) + 4) != 0) DeleteObject(getU16(p.get(), entryAt(i) + 4));
      }
    }
    GlobalFree(block);
    block = 0;
  }
}
}  // namespace plt

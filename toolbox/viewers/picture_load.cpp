// Loading the picture viewer's pictures: the kind by flags or extension, files, resources of type
// "VIEWPICT", bitmap and icon handles, the fitted copy, frames and their picture list, releasing.
#include <algorithm>
#include <cstring>
#include <string>

#include "gdi.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "pictures/dib.h"
#include "user.h"
#include "viewers/picture_viewer_internal.h"

namespace pltdll::viewpict {

namespace {

// Fills picture entries from files, resources or handles and releases what they own. loadPicture
// settles the kind, hands the work to the loader for it and, for the first picture, sets the
// display size in the viewer's record. addFrame builds a frame list whose frames refer by index to
// a list of pictures, so frames with the same name share one. Ownership depends on the entry's
// flags, and freeAll follows them when it deletes handles.
constexpr SHORT kLoaded = 0, kNothing = 1;
constexpr size_t kMostName = 100;

// The kind bit of a picture: from the flags, else from a ".bmp", ".pcx" or ".gif" among the
// name's last four characters; 0 for none.
LONG kindOf(LONG flags, const char* name) {
  // Flags win over the name, and a bitmap flag over an icon flag.
  if (flags & (kViewPictBmp | kViewPictIcon)) return flags & kViewPictBmp ? kViewPictBmp : kViewPictIcon;
  if (flags & (kViewPictPcx | kViewPictGif)) return flags & kViewPictPcx ? kViewPictPcx : kViewPictGif;
  // A handle without a bitmap or icon flag has no name to judge by.
  if (flags & kViewPictHandle || name == nullptr) return 0;
  size_t length = strlen(name);
  // The dot must stand exactly fourth from the end, so "a.gif" passes and "a.jpeg" does not.
  if (length < 4 || name[length - 4] != '.') return 0;
  const char* extension = name + length - 3;
  if (lstrcmpi(extension, "bmp") == 0) return kViewPictBmp;
  if (lstrcmpi(extension, "pcx") == 0) return kViewPictPcx;
  if (lstrcmpi(extension, "gif") == 0) return kViewPictGif;
  return 0;
}

void infoFromBitmap(HBITMAP bitmap, BITMAPINFOHEADER& h) {
  BITMAP bm{};
  GetObject(bitmap, sizeof bm, &bm);
  // Colour depth may be spread over planes: four planes of one bit make 4 bits and 16 colours.
  WORD bits = WORD(bm.bmPlanes * bm.bmBitsPixel);
  // The colour count is left at 0 for 32 bits, where the shift would overflow.
  h = BITMAPINFOHEADER{40, bm.bmWidth, bm.bmHeight, 1, bits, BI_RGB,
                       DWORD(pltdll::dibRowBytes(bm.bmWidth, bits) * DWORD(std::max<int>(bm.bmHeight, 0))), 0, 0,
                       bits < 32 ? DWORD(1) << bits : 0, 0};
}

SHORT loadBmp(PictureEntry& entry, const char* name, const BYTE* memory, DWORD size) {
  HGLOBAL dib = DIBREADBMP(memory != nullptr ? nullptr : name, memory, size);
  if (dib == 0) return kNothing;
  // The palette comes first because the bitmap is made with it; the entry keeps both, while the
  // DIB is freed below.
  entry.palette = DIBCREATEPALETTE(dib);
  entry.bitmap = DIBTOBITMAP(dib, entry.palette, TRUE);
  SHORT result = entry.bitmap != 0 ? kLoaded : kNothing;
  if (entry.bitmap != 0) DIBGETINFO(dib, &entry.header);
  GlobalFree(dib);
  return result;
}

// An icon drawn on a bitmap of the system icon size filled with the parent's background colour.
SHORT loadIcon(HWND hwnd, PictureEntry& entry, HDC dc, HICON icon) {
  int w = GetSystemMetrics(SM_CXICON), h = GetSystemMetrics(SM_CYICON);
  HWND parent = GetParent(hwnd);
  // The parent sets its background colour in this device context, from which it is read next.
  if (parent != 0) SendMessage(parent, WM_CTLCOLOR, WPARAM(dc), MAKELONG(hwnd, 106));
  COLORREF background = GetBkColor(dc);
  // Made from the window's context, since a new memory context would give a monochrome bitmap.
  entry.bitmap = CreateCompatibleBitmap(dc, w, h);
  if (entry.bitmap == 0) return kNothing;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, entry.bitmap);
  RECT all = {0, 0, int16_t(w), int16_t(h)};
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(memory, &all, brush);
  DeleteObject(brush);
  DrawIcon(memory, 0, 0, icon);
  // The bitmap must be out of the context before that is deleted, as the entry goes on using it.
  SelectObject(memory, old);
  DeleteDC(memory);
  infoFromBitmap(entry.bitmap, entry.header);
  return kLoaded;
}

}  // namespace

SHORT loadPicture(HWND hwnd, ViewPictRecord& r, PictureEntry& entry, LPARAM nameOrHandle, bool first) {
  LONG flags = entry.flags;
  bool handle = (flags & kViewPictHandle) != 0;
  const char* name = handle ? nullptr : reinterpret_cast<const char*>(nameOrHandle);
  if (!handle && (name == nullptr || *name == '\0')) return kNothing;
  LONG kind = kindOf(flags, name);
  // Handles are accepted for bitmaps and icons alone.
  if (kind == 0 || (handle && kind != kViewPictBmp && kind != kViewPictIcon)) return kNothing;
  if (!handle && kind == kViewPictIcon) return kNothing;  // icons come only as handles
  // From here on there is no early return, so cursor, device context and resource are given back
  // at the end.
  HCURSOR oldCursor = SetCursor(LoadCursor(0, IDC_WAIT));
  HDC dc = GetDC(hwnd);
  const BYTE* memory = nullptr;
  DWORD size = 0;
  HGLOBAL resource = 0;
  platform::LockedBlock<const BYTE> resourceLock;
  SHORT result = kNothing;
  bool ready = true;
  if (flags & kViewPictResource) {
    HINSTANCE instance = HINSTANCE(GetWindowWord(hwnd, GWW_HINSTANCE));
    HRSRC info = FindResource(instance, name, "VIEWPICT");
    resource = info != 0 ? LoadResource(instance, info) : 0;
    size = info != 0 ? SizeofResource(instance, info) : 0;
    // The lock lives outside this block because the loaders below read from the memory.
    resourceLock = platform::LockedBlock<const BYTE>(resource);
    memory = resourceLock.get();
    ready = memory != nullptr;
  }
  if (ready) {
    if (kind == kViewPictBmp && handle) {
      // The caller's bitmap is used directly, without a copy, and releaseEntry does not delete it.
      entry.bitmap = HBITMAP(WORD(nameOrHandle));
      infoFromBitmap(entry.bitmap, entry.header);
      result = kLoaded;
    } else if (kind == kViewPictBmp) {
      result = loadBmp(entry, name, memory, size);
    } else if (kind == kViewPictPcx) {
      result = PCXLOAD(hwnd, &entry, memory != nullptr ? nullptr : name, memory, size);
    } else if (kind == kViewPictGif) {
      result = GIFLOAD(hwnd, &entry, memory != nullptr ? nullptr : name, memory, size);
    } else {
      result = loadIcon(hwnd, entry, dc, HICON(WORD(nameOrHandle)));
    }
  }
  if (resource != 0) {
    resourceLock.unlock();
    FreeResource(resource);
  }
  if (result == kLoaded && first) {
    // The fitted copy is made when the picture is first painted.
    if (r.style & kViewPictFit) {
      fitDisplay(r, entry);
    } else {
      r.displayWidth = WORD(entry.header.biWidth);
      // A negative height marks a top-down bitmap, so its absolute value is taken.
      r.displayHeight = WORD(std::abs(entry.header.biHeight));
    }
  }
  SetCursor(oldCursor);
  ReleaseDC(hwnd, dc);
  return result;
}

void fitDisplay(ViewPictRecord& r, const PictureEntry& entry) {
  LONG pw = entry.header.biWidth, ph = std::abs(entry.header.biHeight);
  int width = r.clientWidth, height = r.clientHeight;
  // Keeping the shape, a 400 by 300 picture in a 200 by 100 client area would be 150 high at full
  // width, so the height becomes 100 and the width 133. Without that style the client area is
  // filled.
  if ((r.style & kViewPictKeepShape) && pw > 0 && ph > 0) {
    int h = int((long long)r.clientWidth * ph / pw);
    if (h > r.clientHeight) {
      width = int((long long)r.clientHeight * pw / ph);
      height = r.clientHeight;
    } else {
      height = h;
    }
  }
  r.displayWidth = WORD(width);
  r.displayHeight = WORD(height);
}

SHORT fitPicture(HWND hwnd, ViewPictRecord& r, PictureEntry& entry) {
  // The old copy goes first, so a failure below leaves none rather than one of the wrong size.
  if (entry.fitted != 0) DeleteObject(entry.fitted);
  entry.fitted = 0;
  entry.fittedWidth = entry.fittedHeight = 0;
  LONG pw = entry.header.biWidth, ph = std::abs(entry.header.biHeight);
  if (pw <= 0 || ph <= 0 || entry.bitmap == 0) return 0;
  fitDisplay(r, entry);
  if (r.displayWidth == 0 || r.displayHeight == 0) return 0;
  BITMAPINFOHEADER h = entry.header;
  h.biWidth = r.displayWidth;
  h.biHeight = r.displayHeight;
  h.biSizeImage = 0;
  HDC dc = GetDC(hwnd);
  // With flag 0 the bitmap is created without pixels being written into it.
  entry.fitted = CreateDIBitmap(dc, &h, 0, nullptr, nullptr, DIB_RGB_COLORS);
  ReleaseDC(hwnd, dc);
  return entry.fitted != 0;
}

namespace {

void releaseEntry(PictureEntry& e) {
  if (e.palette != 0 && !e.paletteGiven) DeleteObject(e.palette);
  // An icon entry has the handle flag too, but its bitmap was made by loadIcon and must be deleted
  // here.
  bool handedIn = (e.flags & kViewPictHandle) && !(e.flags & kViewPictIcon);
  if (e.bitmap != 0 && !handedIn) DeleteObject(e.bitmap);
  if (e.fitted != 0) DeleteObject(e.fitted);
  // Resetting the entry keeps a second release from deleting the handles again.
  e = PictureEntry{};
}

}  // namespace

void freeAll(ViewPictRecord& r) {
  if (r.pictures != 0) {
    platform::LockedBlock<PictureEntry> list(r.pictures);
    for (WORD i = 0; list && i < r.pictureCount; ++i) releaseEntry(list[i]);
    // The block must be unlocked before it is freed.
    list.unlock();
    GlobalFree(r.pictures);
  }
  if (r.frames != 0) GlobalFree(r.frames);
  r.pictures = r.frames = 0;
  r.pictureCount = r.frameCount = r.currentFrame = 0;
  releaseEntry(r.single);
}

SHORT addFrame(HWND hwnd, ViewPictRecord& r, const FrameDef& frame) {
  if (frame.name == nullptr || strlen(frame.name) > kMostName) return 0;  // a name that the entry cannot hold
  DWORD frameBytes = DWORD(r.frameCount + 1) * sizeof(FrameEntry);
  HGLOBAL frames = r.frames == 0 ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, frameBytes)
                                 : GlobalReAlloc(r.frames, frameBytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
  // A failed reallocation leaves the old block valid, and r.frames still refers to it.
  if (frames == 0) return 0;
  r.frames = frames;
  WORD picture = r.pictureCount;
  {
    // The lock ends with this block, so that the list can be moved when it grows below.
    platform::LockedBlock<PictureEntry> list(r.pictures);
    for (WORD i = 0; list && i < r.pictureCount; ++i)
      if (lstrcmpi(list[i].name, frame.name) == 0) {
        picture = i;
        break;
      }
  }
  if (picture == r.pictureCount) {
    DWORD pictureBytes = DWORD(r.pictureCount + 1) * sizeof(PictureEntry);
    HGLOBAL pictures = r.pictures == 0 ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, pictureBytes)
                                       : GlobalReAlloc(r.pictures, pictureBytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (pictures == 0) return 0;
    r.pictures = pictures;
    PictureEntry entry{};
    memcpy(entry.name, frame.name, strlen(frame.name) + 1);
    entry.flags = frame.flags;
    loadPicture(hwnd, r, entry, reinterpret_cast<LPARAM>(entry.name), r.pictureCount == 0);  // a failure still adds the frame
    platform::LockedBlock<PictureEntry> list(r.pictures);
    // The entry is copied into the list, which then owns its handles.
    if (list) list[r.pictureCount] = entry;
    ++r.pictureCount;
  }
  platform::LockedBlock<FrameEntry> list(r.frames);
  if (!list) return 0;
  list[r.frameCount] = FrameEntry{WORD((frame.flags & kViewPictShowOnce) != 0), 0, picture, frame.delay};
  // Counted last, so after an earlier failure the next call fills the same place.
  ++r.frameCount;
  return 1;
}

}  // namespace pltdll::viewpict

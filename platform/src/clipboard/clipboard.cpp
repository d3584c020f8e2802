// The clipboard of the process: formats in the order they were set, delayed rendering, and the
// freeing rules of Windows for each kind of handle.
#include <algorithm>
#include <vector>

#include "kernel/locked_block.h"
#include "win16.h"

namespace {

// Keeps the clipboard as one ordered list of format and handle pairs, shared by the calls below
// through clipboardState(). A caller opens it, empties it, which makes the opening window the
// owner, and sets data; a null handle is a promise that GetClipboardData redeems by sending
// WM_RENDERFORMAT to the owner. Handles held in the list are released through freeData when they
// are replaced or the list is emptied.
struct Entry {
  UINT format = 0;
  HANDLE data = 0;  // 0: promised, rendered on demand
};

struct Clipboard {
  bool open = false;
  HWND opener = 0;
  HWND owner = 0;
  int rendering = 0;  // inside WM_RENDERFORMAT: SetClipboardData is allowed
  std::vector<Entry> entries;
};

Clipboard& clipboardState() {
  static Clipboard c;
  return c;
}

void freeData(UINT format, HANDLE data) {
  if (!data) return;
  switch (format) {
    case CF_BITMAP: case CF_DSPBITMAP: case CF_PALETTE:
      DeleteObject(data);
      return;
    case CF_METAFILEPICT: case CF_DSPMETAFILEPICT: {
      // A block too short for a METAFILEPICT holds no metafile to delete.
      HMETAFILE mf = 0;
      // The lock ends with this block, before GlobalFree, and the metafile handle is copied out
      // first because it lives inside the memory being freed.
      if (GlobalSize(data) >= sizeof(METAFILEPICT)) {
        platform::LockedBlock<const METAFILEPICT> mfp(data);
        if (mfp) mf = mfp->hMF;
      }
      if (mf) DeleteMetaFile(mf);
      GlobalFree(data);
      return;
    }
    default:
      // Formats from CF_PRIVATEFIRST to CF_PRIVATELAST fall through both tests and are left alone:
      // their data stays the owner's to free, which it can do on WM_DESTROYCLIPBOARD.
      if (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST) DeleteObject(data);
      else if (format < CF_PRIVATEFIRST || format > CF_PRIVATELAST) GlobalFree(data);
      return;
  }
}

std::vector<Entry>::iterator Find(UINT format) {
  return std::find_if(clipboardState().entries.begin(), clipboardState().entries.end(), [&](const Entry& e) { return e.format == format; });
}

}  // namespace

PLT_API BOOL OpenClipboard(HWND hwnd) {
  Clipboard& c = clipboardState();
  if (c.open) return FALSE;
  c.open = true;
  c.opener = hwnd;
  return TRUE;
}

PLT_API BOOL CloseClipboard() {
  Clipboard& c = clipboardState();
  if (!c.open) return FALSE;
  c.open = false;
  c.opener = 0;
  return TRUE;
}

PLT_API BOOL EmptyClipboard() {
  Clipboard& c = clipboardState();
  if (!c.open) return FALSE;
  // Sent while the entries are still in place and before the owner changes, so the old owner can
  // still look up what it put there.
  if (c.owner && IsWindow(c.owner)) SendMessage(c.owner, WM_DESTROYCLIPBOARD, 0, 0);
  std::vector<Entry> old;
  old.swap(c.entries);
  for (const Entry& e : old) freeData(e.format, e.data);
  c.owner = c.opener;
  return TRUE;
}

PLT_API HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& c = clipboardState();
  if (!format || (!c.open && !c.rendering)) return 0;
  auto it = Find(format);
  if (it != c.entries.end()) {
    // Setting the same handle again must not free it. A replaced format keeps its place in the
    // enumeration order.
    if (it->data != data) freeData(format, it->data);
    it->data = data;
  } else {
    c.entries.push_back({format, data});
  }
  return data;
}

PLT_API HANDLE GetClipboardData(UINT format) {
  Clipboard& c = clipboardState();
  if (!c.open) return 0;
  auto it = Find(format);
  if (it == c.entries.end()) return 0;
  if (!it->data && c.owner && IsWindow(c.owner)) {
    c.rendering++;
    SendMessage(c.owner, WM_RENDERFORMAT, format, 0);
    c.rendering--;
    // The owner's handler may have added or replaced entries through SetClipboardData, which can
    // move the vector's storage, so the old iterator can't be used.
    it = Find(format);
    if (it == c.entries.end()) return 0;
  }
  return it->data;
}

PLT_API BOOL IsClipboardFormatAvailable(UINT format) { return Find(format) != clipboardState().entries.end(); }

PLT_API UINT EnumClipboardFormats(UINT format) {
  const std::vector<Entry>& e = clipboardState().entries;
  // Zero starts the walk and zero ends it: with formats 1 and 8 set, 0 gives 1, 1 gives 8 and 8
  // gives 0.
  if (format == 0) return e.empty() ? 0 : e.front().format;
  auto it = Find(format);
  if (it == clipboardState().entries.end() || ++it == clipboardState().entries.end()) return 0;
  return it->format;
}

PLT_API int CountClipboardFormats() { return static_cast<int>(clipboardState().entries.size()); }

PLT_API UINT RegisterClipboardFormat(LPCSTR name) {
  if (!name || !*name) return 0;
  return GlobalAddAtom(name);
}

PLT_API int GetClipboardFormatName(UINT format, LPSTR buffer, int size) {
  // Registered formats are global string atoms, which start at 0xC000; lower numbers have no name
  // to look up.
  if (format < 0xC000 || !buffer || size <= 0) return 0;
  return static_cast<int>(GlobalGetAtomName(static_cast<ATOM>(format), buffer, size));
}

PLT_API HWND GetClipboardOwner() { return clipboardState().owner; }
PLT_API HWND GetOpenClipboardWindow() { return clipboardState().open ? clipboardState().opener : 0; }

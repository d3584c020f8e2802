// The custom control interface: the records that a control library and its host (the core library,
// a designer) hand each other in shareable global blocks, and the operations that fill them.
//
// Every record is a byte layout, written and read field by field (little-endian). The layouts are
// those of the 16-bit system, except that a procedure field holds a host pointer (8 bytes here)
// instead of a 32-bit far pointer: these blocks only pass between modules in memory, never into a
// file. The offsets below are the ones both sides use.
#pragma once

#include <cstdint>
#include <cstring>

#include "kernel/locked_block.h"
#include "kernel/memory.h"
#include "wintypes.h"

namespace ctl {

// Host callbacks handed to a Style operation.
// StrToId: low word non-zero when the text names a valid id, high word the id.
typedef DWORD (*STRTOIDPROC)(LPCSTR text);
// IdToStr: writes the id as text into the buffer; answers the text length.
typedef WORD (*IDTOSTRPROC)(WORD id, LPSTR buffer, WORD size);

// Per-class operations listed by ListClasses.
typedef HGLOBAL (*CTLINFOPROC)();
typedef SHORT (*CTLSTYLEPROC)(HWND parent, HGLOBAL style, STRTOIDPROC strToId, IDTOSTRPROC idToStr);
typedef WORD (*CTLFLAGSPROC)(DWORD style, LPSTR buffer, WORD size);
// ListClasses: the four arguments (host class, host version, two procedures) are not used.
typedef HGLOBAL (*LISTCLASSESPROC)(LPCSTR hostClass, WORD hostVersion, FARPROC, FARPROC);

constexpr int kProcSize = static_cast<int>(sizeof(void*));
constexpr int kClassNameSize = 20;
constexpr int kTitleSize = 94;
constexpr int kDescriptionSize = 22;

// CtlClassList: count, then one CtlClassEntry per class.
constexpr int kClassListCount = 0;
constexpr int kClassListEntries = 2;
// CtlClassEntry: Info, Style and Flags procedures, then the window class name.
constexpr int kEntryInfo = 0;
constexpr int kEntryStyle = kProcSize;
constexpr int kEntryFlags = 2 * kProcSize;
constexpr int kEntryClassName = 3 * kProcSize;
constexpr int kClassEntrySize = kEntryClassName + kClassNameSize;
constexpr int classListSize(int classes) { return kClassListEntries + classes * kClassEntrySize; }

// CtlInfo (560 bytes).
constexpr int kInfoSize = 560;
constexpr int kInfoVersion = 0;
constexpr int kInfoTypeCount = 2;
constexpr int kInfoClassName = 4;
constexpr int kInfoTitle = 24;
constexpr int kInfoTypes = 128;
constexpr int kMaxTypes = 12;
// CtlType (36 bytes), at kInfoTypes + n * kTypeSize.
constexpr int kTypeSize = 36;
constexpr int kTypeNumber = 0;
constexpr int kTypeWidth = 2;
constexpr int kTypeHeight = 4;
constexpr int kTypeStyle = 6;
constexpr int kTypeDescription = 10;
constexpr int kTypeBitmap = 32;
constexpr int kTypeCursor = 34;

// CtlStyle (384 bytes).
constexpr int kStyleSize = 384;
constexpr int kStyleX = 0;
constexpr int kStyleY = 2;
constexpr int kStyleCx = 4;
constexpr int kStyleCy = 6;
constexpr int kStyleId = 8;
constexpr int kStyleStyle = 10;
constexpr int kStyleClassName = 14;
constexpr int kStyleTitle = 34;
constexpr int kStyleDataSize = 128;
constexpr int kStyleData = 129;

// Export ordinals. ELF has none, so a library that a host reaches by ordinal exports an ordinal
// table PLTORDINALS (kernel/module.h) and GetProcAddress(module, MAKEINTRESOURCE(n)) answers the
// procedure listed there. A class-list library lists 1 WEP, 2 LISTCLASSES and 3 its dialog class
// procedure; a host that finds no "ListClasses" takes ordinal 2 as the single class's Info and
// ordinal 3 as its Style.
constexpr WORD kOrdinalWep = 1;
constexpr WORD kOrdinalInfo = 2;
constexpr WORD kOrdinalStyle = 3;

// StyleParamBlock: the host's CtlStyle handle, its StrToId and IdToStr procedures.
constexpr int kParamStyle = 0;
constexpr int kParamStrToId = 2;
constexpr int kParamIdToStr = 2 + kProcSize;
constexpr int kParamSize = 2 + 2 * kProcSize;

// Field access on a locked block.
inline WORD getWord(const BYTE* p, int offset) {
  return static_cast<WORD>(p[offset] | (p[offset + 1] << 8));
}
inline void putWord(BYTE* p, int offset, WORD value) {
  p[offset] = static_cast<BYTE>(value & 0xFF);
  p[offset + 1] = static_cast<BYTE>(value >> 8);
}
inline DWORD getDword(const BYTE* p, int offset) {
  return static_cast<DWORD>(getWord(p, offset)) | (static_cast<DWORD>(getWord(p, offset + 2)) << 16);
}
inline void putDword(BYTE* p, int offset, DWORD value) {
  putWord(p, offset, static_cast<WORD>(value & 0xFFFF));
  putWord(p, offset + 2, static_cast<WORD>(value >> 16));
}
// Procedures are stored as the bytes of a host pointer.
template <typename Proc>
inline Proc getProc(const BYTE* p, int offset) {
  Proc proc = nullptr;
  std::memcpy(&proc, p + offset, sizeof proc);
  return proc;
}
template <typename Proc>
inline void putProc(BYTE* p, int offset, Proc proc) {
  std::memcpy(p + offset, &proc, sizeof proc);
}
// A zero-terminated text in a fixed field of `size` bytes, cut to fit.
inline void putText(BYTE* p, int offset, int size, const char* text) {
  size_t length = text != nullptr ? std::strlen(text) : 0;
  if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
  std::memset(p + offset, 0, static_cast<size_t>(size));
  if (length != 0) std::memcpy(p + offset, text, length);
}

// A style dialog's parameter block and the host's style record it names, both locked while in
// use (valid() is false when either cannot be locked).
class LockedStyle {
 public:
  explicit LockedStyle(HGLOBAL block)
      : params_(block), style_(params_ ? HGLOBAL(ctl::getWord(params_.get(), ctl::kParamStyle)) : HGLOBAL(0)) {}
  bool valid() const { return bool(style_); }
  BYTE* paramBytes() const { return params_.get(); }
  BYTE* styleBytes() const { return style_.get(); }

 private:
  platform::LockedBlock<BYTE> params_;
  platform::LockedBlock<BYTE> style_;
};

}  // namespace ctl

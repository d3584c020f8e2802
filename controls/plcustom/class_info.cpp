// The Info and Style operations of every class: the class information blocks from one table, and
// the modal style dialog run on a parameter block.
#include "plcustom_internal.h"

namespace {

// One control type of a class. A resource of 0 (and no name) is none.
struct TypeInfo {
  // Name of the type as the host gets it, cut to kDescriptionSize by putText.
  const char* description;
  WORD width;
  WORD height;
  DWORD style;
  // Resource number of the type's bitmap, used only when bitmapName is null. With both unset
  // buildInfo loads nothing and leaves the word as allocated.
  WORD bitmap;
  WORD cursor;
  const char* bitmapName;
  const char* cursorName;
};

// Source data for one information block. buildInfo copies it field by field at the ctl offsets, so
// the layout of this struct is free to change while those offsets are not.
struct ClassInfo {
  const char* className;
  WORD version;
  const char* title;
  bool sizeMarked;  // bit 15 set on the default width and height
  // Number of entries of types in use. It must match the initialiser and cannot pass 5, the size
  // of the array; entries beyond it are never read.
  int typeCount;
  TypeInfo types[5];
};

constexpr WORD kVersion = 256;
constexpr WORD kPaletteVersion = 194;
// Shares the word with the size itself, so a marked width or height has to stay below 0x8000.
constexpr WORD kSizeMark = 0x8000;

// The top digit 5 in the styles is WS_CHILD with WS_VISIBLE (0x40000000 + 0x10000000); the low
// digits are the button type, 3 being the automatic check box that check_buttons.cpp toggles by
// itself.
const ClassInfo kCheckBox = {"PltCheckBox", kVersion, "Plt Check", true, 2,
                             {{"Plt Auto Check Box", 100, 20, 0x50000003, 0, 0, nullptr, nullptr},
                              {"Plt Check Box", 100, 20, 0x50000002, 500, 600, nullptr, nullptr}}};
// Type 9 is the automatic radio, which unchecks the others of its group; type 4 leaves that to the
// parent.
const ClassInfo kRadio = {"PltRadio", kVersion, "Plt Radio", true, 2,
                          {{"Plt Auto Radio", 100, 20, 0x50000009, 0, 0, nullptr, nullptr},
                           {"Plt Radio", 100, 20, 0x50000004, 501, 601, nullptr, nullptr}}};
// The two types differ in bit 0x8 of the style and have width and height exchanged.
const ClassInfo kMeter = {"PltMeter", kVersion, "Plt Meter", true, 2,
                          {{"Plt Horizontal Meter", 120, 30, 0x00000002, 0, 0, nullptr, nullptr},
                           {"Plt Vertical Meter", 30, 120, 0x0000000A, 507, 0, nullptr, nullptr}}};
const ClassInfo kSpin = {"PltSpin", kVersion, "Plt Spin", true, 2,
                         {{"Plt Horizontal Spin", 22, 11, 0x00000001, 0, 0, nullptr, nullptr},
                          {"Plt Vertical Spin", 11, 22, 0x00000000, 508, 0, nullptr, nullptr}}};
const ClassInfo kColor = {"PltColor", kPaletteVersion, "Color Palette", false, 1,
                          {{"PltColor", 30, 20, 0x50000000, 514, 0, nullptr, nullptr}}};
// 0x44B00001 is WS_CHILD, WS_CLIPSIBLINGS, WS_BORDER, WS_VSCROLL and WS_HSCROLL plus the class's
// own bit 0x1. Bitmap and cursor are found by name, so their numbers stay 0.
const ClassInfo kTree = {"PltTree", kVersion, "", false, 1,
                         {{"PltTree", 40, 12, 0x44B00001, 0, 0, "DEF_TREE_BITMAP", "DEF_TREE_CURSOR"}}};
// As for the tree but without the two scroll bar bits, which makes 0x44800001.
const ClassInfo kList = {"PltList", kVersion, "", false, 1,
                         {{"PltList", 40, 12, 0x44800001, 0, 0, "DEF_LIST_BITMAP", "DEF_LIST_CURSOR"}}};
// Fills all five entries; a further type needs a larger array in ClassInfo.
const ClassInfo kStatic = {"PltStatic", kVersion, "Plt Static", true, 5,
                           {{"Lowered Frame", 100, 20, 0x00000220, 511, 604, nullptr, nullptr},
                            {"Flat", 100, 20, 0x00000000, 0, 0, nullptr, nullptr},
                            {"Raised Frame", 100, 20, 0x00000410, 0, 0, nullptr, nullptr},
                            {"Static Icon", 32, 32, 0x00000003, 505, 0, nullptr, nullptr},
                            {"Static Bitmap", 50, 50, 0x0000000D, 506, 606, nullptr, nullptr}}};
const ClassInfo kShade = {"PltShade", kVersion, "Plt Shade", true, 5,
                          {{"Lowered Frame", 75, 75, 0x00000002, 509, 0, nullptr, nullptr},
                           {"Flat Frame", 75, 75, 0x00000000, 0, 0, nullptr, nullptr},
                           {"Raised Frame", 75, 75, 0x00000004, 0, 0, nullptr, nullptr},
                           {"Horizontal 3D Line", 100, 3, 0x00000008, 0, 0, nullptr, nullptr},
                           {"Vertical 3D Line", 3, 100, 0x00000010, 0, 0, nullptr, nullptr}}};
const ClassInfo kButton = {"PltButton", kVersion, "Plt Button", true, 2,
                           {{"Plt Push Button", 65, 41, 0x00000000, 502, 602, nullptr, nullptr},
                            {"Plt Def Push Button", 65, 41, 0x00000001, 503, 603, nullptr, nullptr}}};

// A given name wins over the number. The result for a number is an integer packed into a pointer,
// fit only for the resource functions and never to be read as text.
LPCSTR resourceName(WORD number, const char* name) {
  return name != nullptr ? name : MAKEINTRESOURCE(number);
}

// Fills a newly allocated block and returns its handle, or 0 when the allocation fails. Nothing
// here frees the block, so it belongs to whoever receives the handle.
HGLOBAL buildInfo(const ClassInfo& info) {
  platform::LockedBlock<BYTE> block = ctl::allocLocked(ctl::kInfoSize);
  if (!block) return 0;
  BYTE* p = block.get();
  ctl::putWord(p, ctl::kInfoVersion, info.version);
  ctl::putWord(p, ctl::kInfoTypeCount, static_cast<WORD>(info.typeCount));
  ctl::putText(p, ctl::kInfoClassName, ctl::kClassNameSize, info.className);
  ctl::putText(p, ctl::kInfoTitle, ctl::kTitleSize, info.title);
  // One mark serves every type of the class: a width of 100 becomes 0x8064 when marked, while the
  // 30 of the colour palette stays 30.
  const WORD mark = info.sizeMarked ? kSizeMark : 0;
  for (int i = 0; i < info.typeCount; ++i) {
    const TypeInfo& t = info.types[i];
    // Type records lie one after another from kInfoTypes, so the third one starts at kInfoTypes +
    // 2 * kTypeSize.
    const int type = ctl::kInfoTypes + i * ctl::kTypeSize;
    ctl::putWord(p, type + ctl::kTypeWidth, static_cast<WORD>(t.width | mark));
    ctl::putWord(p, type + ctl::kTypeHeight, static_cast<WORD>(t.height | mark));
    ctl::putDword(p, type + ctl::kTypeStyle, t.style);
    ctl::putText(p, type + ctl::kTypeDescription, ctl::kDescriptionSize, t.description);
    HINSTANCE self = plcustom::instance();
    // Each call loads the bitmap again and hands its handle out in the block; nothing is kept here
    // for a later call. A failed load stores 0, which reads as no bitmap.
    if (t.bitmap != 0 || t.bitmapName != nullptr)
      ctl::putWord(p, type + ctl::kTypeBitmap, LoadBitmap(self, resourceName(t.bitmap, t.bitmapName)));
    if (t.cursor != 0 || t.cursorName != nullptr)
      ctl::putWord(p, type + ctl::kTypeCursor, LoadCursor(self, resourceName(t.cursor, t.cursorName)));
  }
  return block.handle();
}

}  // namespace

// Defines the exported Style function of one class by joining NAME and STYLE. The functions differ
// only in the dialog template, which is looked up by name in this library's own instance, and in
// the dialog procedure; the host's style block and its two conversion callbacks pass through
// unchanged.
#define PLCUSTOM_STYLE(NAME, TEMPLATE, DLGPROCNAME)                                                              \
  PLT_API SHORT NAME##STYLE(HWND parent, HGLOBAL style, ctl::STRTOIDPROC strToId, ctl::IDTOSTRPROC idToStr) { \
    return ctl::runStyleDialog(plcustom::instance(), parent, style, strToId, idToStr, TEMPLATE, DLGPROCNAME);  \
  }

// Every call builds a new block, so two calls never share one.
PLT_API HGLOBAL PLTCHECKBOXINFO() { return buildInfo(kCheckBox); }
PLT_API HGLOBAL PLTRADIOINFO() { return buildInfo(kRadio); }
PLT_API HGLOBAL PLTMETERINFO() { return buildInfo(kMeter); }
PLT_API HGLOBAL PLTSPININFO() { return buildInfo(kSpin); }
PLT_API HGLOBAL PLTCOLORINFO() { return buildInfo(kColor); }
PLT_API HGLOBAL PLTTREEINFO() { return buildInfo(kTree); }
PLT_API HGLOBAL PLTLISTINFO() { return buildInfo(kList); }
PLT_API HGLOBAL PLTSTATICINFO() { return buildInfo(kStatic); }
PLT_API HGLOBAL PLTSHADEINFO() { return buildInfo(kShade); }
PLT_API HGLOBAL PLTBUTTONINFO() { return buildInfo(kButton); }

// The quoted template names have to match the dialog resources exactly, and a mismatch shows only
// at run time when the dialog is opened.
PLCUSTOM_STYLE(PLTCHECKBOX, "CheckBoxStyle", PLTCHECKBOXDLGFN)
PLCUSTOM_STYLE(PLTRADIO, "RadioButtonStyle", PLTRADIODLGFN)
PLCUSTOM_STYLE(PLTMETER, "MeterStyle", PLTMETERDLGFN)
PLCUSTOM_STYLE(PLTSPIN, "SpinStyle", PLTSPINDLGFN)
PLCUSTOM_STYLE(PLTSTATIC, "StaticStyle", PLTSTATICDLGFN)
PLCUSTOM_STYLE(PLTSHADE, "ShadeStyle", PLTSHADEDLGFN)
PLCUSTOM_STYLE(PLTBUTTON, "ButtonStyle", PLTBUTTONDLGFN)
PLCUSTOM_STYLE(PLTLIST, "DIALOG_LIST_STYLE", PLTLISTSTYLEDLG)
PLCUSTOM_STYLE(PLTTREE, "DIALOG_TREE_STYLE", PLTTREESTYLEDLG)

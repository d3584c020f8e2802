// The host side of custom control libraries: the libraries named in the "CustomControl" section of
// PLVIEW.INI (the designer takes each library's file from PLTEDIT.INI), loaded at start-up and
// freed at shut-down, and the task's table of known classes that custom control objects (kind 599)
// are made from.
//
// In the designer (edit mode) a library offers its classes through "ListClasses" (keys beginning
// with "_!RW_") or as one class through its ordinal 2 (Info) and 3 (Style); their information blocks
// are kept. In the player the libraries are only loaded: their classes are known by registration
// and join the table when an object names them.
#pragma once

#include "custom_control.h"
#include "wintypes.h"

namespace plt {

struct CustomClassInfo {
  char name[20] = {};
  DWORD defaultStyle = 0x40800000;
};
// The class at `index` of the task's class table; false for an index that names no class.
bool customClassAt(int16_t index, CustomClassInfo* info);

// The saved window procedure (a GWL_WNDPROC token) of the class at `index`, or of controls of
// unknown class for -1; 0 until the first control is subclassed.
LONG customClassProcedure(int16_t index);
void setCustomClassProcedure(int16_t index, LONG procedure);

// Designer: the 560-byte information block kept for the class at `index`; null for none.
const BYTE* customClassInfo(int16_t index);

// The Style operation of the class at `index` (null when unknown or without one).
ctl::CTLSTYLEPROC customClassStyle(int16_t index);

// The settings files and section of the custom control libraries.
constexpr const char* kCustomSection = "CustomControl";
constexpr const char* kPlayerSettings = "PLVIEW.INI";
constexpr const char* kDesignerSettings = "PLTEDIT.INI";

}  // namespace plt

// Loads the libraries of the settings; 1, or 0 when the key list cannot be had or (player) when
// loading stopped at 100 libraries. A library that cannot be loaded asks whether to remove it
// from the settings (Yes deletes its key from PLVIEW.INI and PLTEDIT.INI).
WORD LOADCUSTOMCONTROLS();
// Frees the libraries and the class tables (and, in the designer, the tool bitmaps left); 1.
WORD RELEASECUSTOMCONTROLS();
// Index of the class in the class table (compared without case), -1 when unknown. In the player a
// class that is registered but not in the table yet is appended with the style 0x40800000.
int16_t FINDCUSTOMCLASS(LPCSTR className);
// Index of the class that the designer places next, -1 when none.
int16_t FINDCURRENTCUSTOMCLASS();
// Makes the class at `index` the one placed next (-1 clears the choice).
void SELECTCUSTOMCLASS(int16_t index);
// The number of classes in the table.
WORD GETCUSTOMCLASSCOUNT();
// Designer: the tool bitmaps of the classes from `firstClass` on, handed over as a new block of
// (bitmap, class index) word pairs, one per class that offers one (its first; the others are
// deleted); answers the count, 0 and no block when there are none.
WORD GETCUSTOMTOOLBITMAPS(HGLOBAL* block, int16_t firstClass);

// Designer: adds one custom control library, `library` or (for "") the one the host's add dialog
// 602 asks for, with its classes, and writes it into the settings; 1 when classes were added, 0
// when cancelled, at 100 classes (the host's warning 1532) or when it added none (freed).
WORD LOADCUSTOMDLL(HWND owner, LPCSTR library);
// Designer: the host's dialog 601 listing the classes (title, or class name without one); OK makes
// the chosen class the one placed next. 1 when one was chosen; without classes the host's
// warning 1531 and 0.
WORD CUSTOMCONTROLSDLG(HWND owner);
// The class record at `index` into `entry` (36 bytes: class name 20, default style u32, module
// u16, the rest zero); 1, or 0 for an index outside the table.
constexpr size_t kCustomClassEntrySize = 36;
WORD GETCUSTOMCLASSENTRY(int16_t index, BYTE* entry);

PLT_API BOOL CUSTLOADDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL CUSTOMDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

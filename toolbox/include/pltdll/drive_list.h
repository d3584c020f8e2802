// The drive chooser kxDriveList: an owner-drawn list box or drop-down combo box child listing
// the drives of the chosen kinds, each with a small drawn picture of its kind and its name.
#pragma once

#include "wintypes.h"

// Style bits.
constexpr LONG kDriveListFixed = 0x0001, kDriveListNetwork = 0x0002, kDriveListRemovable = 0x0004,
               kDriveListListBox = 0x0008, kDriveListPassCombo = 0x0010, kDriveListNamesOnly = 0x0020;

constexpr UINT kDriveListCount = 0x0400, kDriveListSelected = 0x0401, kDriveListSelect = 0x0402,
               kDriveListSetColours = 0x0403, kDriveListGetColours = 0x0404;

// Seven colours: item background, item text, picture highlight, shadow, face, outline, lamp.
struct DriveListColors {
  COLORREF colours[7];
};

PLT_API LRESULT DRIVELISTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API SHORT REGISTERDRIVELISTCLASS(HINSTANCE instance);
// A table of the drives of the kinds (the style bits above), at most 24; 0 when a block fails.
PLT_API HGLOBAL BUILDDRIVETABLE(WORD kinds);
PLT_API void FREEDRIVETABLE(HGLOBAL table);

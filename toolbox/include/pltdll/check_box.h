// The library's check box ("KXCheckBox") and radio button ("kxRadioBtn"), drawn with pictures:
// six per control (unchecked, checked, both while held down, both grayed), taken from picture
// definitions that any module registers for its instance, with the library's own bitmaps as the
// default set. The radio button keeps one checked button, and one tab stop, per group.
#pragma once

#include <cstdint>

#include "button_image.h"

// A picture definition: the owning module's instance and six slots, in the order of their codes
// 0x010 up, 0x020 down, 0x040 focus up, 0x080 focus down, 0x100 disabled up, 0x200 disabled down.
struct ButtonDef {
  uint16_t id;
  uint16_t width;  // the widest picture, 0 when none
  ButtonImage slots[6];
};

// The state of one check box or radio button (the spreadsheet builds one for its check box cells).
struct CheckBoxRecord {
  HGLOBAL text;
  HBRUSH focusBrush;
  HBITMAP focusPattern;
  HBITMAP offscreen;
  HFONT font;
  uint8_t spare;
  uint16_t colourType;  // CTLCOLOR_KXCHECKBOX or CTLCOLOR_KXRADIOBTN
  LONG style;
  uint16_t grayed, focus, state, pressed, tracking, sharedPictures;
  ButtonDef definition;
};

constexpr WORD CTLCOLOR_KXCHECKBOX = 107;
constexpr WORD CTLCOLOR_KXRADIOBTN = 108;

constexpr UINT CHECKBOX_GETCHECK = 0x0400, CHECKBOX_SETCHECK = 0x0401, CHECKBOX_GETSTATE = 0x0402,
               CHECKBOX_SETSTATE = 0x0403, CHECKBOX_SETPICTURE = 0x0433, CHECKBOX_CLICK = 0x0463;
// Style bit: picture and text centred together.
constexpr LONG kCheckBoxCentred = 0x0800;

PLT_API LRESULT KXCHECKBOXWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT KXRADIOBTNWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API SHORT REGISTERCHECKBOXCLASS(HINSTANCE instance, LPCSTR name);
PLT_API SHORT REGISTERRADIOCLASS(HINSTANCE instance);
// Registers one picture of a module's definition (added when missing); 1, 0 when the table cannot grow.
PLT_API SHORT KXCHECKBOXLOADDEF(HINSTANCE instance, WORD flags, LPCSTR name);
PLT_API SHORT KXRADIOBTNLOADDEF(HINSTANCE instance, WORD flags, LPCSTR name);
// Removes a module's definition and the bitmaps it loaded; 1, 0 when the table cannot shrink.
PLT_API SHORT KXCHECKBOXUNLOADDEFS(HINSTANCE instance);
PLT_API SHORT KXRADIOBTNUNLOADDEFS(HINSTANCE instance);
// Copies the check box definition of an instance into the buffer (unchanged when none); 1.
PLT_API SHORT CHECKBOXGETDEF(HINSTANCE instance, ButtonDef* buffer);
PLT_API void CHECKBOXPAINTCELL(HWND window, CheckBoxRecord* record, HDC dc, LPCRECT rect, BOOL scale, LPCRECT reference);
// The locked record of a check box window, its handle through `handle`; null when none.
PLT_API CheckBoxRecord* CHECKBOXLOCKDATA(HWND window, HGLOBAL* handle);
// Loads one picture into the slot its code names and recomputes the definition's width.
PLT_API BOOL CHECKBOXLOADIMAGES(HWND window, HINSTANCE instance, ButtonDef* definition, WORD flags, LPCSTR name);

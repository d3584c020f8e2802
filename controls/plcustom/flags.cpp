// The Flags operation of every class: a style value spelt as the symbolic names of its bits.
#include <string>

#include "plcustom_internal.h"

namespace {

// Entries of the library's string table that the Flags texts use.
constexpr UINT kStringLeftText = 32;
// The numbers are keys into the string resources and must change together with them. Those below
// 10 are taken too: buttonFlags uses the button type itself as the key.
constexpr UINT kStringFlat = 131;
constexpr UINT kStringFramed = 132;
constexpr UINT kStringLowered = 133;
constexpr UINT kStringRaised = 134;
constexpr UINT kStringHorizontal = 136;
constexpr UINT kStringVertical = 137;
constexpr UINT kStringRadioLook = 152;
constexpr UINT kStringCheckLook = 153;
constexpr UINT kStringCustomColour = 154;

// Returns at most 63 characters. The buffer starts zeroed, so an entry that is not in the table
// gives an empty text.
std::string libraryString(UINT id) {
  char text[64] = {};
  LoadString(plcustom::instance(), id, text, sizeof text);
  return text;
}

// Both buttons name their type by the string numbered after it, then their three extra bits.
std::string buttonFlags(DWORD style, UINT lookString) {
  std::string text;
  const UINT type = static_cast<UINT>(style & PCB_TYPEMASK);
  // Only these types have a string under their own number; the others add no type name and the
  // text starts with the extra bits.
  if (type == 2 || type == 3 || type == 4 || type == 5 || type == 6 || type == 9) text = libraryString(type);
  // The strings are appended as they stand, so any separator between two names has to be part of
  // the resource text.
  if ((style & PCB_LEFTTEXT) != 0) text += libraryString(kStringLeftText);
  if ((style & CB_1) != 0) text += libraryString(lookString);
  if ((style & CUST_COLOR) != 0) text += libraryString(kStringCustomColour);
  return text;
}

// Exactly one frame name comes out, the first match in the order framed, lowered, raised, and flat
// when none is set. A style with both the framed and the raised bit is therefore spelt MTS_FRAMED.
std::string meterFlags(DWORD style) {
  std::string text;
  if ((style & MTS_FRAMED) != 0) text = "MTS_FRAMED";
  else if ((style & MTS_LOWERED) != 0) text = "MTS_LOWERED";
  else if ((style & MTS_RAISED) != 0) text = "MTS_RAISED";
  else text = "MTS_FLAT";
  text += (style & MTS_VERT) != 0 ? " | MTS_VERT" : " | MTS_HORIZ";
  if ((style & MTS_USERTEXT) != 0) text += " | MTS_USERTEXT";
  if ((style & CUST_COLOR) != 0) text += libraryString(kStringCustomColour);
  return text;
}

std::string staticFlags(DWORD style) {
  const DWORD type = style & SS_TYPEMASK;
  // Icons and bitmaps return at once, so text, alignment, frame and colour bits are not spelt for
  // them.
  if (type == PSS_ICON) return "SS_ICON";
  if (type == PSS_BITMAP) return "SS_BITMAP";
  std::string text;
  if ((style & SS_LOWEREDTEXT) != 0) text = "SS_LOWEREDTEXT";
  else if ((style & SS_RAISEDTEXT) != 0) text = "SS_RAISEDTEXT";
  else text = "SS_FLATTEXT";
  // The defaults are spelt out for text look, alignment and vertical position: a style of 0 gives
  // SS_FLATTEXT | SS_LEFT | SS_TOP. The frame below has no such default and is left out when no
  // bit is set.
  if ((style & PSS_CENTER) != 0) text += " | SS_CENTER";
  else if ((style & PSS_RIGHT) != 0) text += " | SS_RIGHT";
  else text += " | SS_LEFT";
  if ((style & SS_BOTTOM) != 0) text += " | SS_BOTTOM";
  else if ((style & SS_VCENTER) != 0) text += " | SS_VCENTER";
  else text += " | SS_TOP";
  if ((style & SS_LOWERED) != 0) text += " | SS_LOWERED";
  else if ((style & SS_RAISED) != 0) text += " | SS_RAISED";
  else if ((style & SS_FRAMED) != 0) text += " | SS_FRAMED";
  // Compared as a whole type value and not as a bit, unlike the tests around it.
  if (type == PSS_LEFTNOWORDWRAP) text += " | SS_LEFTNOWORDWRAP";
  if ((style & PSS_NOPREFIX) != 0) text += " | SS_NOPREFIX";
  if ((style & SS_SINGLELINE) != 0) text += " | SS_SINGLELINE";
  if ((style & SS_EXPANDTABS) != 0) text += " | SS_EXPANDTABS";
  if ((style & CUST_COLOR) != 0) text += libraryString(kStringCustomColour);
  return text;
}

// One surface name always comes first, then at most one of framed, horizontal and vertical, in
// that order of preference.
std::string shadeFlags(DWORD style) {
  std::string text;
  if ((style & CVS_LOWERED) != 0) text = libraryString(kStringLowered);
  else if ((style & CVS_RAISED) != 0) text = libraryString(kStringRaised);
  else text = libraryString(kStringFlat);
  if ((style & CVS_FRAMED) != 0) text += libraryString(kStringFramed);
  else if ((style & CVS_HORIZ) != 0) text += libraryString(kStringHorizontal);
  else if ((style & CVS_VERT) != 0) text += libraryString(kStringVertical);
  if ((style & CUST_COLOR) != 0) text += libraryString(kStringCustomColour);
  return text;
}

std::string pushButtonFlags(DWORD style) {
  std::string text;
  // The low byte is the button type. Values other than 0 and 1 give no name, so the text may be
  // empty or hold only the custom colour string.
  const DWORD type = style & 0xFF;
  if (type == 0) text = "BS_PUSHBUTTON";
  else if (type == 1) text = "BS_DEFPUSHBUTTON";
  if ((style & CUST_COLOR) != 0) text += libraryString(kStringCustomColour);
  return text;
}

// Writes the text into the buffer, cut to its size; 0.
WORD answer(const std::string& text, LPSTR buffer, WORD size) {
  if (buffer == nullptr || size == 0) return 0;
  // size counts the closing zero as well. SPS_VERT has 8 characters: with a size of 9 it fits
  // whole, with 8 it is cut to SPS_VER.
  const size_t length = text.size() < size ? text.size() : size - 1u;
  text.copy(buffer, length);
  // std::string::copy writes no terminator, so it is added here; length is at most size - 1, which
  // keeps this index inside the buffer.
  buffer[length] = '\0';
  return 0;
}

}  // namespace

PLT_API WORD PLTCHECKBOXFLAGS(DWORD style, LPSTR buffer, WORD size) {
  // The type strings are common to both button classes; only the name of the CB_1 bit differs,
  // hence the string number passed here.
  return answer(buttonFlags(style, kStringCheckLook), buffer, size);
}
PLT_API WORD PLTRADIOFLAGS(DWORD style, LPSTR buffer, WORD size) {
  return answer(buttonFlags(style, kStringRadioLook), buffer, size);
}
PLT_API WORD PLTMETERFLAGS(DWORD style, LPSTR buffer, WORD size) { return answer(meterFlags(style), buffer, size); }
PLT_API WORD PLTSPINFLAGS(DWORD style, LPSTR buffer, WORD size) {
  // Vertical has no test of its own: it is what a style without SPS_HORIZ means.
  return answer((style & SPS_HORIZ) != 0 ? "SPS_HORIZ" : "SPS_VERT", buffer, size);
}
PLT_API WORD PLTSTATICFLAGS(DWORD style, LPSTR buffer, WORD size) { return answer(staticFlags(style), buffer, size); }
PLT_API WORD PLTSHADEFLAGS(DWORD style, LPSTR buffer, WORD size) { return answer(shadeFlags(style), buffer, size); }
PLT_API WORD PLTBUTTONFLAGS(DWORD style, LPSTR buffer, WORD size) {
  return answer(pushButtonFlags(style), buffer, size);
}
// These three classes have no names for their bits. The buffer still gets an empty text, so the
// host does not read old contents.
PLT_API WORD PLTCOLORFLAGS(DWORD, LPSTR buffer, WORD size) { return answer("", buffer, size); }
PLT_API WORD PLTTREEFLAGS(DWORD, LPSTR buffer, WORD size) { return answer("", buffer, size); }
PLT_API WORD PLTLISTFLAGS(DWORD, LPSTR buffer, WORD size) { return answer("", buffer, size); }

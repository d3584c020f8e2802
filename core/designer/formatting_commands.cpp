// The formatting commands (see formatting_commands.h).
#include "designer/formatting_commands.h"

#include "designer/command_processor.h"
#include "designer/designer_state.h"
#include "designer/font_choice.h"
#include "designer/small_dialogs.h"
#include "designer/style_dialogs.h"
#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/object_groups.h"
#include "model/object_properties.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// Carries out menu commands that change colours, fonts, styles, line widths and fill patterns.
// runFormattingCommand sorts the command ids into two kinds: those for defaults, which write the
// task's designer style, and those for objects, which act on the surface's current object. Most
// object changes pass through applyToSelection, while the style dialogs edit the current object
// first and spreadStyle then hands the result to the group's members. Both walk a group with
// NEXTGROUPMEMBER until it returns a negative index. Colours travel to and from the colour dialog
// through a slot in the shared designer state.
constexpr WORD kDefaultFont = 29, kDefaultFill = 30, kDefaultLine = 31, kDefaultText = 32;
constexpr WORD kDefaultTextStyle = 210, kDefaultBorderStyle = 217;
constexpr WORD kFill = 1002, kTextStyle = 1004, kTextColour = 1005, kFont = 1006, kBorderStyle = 1007;
constexpr WORD kLineColour = 1008, kValueColour = 1009, kValueFont = 1010;
constexpr WORD kDefaultWidthFirst = 75, kDefaultWidthLast = 83, kObjectWidthFirst = 1075, kObjectWidthLast = 1083;
constexpr WORD kObjectPatternOffset = 1000, kPatternCommandFloor = 1040;
constexpr COLORREF kNoColour = 0xFFFFFFFF;

HMENU frameMenu() { return GetMenu(task().host.mainWindow); }

// The id range also covers widths that are not offered: 79 gives width 4 and passes, 78 gives 3
// and fails.
bool isLineWidth(int id, int first) {
  int width = id - first;
  return width == 0 || width == 1 || width == 2 || width == 4 || width == 6 || width == 8;
}

// Runs a change on the current object, or on a group's record (without redrawing) and then on
// each member; false when there is no current object.
template <typename Change>
bool applyToSelection(HWND surface, Change change) {
  HGLOBAL form = surfaceForm(surface);
  int16_t current = currentObject(surface);
  if (current < 0) return false;
  if (ISANYGROUP(form, current)) {
    // The third argument is true only for the group's own record, which lets a change treat it
    // differently from the members.
    change(current, FALSE, true);
    WORD position = 0;
    // The form handle is fetched again for each member, so the walk does not depend on it staying
    // the same across a change; only `position` carries over.
    for (int member; (member = NEXTGROUPMEMBER(surfaceForm(surface), current, &position)) >= 0;) change(member, TRUE, false);
  } else {
    change(current, TRUE, false);
  }
  markChanged();
  return true;
}

// The colour dialog from `start`; true with the choice in `*colour`.
bool chooseColour(COLORREF start, COLORREF* colour) {
  // The slot is both input and output of the dialog. On cancel `*colour` is left as it was, so
  // callers must not read it after a false result.
  state().colourSlot = start;
  if (CHOOSEDESIGNERCOLOR(task().host.mainWindow) != 1) return false;
  *colour = state().colourSlot;
  return true;
}

// The fallback gives the dialog a starting colour when the object reports 0xFFFFFFFF, which stands
// for no colour here.
COLORREF objectColour(HWND surface, WORD number, COLORREF fallback) {
  LONG colour = GETOBJECTCOLOR(surface, currentObject(surface), number);
  return static_cast<COLORREF>(colour) == kNoColour ? fallback : static_cast<COLORREF>(colour);
}

void fillColour(HWND surface) {
  DesignerStyle& defaults = task().designer;
  COLORREF colour;
  if (!chooseColour(objectColour(surface, kColorFill, defaults.fillColor), &colour)) return;
  // Without a current object the command applies to the form itself: its background takes the
  // colour and the whole surface is erased and repainted.
  if (currentObject(surface) < 0) {
    SETFORMBACKCOLOR(surface, colour);
    markChanged();
    postStatusNotice(surface);
    InvalidateRect(surface, nullptr, TRUE);
    return;
  }
  applyToSelection(surface, [&](int index, BOOL redraw, bool) { SETOBJECTCOLORBYINDEX(surface, index, kColorFill, colour, redraw); });
}

// Line, text and value colours: nothing changes without a current object. A group's record gets
// the text colour where its members get the value colour.
void objectColourCommand(HWND surface, WORD number, COLORREF fallback) {
  COLORREF colour;
  // The dialog appears even without a current object; the choice is then dropped, because
  // applyToSelection does nothing.
  if (!chooseColour(objectColour(surface, number, fallback), &colour)) return;
  applyToSelection(surface, [&](int index, BOOL redraw, bool group) {
    SETOBJECTCOLORBYINDEX(surface, index, group && number == kColorValue ? kColorText : number, colour, redraw);
  });
}

void fontCommand(HWND surface, bool value) {
  DesignerStyle& defaults = task().designer;
  WORD number = value ? kColorValue : kColorText;
  COLORREF colour = objectColour(surface, number, defaults.textColor);
  int16_t current = currentObject(surface);
  LOGFONT font{};
  if (current >= 0) GETOBJECTFONT(surface, current, &font, value);
  // Without a current object `font` is still all zero, so the dialog is told to start from the
  // default font instead.
  if (CHOOSEOBJECTFONT(task().host.mainWindow, &font, &colour, current < 0, false) != 1) return;
  applyToSelection(surface, [&](int index, BOOL, bool group) {
    // The colour is set without redrawing because the font step follows for the same object.
    // Neither font call receives `font`, so changing that variable here would not alter what is
    // applied.
    SETOBJECTCOLORBYINDEX(surface, index, group ? kColorText : number, colour, FALSE);
    if (group) APPLYOBJECTFONT(surface, index, FALSE, FALSE);
    else APPLYOBJECTFONTREDRAW(surface, index, value);
  });
}

void defaultFont() {
  DesignerStyle& defaults = task().designer;
  LOGFONT font = defaults.defaultFont;
  COLORREF colour = defaults.textColor;
  // Only the text colour is stored here; the last argument makes the dialog routine store the font
  // as the default. Both start as copies, so a cancelled dialog leaves the text colour alone.
  if (CHOOSEOBJECTFONT(task().host.mainWindow, &font, &colour, true, true) == 1) defaults.textColor = colour;
}

// After a style dialog confirmed on the current object: an object is redrawn; the members of a
// group each take the group's new style through `give` (member, style dword, alignment).
template <typename Give>
void spreadStyle(HWND surface, Give give) {
  HGLOBAL form = surfaceForm(surface);
  int16_t current = currentObject(surface);
  if (current < 0) return;
  if (!ISANYGROUP(form, current)) {
    REDRAWOBJECT(surface, current);
    return;
  }
  // Style and alignment are read once, after the dialog has changed the group's record, so that
  // the members all get the same values.
  DWORD value = GROUPSTYLEVALUE(form, current);
  WORD alignment = GROUPALIGNMENT(form, current);
  WORD position = 0;
  for (int member; (member = NEXTGROUPMEMBER(surfaceForm(surface), current, &position)) >= 0;) give(member, value, alignment);
  markChanged();
}

void textStyle(HWND surface) {
  if (EDITTEXTSTYLE(surface, false) != 1) return;
  spreadStyle(surface, [&](int member, DWORD value, WORD alignment) {
    // The style dword holds the text style in its low word and the border style in its high word,
    // and the fourth argument selects the high one. From 0x00020010 this passes 0x0010, while
    // borderStyle passes 0x0002. Each command hands on its own half only.
    SETOBJECTSTYLEHALF(surface, member, LOWORD(value), FALSE, TRUE);
    SETOBJECTALIGNMENTREDRAW(surface, member, alignment);
  });
}

void borderStyle(HWND surface) {
  if (EDITFRAMESTYLE(surface, false) != 1) return;
  spreadStyle(surface, [&](int member, DWORD value, WORD) { SETOBJECTSTYLEHALF(surface, member, HIWORD(value), TRUE, TRUE); });
}

void setDefaultLineWidth(WORD id) {
  DesignerStyle& defaults = task().designer;
  // The old item is found from the stored width, so it must be unchecked before the width is
  // replaced. With width 2 and id 79, item 77 loses its mark, 79 gains it and the width becomes 4.
  // Choosing the current width again ends with it checked.
  CheckMenuItem(frameMenu(), kDefaultWidthFirst + defaults.penWidth, MF_BYCOMMAND | MF_UNCHECKED);
  CheckMenuItem(frameMenu(), id, MF_BYCOMMAND | MF_CHECKED);
  defaults.penWidth = static_cast<WORD>(id - kDefaultWidthFirst);
}

void setDefaultFillPattern(WORD id) {
  DesignerStyle& defaults = task().designer;
  // Fill patterns are stored as their menu ids, so no offset is needed.
  CheckMenuItem(frameMenu(), defaults.fillPattern, MF_BYCOMMAND | MF_UNCHECKED);
  CheckMenuItem(frameMenu(), id, MF_BYCOMMAND | MF_CHECKED);
  defaults.fillPattern = id;
}

// The style record of an object, or nothing.
template <typename Read>
auto readStyle(HGLOBAL form, int index, Read read, decltype(read(nullptr)) fallback) {
  // The view of the form ends before the property block is locked. An index not in use leaves the
  // handle 0.
  HGLOBAL props = 0;
  {
    FormView view(form);
    if (view.inUse(index)) props = view.object(index).props();
  }
  platform::LockedBlock<> block{props};
  // A block that cannot be locked or is shorter than a style record gives the fallback, so `read`
  // never runs past its end.
  if (!block || GlobalSize(props) < style::kSize) return fallback;
  return read(block.get());
}

}  // namespace

namespace plt::designer {

// True means that the id was recognised, even if the dialog was cancelled or there was no object
// to change.
bool runFormattingCommand(HWND surface, WORD id) {
  DesignerStyle& defaults = task().designer;
  COLORREF colour;
  switch (id) {
    case kDefaultFill:
      if (chooseColour(defaults.fillColor, &colour)) defaults.fillColor = colour;
      return true;
    case kDefaultLine:
      if (chooseColour(defaults.penColor, &colour)) defaults.penColor = colour;
      return true;
    case kDefaultText:
      if (chooseColour(defaults.textColor, &colour)) defaults.textColor = colour;
      return true;
    case kDefaultFont: defaultFont(); return true;
    case kDefaultTextStyle: EDITTEXTSTYLE(surface, true); return true;
    case kDefaultBorderStyle: EDITFRAMESTYLE(surface, true); return true;
    case kFill: fillColour(surface); return true;
    case kLineColour: objectColourCommand(surface, kColorLine, defaults.penColor); return true;
    case kTextColour: objectColourCommand(surface, kColorText, defaults.textColor); return true;
    case kValueColour: objectColourCommand(surface, kColorValue, defaults.textColor); return true;
    case kFont: fontCommand(surface, false); return true;
    case kValueFont: fontCommand(surface, true); return true;
    case kTextStyle: textStyle(surface); return true;
    case kBorderStyle: borderStyle(surface); return true;
    default: break;
  }
  if (id >= kDefaultWidthFirst && id <= kDefaultWidthLast && isLineWidth(id, kDefaultWidthFirst)) {
    setDefaultLineWidth(id);
  } else if (id >= kObjectWidthFirst && id <= kObjectWidthLast && isLineWidth(id, kObjectWidthFirst)) {
    applyToSelection(surface, [&](int index, BOOL redraw, bool) {
      // This command chooses no colour, so kNoColour goes in the colour argument beside the width.
      SETOBJECTPEN(surface, index, kNoColour, id - kObjectWidthFirst, redraw);
    });
  } else if (id >= kPatternCommandFloor && isFillPattern(id - kObjectPatternOffset)) {
    applyToSelection(surface, [&](int index, BOOL redraw, bool) {
      SETOBJECTFILLPATTERN(surface, index, static_cast<WORD>(id - kObjectPatternOffset), redraw);
    });
  } else if (id < kPatternCommandFloor && isFillPattern(id)) {
    setDefaultFillPattern(id);
  } else {
    return false;
  }
  return true;
}

}  // namespace plt::designer

COLORREF GETFORMBACKCOLOR(HWND surface) {
  FormView form(surfaceForm(surface));
  // An invalid form reports the system colour, and setting its colour does nothing.
  return form.valid() ? form.backColor() : kSystemColor;
}

void SETFORMBACKCOLOR(HWND surface, COLORREF colour) {
  FormView form(surfaceForm(surface));
  if (form.valid()) form.setBackColor(colour);
}

int NEXTGROUPMEMBER(HGLOBAL form, int group, WORD* position) {
  // The member list is built anew on each call. The position moves on even when the id has no
  // index.
  std::vector<WORD> members = groupMembers(form, group);
  if (*position >= members.size()) return -1;
  WORD id = members[(*position)++];
  return OBJECTINDEXFROMID(form, id);
}

DWORD GROUPSTYLEVALUE(HGLOBAL form, int index) {
  return readStyle(form, index, [](const uint8_t* p) { return getU32(p, style::kFrameStyle); }, task().designer.frameStyle);
}

WORD GROUPALIGNMENT(HGLOBAL form, int index) {
  return readStyle(form, index, [](const uint8_t* p) { return getU16(p, style::kAlignment); }, task().designer.alignment);
}

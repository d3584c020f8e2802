// Building, saving and compiling the form of a form definition (see generator_definition.h).
#include "designer/generator_definition.h"

#include <algorithm>
#include <cstring>

#include "designer/designer_state.h"
#include "designer/generator_compile.h"
#include "designer/generator_settings.h"
#include "kernel/locked_block.h"
#include "model/file_commands.h"
#include "plt_script_api.h"
#include "model/add_objects.h"
#include "model/form_record.h"
#include "model/gdi_cache.h"
#include "model/path_names.h"
#include "model/property_blocks.h"
#include "model/shared_routines.h"
#include "model/task_state.h"
#include "script/form_generator.h"
#include "win16.h"

namespace plt::designer {

namespace {

// Turns a form definition file into a saved form and a compiled script. FORMFROMDEFINITION loads
// the file into a temporary table on the caller's form, reads the columns from it and asks before
// overwriting existing output. It then calls generate, which builds a separate form record through
// FormBuilder, saves it, and writes and compiles the script. The designer command and the script
// built-in both enter through FORMFROMDEFINITION and must pass writable name buffers of
// kNameBuffer bytes, because both names are rewritten on the way. Field positions come from the
// measured generation font, so measuring precedes building.
constexpr int kNameBuffer = 128;
constexpr int kWidestCounted = 50;
constexpr char kOverwriteCaption[] = "Corvanta";

// The measures of the generation font.
struct Measures {
  int W = 0;           // width of "X"
  int baseX = 0, baseY = 0;
  int R = 0;           // row height
};

void generationFont(const FormGenSettings& s, LOGFONT* font) {
  DEFAULTOBJECTFONT(font);
  int dpiY = task().screen.dpiY;
  // Points become a negative pixel height, which in GDI means character height without internal
  // leading: 10 points at 96 dpi give -(960 / 72) = -13, the fraction dropped. The next call then
  // converts the height to twips.
  font->lfHeight = static_cast<int16_t>(-(s.fontSize * dpiY / 72));
  TWIPSFROMDEVICEFONTHEIGHT(font, dpiY);
}

Measures measure(const LOGFONT& font) {
  Measures m;
  DWORD units = GetDialogBaseUnits();
  m.baseX = LOWORD(units);
  m.baseY = HIWORD(units);
  auto handle = static_cast<HFONT>(GETCACHEDGDIOBJECT(&font, kCacheFont));
  HDC dc = GetDC(0);
  // Without a font handle the measures come from the font already selected in the context.
  HGDIOBJ old = handle != 0 ? SelectObject(dc, handle) : 0;
  m.W = script::generatorCharWidth(dc, 'X');
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  // The font must be deselected before it goes back to the cache.
  if (handle != 0) SelectObject(dc, old);
  ReleaseDC(0, dc);
  if (handle != 0) RELEASECACHEDGDIOBJECT(handle, kCacheFont);
  int text = metrics.tmHeight + metrics.tmExternalLeading;
  // A row is at least one unit higher than the dialog base height: with a base of 16, a text
  // height of 15 gives 17 and one of 18 gives 20.
  m.R = text > m.baseY + 1 ? text + 2 : m.baseY + 1;
  return m;
}

// Moves the object at `index` toward the start of the table until the one before it has the id
// (or it is first); the new index.
int MOVEAFTERID(HGLOBAL record, int index, WORD id) {
  FormView form(record);
  // The slot is copied out first because the shift overwrites its place. With ids 5, 7, 8, 9,
  // moving index 3 after id 5 gives 5, 9, 7, 8 and returns 1. Indexes kept from before the move
  // may then name other objects; ids stay valid.
  const SlotBytes moved = form.object(index).copy();
  while (index > 0 && form.object(index - 1).id() != id) {
    form.object(index).assign(form.object(index - 1).copy());
    --index;
  }
  form.object(index).assign(moved);
  return index;
}

// A data field's style: colours, pen, font and frame from the settings.
void writeFieldStyle(uint8_t* p, const FormGenSettings& s, const LOGFONT& font, DWORD frame, COLORREF text,
                     WORD alignment) {
  putU32(p, style::kFrameStyle, frame);
  writeLogFont(p + style::kFont, font);
  putU32(p, style::kTextColor, text);
  putU16(p, style::kAlignment, alignment);
  // A border width of 0 gets the null pen, since a solid pen of width 0 still draws a line one
  // pixel wide.
  putI16(p, style::kPenStyle, s.borderWidth != 0 ? 0 : 5);
  putI16(p, style::kPenWidth, static_cast<int16_t>(s.borderWidth));
  putU32(p, style::kPenColor, s.borderColor);
  putU32(p, style::kFillColor, s.objectColor);
  putU16(p, style::kFillPattern, s.fillPattern);
}

// The value settings of a generated data field by the column's value type.
void writeFieldValue(uint8_t* p, const ColumnDescriptor& c) {
  DWORD format = 0x80;
  WORD code = 0;
  switch (c.valueType) {
    case kFieldLong: format = 0; break;
    case kFieldDouble:
      format = c.decimalFlag != 0 ? 0x3000 : 0x2000;
      // The decimal flag outranks the number of decimals: flag 0 with 2 decimals gives format
      // 0x2000 and code 9, while any flag other than 0 gives 0x3000 and code 4.
      code = c.decimalFlag != 0 ? 4 : c.decimals != 0 ? 9 : 6;
      break;
    case kFieldDate: {
      format = 0x6000;
      WORD order = task().intl.dateOrder();
      // The code follows the date order of the international settings when the form is generated,
      // so the same definition can yield different forms on differently configured systems.
      code = order == 0 ? 4 : order == 1 ? 2 : 6;
      break;
    }
    default: break;
  }
  putU16(p, data_field::kMaxLength, c.length);
  putU16(p, data_field::kValueType, c.valueType);
  putU32(p, data_field::kOptionFlags, format);
  putU16(p, data_field::kFormat1, c.decimalFlag);
  putU16(p, data_field::kFormat2, c.decimals);
  putU16(p, data_field::kFormat3, code);
}

// Collects the objects of one form. Objects are added through the address of `record`, so the
// handle may be replaced; after building, use this member and not the handle it was created from.
struct FormBuilder {
  HGLOBAL record;
  const FormGenSettings& settings;
  LOGFONT font;
  Measures m;

  // The object named after the descriptor (alias, column and row); its id, or -1.
  int32_t addField(const ColumnDescriptor& c, int row, const script::GeneratedRect& r, WORD previousId) {
    // Row 0 marks a field that is not repeated and adds no suffix: alias A and column B give A.B,
    // and in row 3 A.B.3. The name is cut at the longest allowed length.
    std::string name = c.alias + "." + c.column + (row != 0 ? "." + std::to_string(row) : "");
    name = name.substr(0, kMaxObjectName);
    int32_t id = ADDOBJECTRECORD(&record, kKindDataField, name.c_str(), "", POINT{int16_t(r.left), int16_t(r.top)},
                                 POINT{int16_t(r.right), int16_t(r.bottom)}, 0, c.length, c.decimals);
    if (id < 0) return -1;
    int index = OBJECTINDEXFROMID(record, static_cast<WORD>(id));
    HGLOBAL props;
    {
      FormView form(record);
      ObjectSlot object = form.object(index);
      // Visibility 0 still creates the field, only hidden.
      if (c.visibility == 0) object.setFlags(object.flags() | kObjectHidden);
      props = object.props();
    }
    {
      platform::LockedBlock<uint8_t> p(props);
      // The fixed offsets below are written only when the block is large enough for a whole data
      // field.
      if (!p || GlobalSize(props) < data_field::kSize) return -1;
      bool repeatedFirst = row == 1;
      // Only row 1 of a repeated column takes the first-row placement; rows from 2 on differ in
      // their label frame instead.
      WORD placement = repeatedFirst ? settings.firstRowPlacement : settings.labelPlacement;
      DWORD labelFrame = row >= 2 ? settings.repeatedLabelFrame : settings.labelFrame;
      writeFieldStyle(p.get() + data_field::kCaptionStyle, settings, font, labelFrame, settings.labelColor,
                      static_cast<WORD>((placement & 3) + 0x20));
      writeFieldStyle(p.get() + data_field::kValueStyle, settings, font, settings.valueFrame, settings.valueColor,
                      0x20);
      putU16(p.get(), data_field::kPlacement, placement);
      writeFieldValue(p.get(), c);
    }
    setEmptyFieldValue(props);
    if (!script::setGeneratedText(record, static_cast<WORD>(id), c.column.c_str())) return -1;
    // The move comes last because it changes the object's index; the id returned stays valid. A
    // previous id of 0 leaves the object where it was added.
    if (previousId != 0) MOVEAFTERID(record, index, previousId);
    return id;
  }

  bool addPanel(const std::string& alias) {
    // Both corners are the same point outside the visible area, so the panel takes no room in the
    // layout.
    return ADDOBJECTRECORD(&record, kKindPanel, alias.substr(0, kMaxObjectName).c_str(), "", POINT{-99, -99},
                           POINT{-99, -99}, 0, 0, 0) >= 0;
  }

  bool addFields(const FormDefinition& definition) {
    // Fields of a plain group are stacked downward; columns of a repeated group stand side by side
    // with their further rows below. The start at two row heights leaves the top free for the
    // buttons.
    int x = m.baseX, y = 2 * m.R;
    WORD group = 0;
    bool repeated = false;
    int lastRowBottom = 0;
    WORD previousId = 0;
    std::vector<WORD> previousRow;  // the ids of the previous column's rows 2 and on
    for (const ColumnDescriptor& c : definition.columns) {
      // A change of group number opens a new panel, so the columns of a group must be adjacent in
      // the definition. The ordering ids are cleared so that no field is moved in among those of
      // the previous group.
      if (c.group != group) {
        if (!addPanel(c.alias)) return false;
        // Only repeated groups need this step: in a plain group `y` has already moved past the
        // last visible field.
        if (repeated) y = lastRowBottom + 1;
        group = c.group;
        repeated = c.rows > 1;
        x = m.baseX;
        previousId = 0;
        previousRow.clear();
      }
      // The test stands after the group change, so a group whose columns are all skipped still
      // gets its panel.
      if (c.visibility > 1) continue;
      int chars = std::min<int>(c.length, kWidestCounted);
      // The field is wide enough for the column name or for up to 50 characters of value,
      // whichever needs more. With W 8, base height 16, a name of 4 and a length of 10, the widths
      // are 32 and 80 + 8 = 88, so 88 wins.
      int right = std::max(x + m.W * static_cast<int>(c.column.size()), x + m.W * chars + m.baseY / 2);
      int32_t id = addField(c, c.rows > 1 ? 1 : 0, {x, y, right, y + 2 * m.R}, previousId);
      if (id < 0) return false;
      previousId = static_cast<WORD>(id);
      if (!repeated) {
        // A hidden field does not advance the position, so the next field takes the same place.
        if (c.visibility != 0) y += 2 * m.R + 1;
        continue;
      }
      std::vector<WORD> rowIds;
      for (int r = 2; r <= c.rows; ++r) {
        // Row 2 starts where the first row's label and value end, and further rows follow without
        // a gap. With R 17 and y 34, row 2 spans 68 to 86 and row 3 starts at 86.
        int top = y + 2 * m.R + (r - 2) * (m.R + 1);
        // Each row is placed after the same row of the previous column, so the object table runs
        // row by row. For columns A and B with three rows the order becomes A1, B1, A2, B2, A3,
        // B3. If the previous column had fewer rows, 0 leaves the object at the end.
        WORD after = static_cast<size_t>(r - 2) < previousRow.size() ? previousRow[r - 2] : 0;
        int32_t rowId = addField(c, r, {x, top, right, top + m.R + 1}, after);
        if (rowId < 0) return false;
        rowIds.push_back(static_cast<WORD>(rowId));
        lastRowBottom = top + m.R + 1;
      }
      // A single-row column in a repeated group has only the first row's height.
      if (c.rows < 2) lastRowBottom = y + 2 * m.R;
      previousRow = rowIds;
      if (c.visibility != 0) x = right + 1;
    }
    return true;
  }

  bool addButtons() {
    const char* const buttons[][2] = {
        {"|<<", "PFirst"}, {"<<", "PPrevious"}, {">>", "PNext"}, {">>|", "PLast"}, {"Connect", "PConnect"}};
    // Each button is seven characters wide with a gap of one: at W 8 they start at 0, 57, 114 and
    // so on.
    int left = 0, width = m.W * 7;
    for (const auto& b : buttons) {
      if (script::addGeneratedButton(&record, b[1], b[0], "SCRIPT", "", "", {left, 0, left + width, m.R}) < 0) {
        return false;
      }
      left += width + 1;
    }
    return true;
  }
};

HGLOBAL newGeneratedRecord(const FormGenSettings& s) {
  HGLOBAL record = PLINITPLTSTRUCT();
  if (record == 0) return 0;
  FormView form(record);
  form.setBackColor(s.screenColor);
  form.setWidth(static_cast<int16_t>(s.formWidth));
  form.setHeight(static_cast<int16_t>(s.formHeight));
  // The settings hold the outer window size; the client size is what remains without both frame
  // edges and, for the height, the caption.
  form.setClientWidth(static_cast<int16_t>(s.formWidth - 2 * GetSystemMetrics(SM_CXFRAME)));
  form.setClientHeight(static_cast<int16_t>(s.formHeight - 2 * GetSystemMetrics(SM_CYFRAME) -
                                                           GetSystemMetrics(SM_CYCAPTION)));
  return record;
}

// The name without its extension: in its file name every "." ends it.
void dropExtension(char* name) {
  std::string_view path = name;
  // The search starts at the file name, so a dot in a directory name is kept: C:\A.B\FORM.V1.PFD
  // becomes C:\A.B\FORM.
  size_t dot = path.find('.', fileNameStart(path));
  if (dot != std::string_view::npos) name[dot] = '\0';
}

// Gives the name (a buffer of kNameBuffer bytes) the extension in place of its own; a name too
// long to hold it is cut first, so the buffer never overflows.
void replaceExtension(char* name, const char* extension) {
  dropExtension(name);
  std::string base = name;
  // With a four-character extension at most 123 characters of the name remain, which leaves room
  // for the terminating zero.
  base.resize(std::min<size_t>(base.size(), kNameBuffer - 1 - std::strlen(extension)));
  lstrcpyn(name, (base + extension).c_str(), kNameBuffer);
}

std::string withExtension(const char* name, const char* extension) {
  std::string text = withoutExtension(name) + extension;
  AnsiUpper(text.data());
  return text;
}

// Builds and saves the form and writes and compiles its script; 1 when the form was saved.
WORD generate(HWND formWindow, const FormDefinition& definition, const FormGenSettings& settings, LPSTR output) {
  HGLOBAL record = newGeneratedRecord(settings);
  if (record == 0) return 0;
  FormBuilder builder{record, settings, {}, {}};
  generationFont(settings, &builder.font);
  builder.m = measure(builder.font);
  WORD saved = 0;
  // The parts are added in this order, and the first failure skips the rest; an incomplete form is
  // never saved.
  bool built = script::addGeneratedMenuAction(&builder.record, "Main", "SENDCLICK", "Pconnect", {0, 0, 0, 0}) >= 0 &&
               builder.addFields(definition) && builder.addButtons();
  if (built) {
    // The caller's buffer receives the name the form is saved under, which generateFormInDesigner
    // later opens.
    lstrcpyn(output, script::generatedFormFile(output).c_str(), kNameBuffer);
    saved = PLSAVEPLT(builder.record, output);
  }
  // The record is released whether or not it was built or saved, through the builder's current
  // handle.
  PLRELEASEPLTSTRUCT(builder.record);
  if (saved == 0) return 0;
  std::string script = output;
  // The script name differs from the form name only in its last letter, .PLT becoming .PLS, so the
  // form name must end in its extension.
  script.back() = 'S';
  // The compiler runs only on a script that was written whole. Its outcome does not affect the
  // result, which reports the saved form alone.
  if (writeGeneratorFile(script, {BUILDPANELSCRIPT(definition)})) runScriptCompiler(formWindow, script, "/C", 30000);
  return saved;
}

}  // namespace

}  // namespace plt::designer

using namespace plt;
using namespace plt::designer;

WORD FORMFROMDEFINITION(HWND formWindow, LPSTR definitionFile, LPSTR outputName) {
  FormGenSettings settings;
  READFORMGENSETTINGS(&settings);
  int32_t table = script::addDescriptionTable(formWindow);
  if (table < 0) return 0;
  // Once the table exists, each return must go through here, or the temporary table would stay on
  // the caller's form.
  auto finish = [&](WORD result) {
    DELETEOBJECTBYID(formWindow, static_cast<WORD>(table));
    return result;
  };
  if (definitionFile[0] == '\0') {
    lstrcpy(definitionFile, "*.PFD");
    // An empty definition name means asking the user; a cancelled dialog or an empty choice ends
    // with 0.
    if (_PLFILEDLG(formWindow, "*.PFD", definitionFile, "Form Definition Files", 0) == 0 || definitionFile[0] == '\0') {
      return finish(0);
    }
  }
  // The extension goes first so that an empty output name inherits the bare path: C:\D\ORDERS.PFD
  // yields C:\D\ORDERS.PLT. The definition gets .PFD again afterwards, whatever extension it came
  // with.
  dropExtension(definitionFile);
  if (outputName[0] == '\0') lstrcpyn(outputName, definitionFile, kNameBuffer);
  replaceExtension(outputName, ".PLT");
  replaceExtension(definitionFile, ".PFD");
  _PLLOAD(formWindow, script::kDescriptionTable, definitionFile);
  // The load's own result is not used; a table without rows is what ends the command.
  if (_PLGETNBROW(formWindow, script::kDescriptionTable) <= 0) {
    return finish(0);
  }
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  FormDefinition definition;
  WORD result = 0;
  if (readFormDefinition(formWindow, script::kDescriptionTable, &definition)) {
    std::string form = withExtension(outputName, ".PLT"), script = withExtension(outputName, ".PLS");
    bool go = true;
    if (generatorFileExists(form) || generatorFileExists(script)) {
      // Room for two full names and 80 bytes of fixed text.
      char message[2 * kNameBuffer + 80];
      wsprintf(message, "%s and/or %s already exist. Continuing will overwrite these files.", form.c_str(),
               script.c_str());
      go = MessageBox(formWindow, message, kOverwriteCaption, MB_OKCANCEL) == IDOK;
    }
    if (go) result = generate(formWindow, definition, settings, outputName);
  }
  SetCursor(previous);
  return finish(result);
}

namespace plt::designer {

WORD generateFormInDesigner(HWND frame, HWND surface) {
  // Both names start empty, so the user is asked for the definition and the output name is derived
  // from it.
  char definition[kNameBuffer] = {}, output[kNameBuffer] = {};
  if (FORMFROMDEFINITION(surface, definition, output) == 0) return 0;
  // The load below receives only the surface, so the saved file must be set as the input file
  // first.
  _SETINFILE(output);
  LOADFORMINTOWINDOW(surface);
  if (HWND ruler = state().rulers[0]) SendMessage(ruler, WM_USER, 0, 0);
  RECT client;
  GetClientRect(frame, &client);
  // The surface is sent a size message with the frame's present client size, so the loaded form is
  // laid out for the window as it stands.
  SendMessage(surface, WM_SIZE, SIZE_RESTORED, MAKELONG(client.right, client.bottom));
  if (task().host.mainWindow != 0) InvalidateRect(task().host.mainWindow, nullptr, TRUE);
  return 1;
}

}  // namespace plt::designer

PLT_API int16_t PLPANELCREATEFORM(HWND formWindow, LPCSTR definitionFile, LPCSTR outputName) {
  PLT_ENTRY(0);
  // The arguments are read-only to this function while FORMFROMDEFINITION rewrites both names, so
  // it works on copies, cut at 127 characters. A null argument counts as empty: for the definition
  // this opens the file dialog, for the output it derives the name.
  char definition[kNameBuffer] = {}, output[kNameBuffer] = {};
  lstrcpyn(definition, definitionFile != nullptr ? definitionFile : "", sizeof definition);
  lstrcpyn(output, outputName != nullptr ? outputName : "", sizeof output);
  return static_cast<int16_t>(FORMFROMDEFINITION(formWindow, definition, output));
}

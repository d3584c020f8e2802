// The form generator's layouts (see form_generator.h).
#include "script/form_generator.h"

#include <algorithm>

#include "kernel/locked_block.h"
#include "model/add_objects.h"
#include "model/form_file_writer.h"
#include "model/form_record.h"
#include "model/gdi_cache.h"
#include "model/object_data.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::script {

namespace {

// The three colour bytes are equal, so the background is a light grey.
constexpr COLORREF kGeneratedBackground = 0x00C0C0C0;
constexpr size_t kDbaseFieldsPerColumn = 70;
constexpr size_t kSqlFieldsPerColumn = 40;
// Characters beyond the 50th add nothing to a box's or field's width on screen; the width stored
// with the object keeps its full value.
constexpr int kWidestCounted = 50;

// The measures of a layout in its font.
struct Measures {
  int du = 0, bu = 0;  // dialog base units: height and width
  int w9 = 0, wDec = 0, wW = 0, wX = 0;
  int rowH = 0, gap = 0, half = 0;
};

// Only the four character widths depend on `font`; the base units come from the system whatever
// font is passed. `rowH` and `gap` stay 0 here, and each layout sets the ones it uses before
// placing anything.
Measures measure(HWND formWindow, HFONT font) {
  Measures m;
  DWORD units = GetDialogBaseUnits();
  m.bu = LOWORD(units);
  m.du = HIWORD(units);
  HDC dc = GetDC(formWindow);
  HGDIOBJ old = SelectObject(dc, font);
  char decimal = task().intl.bytes[intl_field::kDecimal];
  m.w9 = generatorCharWidth(dc, '9');
  m.wDec = generatorCharWidth(dc, decimal != '\0' ? decimal : '.');
  m.wW = generatorCharWidth(dc, 'W');
  m.wX = generatorCharWidth(dc, 'X');
  // The old font goes back before the context is released, so the caller's font is no longer
  // selected when its handle is let go.
  SelectObject(dc, old);
  ReleaseDC(formWindow, dc);
  m.half = m.du / 2;
  return m;
}

// Layout sums are made in int and narrowed here to the 16-bit coordinates of a POINT.
POINT point(int x, int y) { return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// Answers the new object's id, negative on failure. The record goes by pointer because adding may
// change the handle: callers use `*record` after the call, not a copy taken before it.
int32_t addObject(HGLOBAL* record, WORD kind, const char* name, const char* templateText, const GeneratedRect& r,
                  DWORD flags = 0, WORD width = 0, WORD decimals = 0) {
  return ADDOBJECTRECORD(record, kind, name, templateText, point(r.left, r.top), point(r.right, r.bottom), flags,
                         width, decimals);
}

// Columns of fields: a new column every `perColumn` fields, whose left edge is the sum of the
// widest right edges of the previous columns plus one base width.
class ColumnFlow {
 public:
  // Call `starts` once per field in index order, then `reach` with that field's right edge. A call
  // that begins a column takes in the width gathered so far and clears it, so a repeated or
  // skipped call would shift later columns.
  ColumnFlow(size_t perColumn, int bu) : perColumn_(perColumn), bu_(bu) {}
  // True when field i starts a column; `left` is then the column's left edge.
  bool starts(size_t i, int* left) {
    // Within a column `left` is not touched, so the caller's variable must live across the loop.
    if (i % perColumn_ != 0) return false;
    // With a base width of 8 the first column starts at 8; if its widest field reaches 200, the
    // second starts at 208.
    columnsRight_ += widest_;
    widest_ = 0;
    *left = columnsRight_ + bu_;
    return true;
  }
  void reach(int right) { widest_ = std::max(widest_, right); }

 private:
  size_t perColumn_;
  int bu_;
  int columnsRight_ = 0, widest_ = 0;
};

// The dBase layout's right edge of a field's input box.
int boxRight(const GeneratorField& field, int left, const Measures& m) {
  int w = std::min<int>(field.width, kWidestCounted);
  // For example, a number of width 10 with 8-pixel digits, left edge 100 and half 8 ends at 10 * 8
  // + 100 + 8 = 188.
  if (field.flags == kFieldNumber) return w * m.w9 + left + m.half;
  // A date ignores the field's width: it gets seven digit widths and one decimal separator width.
  if (field.flags == kFieldDate) return 7 * m.w9 + m.wDec + left + m.half;
  // One or two characters are measured by the wide W, since a short text has little room to
  // average out; longer ones by X.
  return w * (w <= 2 ? m.wW : m.wX) + left + m.half;
}

// The label: a picture/text box showing the field's name.
bool addLabel(HGLOBAL* record, const GeneratorField& field, const GeneratedRect& rect) {
  // The underscore keeps the label's name apart from the input box, which carries the plain field
  // name; the text shown has no underscore.
  std::string name = field.name + "_";
  int32_t id = addObject(record, kKindPicture, name.c_str(), "", rect, field.flags, field.width, field.decimals);
  return id >= 0 && setGeneratedText(*record, static_cast<WORD>(id), field.name.c_str());
}

bool addDbaseFields(HGLOBAL* record, const std::vector<GeneratorField>& fields, const Measures& m) {
  // The longest name of the whole list, not of one column, sets the label width, so labels are
  // equally wide everywhere.
  size_t longest = 0;
  for (const GeneratorField& f : fields) longest = std::max(longest, f.name.size());
  ColumnFlow flow(kDbaseFieldsPerColumn, m.bu);
  int labelTop = 0, boxTop = 0, labelLeft = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (flow.starts(i, &labelLeft)) {
      // Labels start at `gap` and boxes at `rowH`, and both advance by `gap`, so each box stays a
      // quarter row above its label. With a row of 22 the gap is 27: the first label is at 27, its
      // box at 22.
      labelTop = m.gap;
      boxTop = m.rowH;
    }
    const GeneratorField& field = fields[i];
    // With a longest name of 10, base width 8 and left edge 8, labels end at 11 * 8 + 8 = 96 and
    // boxes begin at 100.
    int labelRight = static_cast<int>(longest + 1) * m.bu + labelLeft;
    int boxLeft = labelRight + m.bu / 2;
    int right = boxRight(field, boxLeft, m);
    if (!addLabel(record, field, {labelLeft, labelTop, labelRight, labelTop + m.rowH})) return false;
    if (addObject(record, kKindInputBox, field.name.c_str(), field.auxiliary.c_str(),
                  {boxLeft, boxTop, right, boxTop + m.rowH}, field.flags, field.width, field.decimals) < 0) {
      return false;
    }
    flow.reach(right);
    labelTop += m.gap;
    boxTop += m.gap;
  }
  return true;
}

bool addSqlFields(HGLOBAL* record, const std::vector<GeneratorField>& fields, const Measures& m) {
  ColumnFlow flow(kSqlFieldsPerColumn, m.bu);
  int left = 0, top = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    // The first two rows are left free for the buttons that addSqlButtons places there, Access
    // being in the second.
    if (flow.starts(i, &left)) top = 2 * m.rowH;
    const GeneratorField& field = fields[i];
    int w = std::min<int>(field.width, kWidestCounted);
    int byName = static_cast<int>(field.name.size()) * m.wW + left;
    // The field must hold both its name, counted in W widths, and its content, so the wider of the
    // two decides.
    int right = std::max(byName, w * m.wX + left + m.half);
    int32_t id = addObject(record, kKindDataField, field.name.c_str(), field.auxiliary.c_str(),
                           {left, top, right, top + 2 * m.rowH}, field.flags, field.width, field.decimals);
    if (id < 0 || !setGeneratedText(*record, static_cast<WORD>(id), field.name.c_str())) return false;
    flow.reach(right);
    // Each field is two rows high and one pixel separates it from the next: with a row of 20 the
    // tops are 40, 81, 122.
    top += 2 * m.rowH + 1;
  }
  return true;
}

struct SqlButton {
  const char* name;
  const char* caption;
  const char* keyword;
};

// The order is the order on screen, left to right. Connect must stay last, because Access is
// placed under whichever button ends the row.
constexpr SqlButton kSqlButtons[] = {
    {"First", "|<<", "FORMFIRST"},    {"Previous", "<<", "FORMPRIOR"},  {"Next", ">>", "FORMNEXT"},
    {"Last", ">>|", "FORMLAST"},      {"Query", "Query", "FORMREQUEST"}, {"Clear", "Clear", "FORMCLEAR"},
    {"Update", "Update", "FORMUPDATE"}, {"Delete", "Delete", "FORMDELETE"}, {"Insert", "Insert", "FORMINSERT"},
    {"Connect", "Connect", "SQLCONNECT"},
};

bool addSqlButtons(HGLOBAL* record, const char* firstColumn, const char* table, const Measures& m) {
  int width = 7 * m.wX;
  int left = 0;
  for (const SqlButton& b : kSqlButtons) {
    if (addGeneratedButton(record, b.name, b.caption, b.keyword, "", "", {left, 0, left + width, m.rowH}) < 0) {
      return false;
    }
    left += width + 1;
  }
  // The loop leaves `left` one step past the last button, so this steps back. With a width of 70
  // the ten buttons leave it at 710, and Connect's left edge is 639.
  int connectLeft = left - width - 1;
  return addGeneratedButton(record, "Access", "Access", "SQLACCESS", firstColumn, table,
                            {connectLeft, m.rowH, connectLeft + width, 2 * m.rowH}) >= 0;
}

// A new record with the generated background, filled by `fill`, written to the file.
template <typename Fill>
WORD writeGeneratedForm(const char* file, Fill fill) {
  // This function owns the record: it is released whether or not `fill` succeeds, and a failed
  // `fill` leaves no file written.
  HGLOBAL record = PLINITPLTSTRUCT();
  if (record == 0) return 0;
  {
    // The view's scope ends before `fill` adds objects through the record's address.
    FormView form(record);
    form.setBackColor(kGeneratedBackground);
  }
  WORD written = 0;
  if (fill(&record)) {
    char name[128];
    lstrcpyn(name, generatedFormFile(file).c_str(), sizeof name);
    written = PLSAVEPLT(record, name);
  }
  PLRELEASEPLTSTRUCT(record);
  return written;
}

HGLOBAL actionBlock(const char* keyword, const char* first, const char* second) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, action::kSize);
  platform::LockedBlock<char> p(block);
  if (!p) return 0;
  // Each width includes the closing NUL, so a longer keyword or argument is cut to one character
  // less than its slot.
  lstrcpyn(p.get() + action::kKeyword, keyword, action::kKeywordWidth);
  lstrcpyn(p.get() + action::kFirst, first, action::kArgumentWidth);
  lstrcpyn(p.get() + action::kSecond, second, action::kArgumentWidth);
  return block;
}

bool setAction(HGLOBAL record, int32_t id, const char* keyword, const char* first, const char* second) {
  // A negative id is accepted and refused here, so callers may pass an unchecked result of
  // addObject.
  if (id < 0) return false;
  HGLOBAL block = actionBlock(keyword, first, second);
  if (block == 0) return false;
  FormView form(record);
  // Objects are reached by index, so the id is converted first. The block now belongs to the
  // object and is not freed here.
  form.object(OBJECTINDEXFROMID(record, static_cast<WORD>(id))).setActionBlock(block);
  return true;
}

}  // namespace

GeneratorField sqlGeneratorField(const char* name, int type, int32_t precision, int32_t length, int32_t scale) {
  GeneratorField field;
  field.name.assign(name, std::min(lstrlen(name), static_cast<int>(kGeneratorNameLimit)));
  // A precision above 1 wins over the defaults: type 3 with precision 10 and scale 2 gives width
  // 12 and 2 decimals, while precision 0 gives 15 and 2.
  auto sized = [&](int plain, int plainDecimals) {
    field.flags = kFieldNumber;
    field.width = static_cast<BYTE>(precision > 1 ? precision + 2 : plain);
    field.decimals = static_cast<BYTE>(precision > 1 ? scale : plainDecimals);
  };
  // Decimals keep their default of 0 here.
  auto fixed = [&](DWORD flags, int width) {
    field.flags = flags;
    field.width = static_cast<BYTE>(width);
  };
  switch (type) {
    // The width is a BYTE, so a length outside 1 to 255 becomes 255.
    case 1: case 12: fixed(kFieldCharacter, length >= 1 && length <= 255 ? length : 255); break;
    case -1: fixed(kFieldCharacter, 255); break;
    case 2: case 6: case 7: case 8: sized(15, 4); break;
    case 3: sized(15, 2); break;
    case 4: sized(11, 0); break;
    case 5: fixed(kFieldNumber, 6); break;
    case -7: fixed(kFieldNumber, 1); break;
    case -6: fixed(kFieldNumber, 3); break;
    case 9: case 11: fixed(kFieldDate, 8); break;
    case -99: fixed(kFieldLogical, 1); break;
    default: fixed(kFieldCharacter, 10); break;
  }
  return field;
}

std::string generatedFormFile(const char* name) {
  std::string file = name;
  // The comparison ignores case: "orders.plt" stays as it is, "orders" becomes "orders.PLT", and a
  // bare ".PLT" gets the ending again. Testing the size first also keeps the pointer inside the
  // string.
  if (file.size() < 5 || lstrcmpi(file.c_str() + file.size() - 4, ".PLT") != 0) file += ".PLT";
  return file;
}

int generatorCharWidth(HDC dc, char c) {
  int16_t width = 0;
  // The casts to BYTE keep characters above 127 from turning into negative codes.
  GetCharWidth(dc, static_cast<BYTE>(c), static_cast<BYTE>(c), &width);
  return width;
}

bool setGeneratedText(HGLOBAL record, WORD id, const char* text) {
  HGLOBAL block = NEWTEXTHANDLE(text);
  // On failure the object has not been touched yet. Data and format are set together below, since
  // the format tells how the block is read.
  if (block == 0) return false;
  FormView form(record);
  ObjectSlot object = form.object(OBJECTINDEXFROMID(record, id));
  object.setData(block);
  object.setDataFormat(kDataText);
  return true;
}

int32_t addGeneratedButton(HGLOBAL* record, const char* name, const char* caption, const char* keyword,
                           const char* first, const char* second, const GeneratedRect& rect) {
  // A result of -1 can leave the object in the record without its text or action; the SQL layout
  // then gives up the whole form.
  int32_t id = addObject(record, kKindButton, name, "", rect);
  if (id < 0 || !setGeneratedText(*record, static_cast<WORD>(id), caption)) return -1;
  return setAction(*record, id, keyword, first, second) ? id : -1;
}

int32_t addGeneratedMenuAction(HGLOBAL* record, const char* name, const char* keyword, const char* first,
                               const GeneratedRect& rect) {
  int32_t id = addObject(record, kKindMenuItem, name, "", rect);
  return setAction(*record, id, keyword, first, "") ? id : -1;
}

int32_t addDescriptionTable(HWND formWindow) {
  HGLOBAL record = formOfWindow(formWindow);
  if (record == 0) return -1;
  int32_t id = addObject(&record, kKindTable, kDescriptionTable, "", {-800, -100, -700, -10});
  // The record goes back into the window before the repaint, because UpdateWindow paints at once
  // and must find the current handle.
  SetWindowWord(formWindow, kFormWindowWordRecord, record);
  RECT corner{0, 0, 5, 5};
  InvalidateRect(formWindow, &corner, TRUE);
  UpdateWindow(formWindow);
  return id;
}

WORD writeDbaseLayoutForm(HWND formWindow, const char* file, const std::vector<GeneratorField>& fields) {
  if (fields.empty()) return 0;
  Measures m = measure(formWindow, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  // With a base height of 16 and a border of 1, a row is 16 + 4 + 2 = 22.
  m.rowH = m.du + m.du / 4 + 2 * GetSystemMetrics(SM_CYBORDER);
  m.gap = m.rowH + m.rowH / 4;
  return writeGeneratedForm(file, [&](HGLOBAL* record) { return addDbaseFields(record, fields, m); });
}

WORD writeSqlLayoutForm(HWND formWindow, const char* file, const char* table, const std::vector<GeneratorField>& fields) {
  // This check also guards fields.front() below, which needs at least one field.
  if (fields.empty()) return 0;
  LOGFONT font;
  DEFAULTOBJECTFONT(&font);
  auto handle = static_cast<HFONT>(GETCACHEDGDIOBJECT(&font, kCacheFont));
  Measures m = measure(formWindow, handle);
  // Only the measured widths are needed from here on, so the cached font can be given back now.
  if (handle != 0) RELEASECACHEDGDIOBJECT(handle, kCacheFont);
  m.rowH = m.du + m.du / 4;
  // The steps stop at the first failure. The menu item lies above and left of the form's origin,
  // and the first field's name becomes the Access button's first argument.
  return writeGeneratedForm(file, [&](HGLOBAL* record) {
    return addGeneratedMenuAction(record, "Main", "SENDCLICK", "connect;access;query", {-5, -5, 0, 0}) >= 0 &&
           addSqlFields(record, fields, m) && addSqlButtons(record, fields.front().name.c_str(), table, m);
  });
}

}  // namespace plt::script

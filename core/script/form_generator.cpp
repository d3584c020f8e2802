// The form generator's dBase layout (see form_generator.h).
#include "script/form_generator.h"

#include <algorithm>

#include "model/add_objects.h"
#include "model/form_file_writer.h"
#include "model/form_record.h"
#include "model/object_data.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::script {

namespace {

constexpr COLORREF kGeneratedBackground = 0x00C0C0C0;
constexpr size_t kFieldsPerColumn = 70;
constexpr int kWidestCounted = 50;

// The measures of the layout, in the system font.
struct Measures {
  int du = 0, bu = 0;            // dialog base units: height and width
  int w9 = 0, wDec = 0, wW = 0, wX = 0;
  int rowH = 0, gap = 0, half = 0;
};

int charWidth(HDC dc, char c) {
  int16_t width = 0;
  GetCharWidth(dc, static_cast<BYTE>(c), static_cast<BYTE>(c), &width);
  return width;
}

Measures measure(HWND formWindow) {
  Measures m;
  DWORD units = GetDialogBaseUnits();
  m.bu = LOWORD(units);
  m.du = HIWORD(units);
  HDC dc = GetDC(formWindow);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  char decimal = task().intl.bytes[intl_field::kDecimal];
  m.w9 = charWidth(dc, '9');
  m.wDec = charWidth(dc, decimal != '\0' ? decimal : '.');
  m.wW = charWidth(dc, 'W');
  m.wX = charWidth(dc, 'X');
  SelectObject(dc, old);
  ReleaseDC(formWindow, dc);
  m.rowH = m.du + m.du / 4 + 2 * GetSystemMetrics(SM_CYBORDER);
  m.gap = m.rowH + m.rowH / 4;
  m.half = m.du / 2;
  return m;
}

// The right edge of a field's input box.
int boxRight(const GeneratorField& field, int left, const Measures& m) {
  int w = std::min<int>(field.width, kWidestCounted);
  if (field.flags == kFieldNumber) return w * m.w9 + left + m.half;
  if (field.flags == kFieldDate) return 7 * m.w9 + m.wDec + left + m.half;
  return w * (w <= 2 ? m.wW : m.wX) + left + m.half;
}

// The label: a picture/text box showing the field's name.
bool addLabel(HGLOBAL* record, const GeneratorField& field, POINT topLeft, POINT bottomRight) {
  std::string name = field.name + "_";
  int32_t id = ADDOBJECTRECORD(record, kKindPicture, name.c_str(), "", topLeft, bottomRight, field.flags, field.width,
                               field.decimals);
  if (id < 0) return false;
  FormView form(*record);
  ObjectSlot label = form.object(OBJECTINDEXFROMID(*record, static_cast<WORD>(id)));
  HGLOBAL text = NEWTEXTHANDLE(field.name.c_str());
  if (text == 0) return false;
  label.setU16(slot::kData, text);
  label.setU16(slot::kDataFormat, kDataText);
  return true;
}

bool addFields(HGLOBAL* record, const std::vector<GeneratorField>& fields, const Measures& m) {
  size_t longest = 0;
  for (const GeneratorField& f : fields) longest = std::max(longest, f.name.size());
  int columnsRight = 0, widest = 0, labelTop = 0, boxTop = 0, labelLeft = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i % kFieldsPerColumn == 0) {
      columnsRight += widest;
      widest = 0;
      labelLeft = columnsRight + m.bu;
      labelTop = m.gap;
      boxTop = m.rowH;
    }
    const GeneratorField& field = fields[i];
    int labelRight = static_cast<int>(longest + 1) * m.bu + labelLeft;
    int boxLeft = labelRight + m.bu / 2;
    int right = boxRight(field, boxLeft, m);
    auto point = [](int x, int y) { return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}; };
    if (!addLabel(record, field, point(labelLeft, labelTop), point(labelRight, labelTop + m.rowH))) return false;
    if (ADDOBJECTRECORD(record, kKindInputBox, field.name.c_str(), field.auxiliary.c_str(), point(boxLeft, boxTop),
                        point(right, boxTop + m.rowH), field.flags, field.width, field.decimals) < 0) {
      return false;
    }
    widest = std::max(widest, right);
    labelTop += m.gap;
    boxTop += m.gap;
  }
  return true;
}

}  // namespace

std::string generatedFormFile(const char* name) {
  std::string file = name;
  if (file.size() < 5 || lstrcmpi(file.c_str() + file.size() - 4, ".PLT") != 0) file += ".PLT";
  return file;
}

WORD DBASELAYOUT(HWND formWindow, const char* file, const std::vector<GeneratorField>& fields) {
  if (fields.empty()) return 0;
  HGLOBAL record = PLINITPLTSTRUCT();
  if (record == 0) return 0;
  {
    FormView form(record);
    form.setU32(header::kBackColor, kGeneratedBackground);
  }
  WORD written = 0;
  if (addFields(&record, fields, measure(formWindow))) {
    char name[128];
    lstrcpyn(name, generatedFormFile(file).c_str(), sizeof name);
    written = PLSAVEPLT(record, name);
  }
  PLRELEASEPLTSTRUCT(record);
  return written;
}

}  // namespace plt::script

// GSCreateChart: a chart of a range of a table or spreadsheet object drawn by the chart server
// GSWDLL (loaded by name at the task's first chart) and pasted from the clipboard into a picture
// object; PLGSCREATECHART, its entry for C callers; and _CLOSEGSW, which closes the server.
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/objects/charts.h"
#include "forms/window/form_hooks.h"
#include "forms/builtins/object_builtin_support.h"
#include "forms/builtins/object_builtins.h"
#include "gswdll.h"
#include "model/sheet_object.h"
#include "model/form_record.h"
#include "model/table_contents.h"
#include "model/task_state.h"
#include "plt_script_api.h"
#include "pltdll/sheet_exports.h"
#include "script/builtin_call.h"

using namespace plt::script;

namespace plt::forms {
namespace {

constexpr WORD kOptionNotStacked = 256, kOptionHorizontal = 512, kOptionPercentile = 1024;
// Rows are 16-bit numbers for tables, sheets and the server's counts.
constexpr int kMaxChartRow = 32767;
// The server's value array is a far array: 64 KB of doubles at most.
constexpr long kMaxChartValues = 65536 / sizeof(double);

// The task's chart server: its module and the entries taken from it by name.
struct ChartServer {
  HMODULE module = 0;
  bool loaded = false;
  GSOPENSERVERPROC openServer = nullptr;
  AGOPENPROC open = nullptr;
  AGCLOSEPROC close = nullptr;
  GSCLOSESERVERPROC closeServer = nullptr;
  AGAMPPROC amp = nullptr;
  AGLABELSPROC labels = nullptr;
  AGLEGENDPROC legend = nullptr;
  AGRESETPROC reset = nullptr;
  AGSHOWPROC show = nullptr;
  AGTITLEPROC titleG = nullptr, titleX = nullptr, titleY = nullptr;
  AGDISTPROC dist = nullptr;
  GSOPENWINPROC openWindow = nullptr;
  GSCLOSEWINPROC closeWindow = nullptr;
  GSCLIPWRITEPROC clipWrite = nullptr;
  // Our own server's entry beside the sixteen, taken when it is there: the picture's size.
  GSPICTURESIZEPROC pictureSize = nullptr;
};
ChartServer& chartServer() { return task().charts.get<ChartServer>(); }

template <typename Proc>
bool entry(HMODULE module, const char* name, Proc* proc) {
  *proc = reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  return *proc != nullptr;
}

bool loadServer() {
  ChartServer& s = chartServer();
  if (s.loaded) return true;
  HMODULE module = LoadLibrary("GSWDLL.DLL");
  if (module < HMODULE(32)) return false;
  s.module = module;
  bool all = entry(module, "GSOpenServer", &s.openServer) && entry(module, "AGOpen", &s.open) &&
             entry(module, "AGClose", &s.close) && entry(module, "GSCloseServer", &s.closeServer) &&
             entry(module, "AGAmp", &s.amp) && entry(module, "AGLabels", &s.labels) &&
             entry(module, "AGLegend", &s.legend) && entry(module, "AGReset", &s.reset) &&
             entry(module, "AGShow", &s.show) && entry(module, "AGTitleG", &s.titleG) &&
             entry(module, "AGTitleX", &s.titleX) && entry(module, "AGTitleY", &s.titleY) &&
             entry(module, "AGDist", &s.dist) && entry(module, "GSOpenWin", &s.openWindow) &&
             entry(module, "GSCloseWin", &s.closeWindow) && entry(module, "GSClipWrite", &s.clipWrite);
  entry(module, "GSPictureSize", &s.pictureSize);
  if (all && s.openServer("", "C") != -1) {
    if (s.open() != -1) {
      s.loaded = true;
      return true;
    }
    s.closeServer();
  }
  FreeLibrary(module);
  s = ChartServer{};
  return false;
}

// One or two column letters: A = 1 ... Z = 26, AA = 27; 0 for anything else.
int columnNumber(const std::string& letters) {
  if (letters.empty() || letters.size() > 2) return 0;
  int n = 0;
  for (char c : letters) {
    if (c < 'A' || c > 'Z') return 0;
    n = n * 26 + (c - 'A' + 1);
  }
  return n;
}

bool parseCell(const std::string& name, int* column, int* row) {
  size_t digits = 0;
  while (digits < name.size() && std::isalpha(static_cast<unsigned char>(name[digits]))) ++digits;
  *column = columnNumber(name.substr(0, digits));
  std::string number = name.substr(digits);
  if (*column == 0 || number.empty() || number.size() > 5 || number.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *row = std::atoi(number.c_str());
  return *row > 0 && *row <= kMaxChartRow;
}

}  // namespace

bool parseChartRange(const char* text, ChartRange* range) {
  std::string upper = text != nullptr ? text : "";
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  size_t colon = upper.find(':');
  if (colon == std::string::npos) return false;
  if (!parseCell(upper.substr(0, colon), &range->firstColumn, &range->firstRow) ||
      !parseCell(upper.substr(colon + 1), &range->lastColumn, &range->lastRow)) {
    return false;
  }
  return range->lastRow >= range->firstRow && range->lastColumn >= range->firstColumn;
}

WORD chartStyle(int32_t chartType) {
  WORD kind = static_cast<WORD>(chartType & 0xFF), options = static_cast<WORD>(chartType & 0x0700);
  switch (kind) {
    case 3: case 4: {
      WORD style = (options & kOptionNotStacked) != 0 ? 0 : 0x2000;
      if (options & kOptionHorizontal) style |= 0x0800;
      if (options & kOptionPercentile) style |= 0x1000;
      return style;
    }
    case 5: return 0x400C;
    case 6: return 0x600C;
    case 7: case 10: return 0x601C;
    case 8: return 0x200C;
    case 9: return 0x000C;
    case 11: return 0x100C;
    default: return 0;
  }
}

}  // namespace plt::forms

using namespace plt;
using namespace plt::forms;

namespace {

std::vector<LPCSTR> pointers(const std::vector<std::string>& texts) {
  std::vector<LPCSTR> out;
  for (const std::string& t : texts) out.push_back(t.c_str());
  return out;
}

std::string upper(LPCSTR text) {
  std::string out = text != nullptr ? text : "";
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Where a chart's numbers and texts come from: a table's data text or a spreadsheet's cells.
// Rows and columns from 1; a legend row 0 is the column titles.
class ChartSource {
 public:
  virtual ~ChartSource() = default;
  virtual double value(int row, int column) const = 0;
  virtual std::string label(int row, int column) const = 0;
  virtual std::string legend(int row, int column) const = 0;
};

// A table's data text: values and labels are its cells, legends as GetText$ gives them.
class TableSource : public ChartSource {
 public:
  TableSource(HWND form, LPCSTR name, const TableContents& contents) : form_(form), name_(name), contents_(contents) {}
  double value(int row, int column) const override { return std::atof(label(row, column).c_str()); }
  std::string label(int row, int column) const override { return tableCellText(contents_, row, column); }
  std::string legend(int row, int column) const override {
    char text[kObjectTextSize] = {};
    GETOBJECTTEXT(form_, name_, row, column, text);
    return text;
  }

 private:
  HWND form_;
  LPCSTR name_;
  TableContents contents_;
};

// A spreadsheet's cells: values are their unformatted texts, labels and legends their formatted
// texts (row 0 the header row).
class SheetSource : public ChartSource {
 public:
  explicit SheetSource(HWND sheet) : sheet_(sheet) {}
  double value(int row, int column) const override {
    SHORT length = SSGETVALUELEN(sheet_, static_cast<SHORT>(column), static_cast<SHORT>(row));
    if (length <= 0) return 0.0;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SSGETVALUE(sheet_, static_cast<SHORT>(column), static_cast<SHORT>(row), text.data());
    return std::atof(text.c_str());
  }
  std::string label(int row, int column) const override {
    char text[kObjectTextSize] = {};
    XTABLEGETDATA(sheet_, static_cast<int16_t>(row), static_cast<int16_t>(column), text, sizeof text);
    return text;
  }
  std::string legend(int row, int column) const override { return label(row, column); }

 private:
  HWND sheet_;
};

// The chart's rows x columns values (row after row), labels (one per row) and legends (one per
// column), read from the source.
struct ChartData {
  int rows = 0, columns = 0;
  std::vector<double> values;
  std::vector<std::string> labels, legends;
};

ChartData readChart(const ChartSource& source, const ChartRange& range, int labelColumn, const std::string& legend) {
  ChartData data;
  data.rows = range.lastRow - range.firstRow + 1;
  data.columns = range.lastColumn - range.firstColumn + 1;
  for (int r = 0; r < data.rows; ++r) {
    for (int c = 0; c < data.columns; ++c) data.values.push_back(source.value(range.firstRow + r, range.firstColumn + c));
  }
  if (labelColumn != 0) {
    for (int r = 0; r < data.rows; ++r) data.labels.push_back(source.label(range.firstRow + r, labelColumn));
  }
  if (!legend.empty()) {
    int legendRow = std::atoi(legend.c_str());
    for (int c = 0; c < data.columns; ++c) data.legends.push_back(source.legend(legendRow, range.firstColumn + c));
  }
  return data;
}

// The rectangle of the object the chart goes into; false when there is none by that name.
bool destinationRect(HWND form, LPCSTR destination, RECT* rect) {
  int index = _FINDOBJECT(form, destination, nullptr, nullptr);
  if (index < 0) return false;
  FormView view(formOfWindow(form));
  *rect = view.object(index).rect();
  return true;
}

// The chart handed to the server, drawn, written to the clipboard and pasted into the object.
void drawChart(HWND form, LPCSTR destination, const ChartData& data, int32_t chartType, bool percent,
               bool legendsAsLabels, bool fromTable) {
  int kind = chartType & 0xFF;
  bool pie = kind == 1 || kind == 2, hasLabels = !data.labels.empty(), hasLegend = !data.legends.empty();
  ChartServer& s = chartServer();
  int16_t window = s.openWindow(0.25, 0.06, 0.5, 0.4, 1000.0, 128, 4, "");
  WORD style = chartStyle(chartType);
  if (percent) style |= 0x1800;
  if (pie && legendsAsLabels) style |= 1;
  std::vector<LPCSTR> labelPointers = pointers(data.labels), legendPointers = pointers(data.legends);
  auto rows = static_cast<int16_t>(data.rows), columns = static_cast<int16_t>(data.columns);
  if (hasLabels && !percent && !legendsAsLabels) s.labels(rows, labelPointers.data());
  if (pie) {
    if (hasLabels && hasLegend) s.legend(rows, labelPointers.data());
  } else if (hasLegend) {
    s.legend(columns, legendPointers.data());
  }
  s.amp(rows, columns, data.values.data());
  if (fromTable && kind == 9) {
    std::vector<double> five(data.values.size(), 5.0);
    s.dist(rows, five.data());
  }
  s.show(static_cast<int16_t>(kind), static_cast<int16_t>(style), static_cast<int16_t>(kind == 9 || kind == 11 ? 8 : 0));
  // Drawn at the size of the object that shows it, so that nothing is squeezed.
  RECT shown{};
  if (s.pictureSize != nullptr && destinationRect(form, destination, &shown)) {
    s.pictureSize(static_cast<int16_t>(shown.right - shown.left), static_cast<int16_t>(shown.bottom - shown.top));
  }
  s.clipWrite(0.0, 0.0, 1.0, 1.0, 2, 1);
  if (CLIPPASTEOBJECT(form, destination) != 0 && OpenClipboard(form)) {
    EmptyClipboard();
    CloseClipboard();
  }
  s.reset();
  s.closeWindow(&window);
}

}  // namespace

int32_t CREATECHART(HWND form, LPCSTR destination, LPCSTR sourceName, LPCSTR rangeText, int32_t chartType,
                      LPCSTR labelText, LPCSTR legendText) {
  if (!loadServer()) return 0;
  ObjectRef object = findObjectRef(form, sourceName);
  if (!object || (object.kind != kKindTable && object.kind != kKindSpreadsheet)) return 0;
  int kind = chartType & 0xFF;
  bool pie = kind == 1 || kind == 2;
  std::string labelColumn = upper(labelText), legend = legendText != nullptr ? legendText : "";
  bool percent = false, legendsAsLabels = false;
  if (labelColumn == "%") {
    if (!pie) return 0;
    percent = true;
    if (!legend.empty()) labelColumn = upper(legend.c_str());
  } else if (labelColumn.empty() && pie) {
    labelColumn = upper(legend.c_str());
    legendsAsLabels = true;
  }
  ChartRange range;
  if (!parseChartRange(rangeText, &range)) return 0;
  long cells = static_cast<long>(range.lastRow - range.firstRow + 1) * (range.lastColumn - range.firstColumn + 1);
  if (cells > kMaxChartValues) return 0;
  int labelNumber = 0;
  if (!labelColumn.empty() && labelColumn != "0" && labelColumn != "%") {
    labelNumber = columnNumber(labelColumn);
    if (labelNumber == 0) return 0;
  }
  ChartData data;
  if (object.kind == kKindSpreadsheet) {
    if (object.window == 0) return 0;
    data = readChart(SheetSource(object.window), range, labelNumber, legend);
  } else {
    TableContents contents{object.data, 0};
    {
      FormView view(formOfWindow(form));
      contents.index = static_cast<HGLOBAL>(view.object(object.index).palette());
    }
    if (contents.text == 0) return 0;
    data = readChart(TableSource(form, sourceName, contents), range, labelNumber, legend);
  }
  drawChart(form, destination, data, chartType, percent, legendsAsLabels, object.kind == kKindTable);
  return 1;
}

namespace {

// The last running form of a task closes the chart server.
const bool kChartHookRegistered = [] {
  registerFormHook(FormHook::kCloseChartServer, [](HWND, LPARAM) { _CLOSEGSW(); });
  return true;
}();

}  // namespace

PLT_API WORD _CLOSEGSW() {
  PLT_ENTRY(1);
  ChartServer& s = chartServer();
  if (!s.loaded) return 1;
  s.close();
  s.closeServer();
  FreeLibrary(s.module);
  s = ChartServer{};
  return 1;
}

PLT_API int16_t PLGSCREATECHART(HWND formWindow, LPCSTR destination, LPCSTR source, LPCSTR range, LONG chartType,
                                LPCSTR labelColumn, LPCSTR legendRow) {
  PLT_ENTRY(0);
  return static_cast<int16_t>(CREATECHART(formWindow, destination, source, range, chartType, labelColumn, legendRow));
}

namespace plt::forms {

namespace {

bool runChartBuiltin(BuiltinCall& call) {
  if (call.code != kBiGsCreateChart) return false;
  const BuiltinCall& a = call;
  call.result.number = CREATECHART(call.context.formWindow, a[0].text, a[1].text, a[2].text, a[3].number, a[4].text,
                                   a[5].text);
  return true;
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kChart, runChartBuiltin);

}  // namespace plt::forms

// The compiler's actions over the grammar rules, the ordering check and the compile entries.
#include "lang/compiler.h"

#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "lang/report_lang.h"

namespace report {
namespace {

// Compiles a report description into a ReportLayout and, for the exported entry, into a block
// tree. The parser calls act with a rule number as it goes, and the actions fill the layout in
// place, mostly by changing the last font, column or break added. Since font and alignment clauses
// look the same everywhere, flags set and cleared by the section rules tell which object they
// belong to. A semantic error does not stop the parse, so the result is rejected afterwards if any
// message was shown. The ordering indexes are checked last, and a shared busy flag turns away
// overlapping calls.
enum class TextTarget { None, Header, Footer };

class Compiler : public ReportActions {
 public:
  explicit Compiler(ReportErrors& errors) : errors_(errors) {}
  ReportLayout layout;

  void act(int rule, const TokenValue* v) override {
    switch (rule) {
      case 6: defineFont(v[0].integer, v[1].text, v[2].integer); break;
      case 12: case 13: case 14: case 15:
        // Styles after a rejected font must not land on the font before it, so fontAdded_ is
        // tested. Rule 14 picks kStyleBits[2], which is 8 for strikeout.
        if (fontAdded_ && !layout.fonts.empty()) layout.fonts.back().style |= kStyleBits[rule - 12];
        break;
      case 2: layout.hasFonts = true; break;
      case 16: layout.page = PageDef{}; inPage_ = true; break;
      case 17: inPage_ = false; break;
      case 19: case 20: if (layout.page) layout.page->orientation = static_cast<int16_t>(rule - 19); break;
      // The parser runs this before the margin rule that uses the number, so lastNumber_ is
      // current when rules 24 to 27 arrive.
      case 77: case 78: lastNumber_ = v[0].real; break;
      case 24: case 25: case 26: margins_[rule - 24] = lastNumber_; break;
      case 27:
        margins_[3] = lastNumber_;
        // The page gets its margins only with the fourth number, all at once.
        if (layout.page) std::memcpy(layout.page->margins, margins_, sizeof(margins_));
        break;
      // Rule 30, no unit given, has no action and leaves the default 0 for inches.
      case 28: case 29: if (layout.page) layout.page->unit = rule == 28 ? 1 : 0; break;
      case 32: setFont(v[0].integer); break;
      case 34: case 35: case 36: setAlignment(static_cast<uint8_t>(rule - 34)); break;
      case 38: case 41:
        // Set before the font and alignment rules that follow the text, which use it to choose
        // between header and footer.
        target_ = rule == 38 ? TextTarget::Header : TextTarget::Footer;
        if (layout.page) copyText(rule == 38 ? layout.page->header : layout.page->footer, 128, v[0].text);
        break;
      case 44: layout.hasColumns = true; inColumns_ = true; break;
      case 45: inColumns_ = false; break;
      // The record is added before its number is checked, because the column's font and alignment
      // arrive ahead of rule 50.
      case 48: layout.columns.emplace_back(); inColumn_ = true; break;
      case 49: inColumn_ = false; break;
      case 50: storeColumn(v[0].integer, v[1].text, v[2].real); break;
      case 52: if (!layout.columns.empty()) layout.columns.back().orderIndex = static_cast<uint8_t>(v[0].integer); break;
      case 53: if (!layout.columns.empty()) layout.columns.back().orderIndex = 0; break;
      case 54: case 55: if (!layout.columns.empty()) layout.columns.back().orderDirection = static_cast<uint8_t>(rule - 53); break;
      case 56: layout.hasComputes = true; inComputes_ = true; break;
      case 57: inComputes_ = false; break;
      case 61: layout.breaks.emplace_back(); break;
      case 62:
        // Column 0 stands for the report totals and needs no defined column.
        if (v[0].integer != 0 && !columnExists(v[0].integer)) errors_.semantic(524, v[0].integer);
        else if (!layout.breaks.empty()) layout.breaks.back().column = v[0].integer;
        break;
      case 66: case 67: storeComputeColumn(v[0].integer, rule == 66 ? v[1].text : ""); break;
      case 69: case 70: case 71: case 72: case 73: case 74: case 75: case 76:
        if (!layout.breaks.empty()) {
          ComputeDef op;
          // Rules 69 to 76 map to ComputeOperation 1 to 8: SUM is rule 70 and gives 2.
          op.operation = static_cast<uint8_t>(rule - 68);
          layout.breaks.back().computes.push_back(op);
        }
        break;
      default: break;
    }
  }

 private:
  static constexpr uint8_t kStyleBits[4] = {1, 2, 8, 4};  // BOLD, UNDERLINE, STRIKEOUT, ITALIC

  static void copyText(char* out, size_t size, const char* text) {
    std::strncpy(out, text, size - 1);
    out[size - 1] = 0;
  }

  void defineFont(int16_t number, const char* face, int16_t points) {
    fontAdded_ = false;
    // Fonts must be numbered 1, 2, 3 in order, which lets font n be found as fonts[n - 1].
    if (number != static_cast<int16_t>(layout.fonts.size() + 1)) {
      errors_.semantic(521, number);
      return;
    }
    FontDef font;
    copyText(font.face, 32, face);
    font.points = points;
    layout.fonts.push_back(font);
    fontAdded_ = true;
  }

  bool columnExists(int16_t n) const {
    // A column whose number was rejected keeps number 0 and so does not count as existing.
    return n >= 1 && n <= static_cast<int16_t>(layout.columns.size()) && layout.columns[n - 1].number == n;
  }

  void setFont(int16_t n) {
    if (n < 1 || n > static_cast<int16_t>(layout.fonts.size())) {
      errors_.semantic(522, n);
      return;
    }
    // The order of the tests matters: inside a column both inColumn_ and inColumns_ are set, and
    // the column must win over the title.
    if (inPage_ && layout.page) {
      if (target_ == TextTarget::Header) layout.page->headerFont = n;
      else if (target_ == TextTarget::Footer) layout.page->footerFont = n;
    } else if (inColumn_ && !layout.columns.empty()) {
      layout.columns.back().font = n;
    } else if (inColumns_) {
      layout.titleFont = n;
    } else if (inComputes_ && !layout.breaks.empty()) {
      layout.breaks.back().font = n;
    }
  }

  void setAlignment(uint8_t a) {
    if (inPage_ && layout.page) {
      if (target_ == TextTarget::Header) layout.page->headerAlign = a;
      else if (target_ == TextTarget::Footer) layout.page->footerAlign = a;
    } else if (inColumn_ && !layout.columns.empty()) {
      layout.columns.back().align = a;
    } else if (inColumns_) {
      layout.titleAlign = a;
    } else if (inComputes_ && !layout.breaks.empty() && !layout.breaks.back().computes.empty()) {
      // The operation rule has already added the compute when its alignment is parsed, so the last
      // one is meant.
      layout.breaks.back().computes.back().align = a;
    }
  }

  void storeColumn(int16_t number, const char* title, float width) {
    if (layout.columns.empty()) return;
    // Rule 48 has already added this column, so the number must equal the size, without the + 1
    // used for fonts.
    if (number != static_cast<int16_t>(layout.columns.size())) {
      errors_.semantic(523, number);
      return;
    }
    ColumnDef& column = layout.columns.back();
    column.number = number;
    copyText(column.title, 128, title);
    column.width = width;
  }

  void storeComputeColumn(int16_t n, const char* label) {
    if (!columnExists(n)) {
      errors_.semantic(524, n);
      return;
    }
    if (layout.breaks.empty() || layout.breaks.back().computes.empty()) return;
    ComputeDef& op = layout.breaks.back().computes.back();
    op.column = n;
    copyText(op.label, 64, label);
  }

  ReportErrors& errors_;
  bool inPage_ = false, inColumn_ = false, inColumns_ = false, inComputes_ = false, fontAdded_ = false;
  TextTarget target_ = TextTarget::None;
  float lastNumber_ = 0;
  float margins_[4] = {};
};

// Among the ordered columns, the highest ordering index must equal their number.
bool orderingHolds(const ReportLayout& layout) {
  // Two ordered columns with indexes 1 and 2 pass; 1 and 3 fail, as 3 is not 2. With no ordered
  // column both values are 0 and the check passes.
  int ordered = 0, highest = 0;
  for (const ColumnDef& c : layout.columns) {
    if (c.orderDirection == 0) continue;
    ++ordered;
    highest = std::max<int>(highest, c.orderIndex);
  }
  return highest == ordered;
}

bool busy = false;

}  // namespace

// Returns a reference so that callers can set the flag as well as test it.
bool& reportBusy() { return busy; }

std::optional<ReportLayout> compileLayout(HGLOBAL hDescription) {
  if (!hDescription) return std::nullopt;
  platform::LockedBlock<const char> locked(hDescription);
  const char* text = locked.get();
  if (!text) return std::nullopt;
  uint32_t size = static_cast<uint32_t>(GlobalSize(hDescription));
  // The block size bounds the search, so a text that fills its block without a NUL is still read
  // within it.
  uint32_t length = static_cast<uint32_t>(strnlen(text, size));
  ReportLexer lexer(text, length);
  ReportErrors errors(lexer);
  Compiler compiler(errors);
  int failed = REPORTPARSE(lexer, compiler, errors);
  // The lexer reads straight from the locked memory, so the lock has to last until the parse is
  // over.
  locked.unlock();
  // Both tests are needed: after a semantic error the parser can still accept the text and return
  // 0.
  if (failed || errors.shown()) return std::nullopt;
  if (!orderingHolds(compiler.layout)) {
    errors.ordering();
    return std::nullopt;
  }
  return std::move(compiler.layout);
}

HGLOBAL REPORTCOMPILE(HGLOBAL hDescription) {
  std::optional<ReportLayout> layout = compileLayout(hDescription);
  return layout ? writeCompiledReport(*layout) : 0;
}

}  // namespace report

extern "C" PLT_API HGLOBAL RP_INTERPRETE(HGLOBAL hDescription) {
  // A call made while another is running returns 0 and leaves the flag to its owner.
  if (report::reportBusy()) return 0;
  report::reportBusy() = true;
  HGLOBAL result = report::REPORTCOMPILE(hDescription);
  report::reportBusy() = false;
  return result;
}

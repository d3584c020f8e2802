// The parser of report descriptions and the messages of a compilation.
//
// The grammar (rule numbers are those the compiler's actions are tied to):
//   1  report      : REPORT LAYOUT fonts page columns computes
//   2,3 fonts      : FONTS fontlist | empty            4,5 fontlist : fontlist fontdef | fontdef
//   7  fontdef     : INT STRING INT (6) styles         8-11 styles  : style... | empty
//   12-15 style    : BOLD | UNDERLINE | STRIKEOUT | ITALIC
//   17,18 page     : PAGE (16) orientation margins header footer | empty
//   19-21 orientation : PORTRAIT | LANDSCAPE | empty
//   22,23 margins  : MARGINS number (24) number (25) number (26) number (27) unit | empty
//   28-30 unit     : CM | INCH | empty                 31 textattr : fontref alignment
//   32,33 fontref  : FONT INT | empty                  34-37 alignment : LEFT | RIGHT | CENTER | empty
//   39,40 header   : HEADER STRING (38) textattr | empty
//   42,43 footer   : FOOTER STRING (41) textattr | empty
//   45 columns     : COLUMNS (44) textattr column...
//   51 column      : INT (48) STRING textattr WIDTH (49) number (50) ordering
//   52,53 ordering : ascdesc INT | empty               54,55 ascdesc : ASC | DESC
//   57,58 computes : COMPUTES (56) break... | empty
//   63 break       : BREAK (61) ON INT (62) fontref compute...
//   66-68 compute  : operation ON INT STRING alignment | operation ON INT | operation
//   69-76 operation: LABEL | SUM | AVG | MAX | MIN | COUNT | BREAKLINE | BREAKPAGE
//   77,78 number   : INT | REAL
// The parser is predictive with one token of lookahead, read only when a decision needs it, so
// that every action runs after the same tokens as in a table-driven LALR(1) parse of this grammar
// and errors are found at the same token.
#include <cstdio>
#include <cstring>
#include <string>

#include "lang/report_lang.h"
#include "print/print_api.h"

namespace report {
namespace {

std::string lastMessage;
std::string lastCaption;

std::string LoadText(int id) {
  char buffer[64] = {};
  if (LoadString(ModuleInstance(), static_cast<UINT>(id), buffer, 51) <= 0) return {};
  return buffer;
}

struct SyntaxError {};

class Parser {
 public:
  Parser(ReportLexer& lexer, ReportActions& actions) : lexer_(lexer), actions_(actions) {}

  void Report() {
    Expect(kTokReport);
    Expect(kTokLayout);
    Fonts();
    Page();
    Columns();
    Computes();
    Act(1);
    Expect(kTokEnd);
  }

 private:
  int16_t Peek() {
    if (!waiting_) {
      int16_t token = lexer_.Next();
      lookahead_ = token < 0 ? kTokEnd : token;
      waiting_ = true;
    }
    return lookahead_;
  }
  TokenValue Take() {
    Peek();
    waiting_ = false;
    return lexer_.value();
  }
  bool Accept(int16_t token) {
    if (Peek() != token) return false;
    Take();
    return true;
  }
  TokenValue Expect(int16_t token) {
    if (Peek() != token) throw SyntaxError{};
    return Take();
  }
  void Act(int rule, const TokenValue* values = nullptr) { actions_.Act(rule, values); }

  void Fonts() {
    if (!Accept(kTokFonts)) return Act(3);
    do FontDef();
    while (Peek() == kTokInt);
    Act(2);
  }
  void FontDef() {
    TokenValue v[3] = {Expect(kTokInt), Expect(kTokString), Expect(kTokInt)};
    Act(6, v);
    for (;;) {
      int16_t t = Peek();
      int rule = t == kTokBold ? 12 : t == kTokUnderline ? 13 : t == kTokStrikeout ? 14 : t == kTokItalic ? 15 : 0;
      if (!rule) break;
      Take();
      Act(rule);
    }
    Act(7);
  }

  void Page() {
    if (!Accept(kTokPage)) return Act(18);
    Act(16);
    if (Accept(kTokPortrait)) Act(19);
    else if (Accept(kTokLandscape)) Act(20);
    else Act(21);
    if (Accept(kTokMargins)) {
      for (int rule : {24, 25, 26, 27}) {
        TokenValue n = Number();
        Act(rule, &n);
      }
      if (Accept(kTokCm)) Act(28);
      else if (Accept(kTokInch)) Act(29);
      else Act(30);
      Act(22);
    } else {
      Act(23);
    }
    HeadFoot(kTokHeader, 38, 39, 40);
    HeadFoot(kTokFooter, 41, 42, 43);
    Act(17);
  }
  void HeadFoot(int16_t keyword, int textRule, int doneRule, int emptyRule) {
    if (!Accept(keyword)) return Act(emptyRule);
    TokenValue text = Expect(kTokString);
    Act(textRule, &text);
    TextAttr();
    Act(doneRule);
  }

  TokenValue Number() {
    if (Peek() == kTokInt) {
      TokenValue v = Take();
      v.real = v.integer;
      Act(77, &v);
      return v;
    }
    TokenValue v = Expect(kTokReal);
    Act(78, &v);
    return v;
  }

  void FontRef() {
    if (!Accept(kTokFont)) return Act(33);
    TokenValue n = Expect(kTokInt);
    Act(32, &n);
  }
  void Alignment() {
    if (Accept(kTokLeft)) Act(34);
    else if (Accept(kTokRight)) Act(35);
    else if (Accept(kTokCenter)) Act(36);
    else Act(37);
  }
  void TextAttr() {
    FontRef();
    Alignment();
    Act(31);
  }

  void Columns() {
    Expect(kTokColumns);
    Act(44);
    TextAttr();
    do Column();
    while (Peek() == kTokInt);
    Act(45);
  }
  void Column() {
    TokenValue v[3];
    v[0] = Expect(kTokInt);
    Act(48);
    v[1] = Expect(kTokString);
    TextAttr();
    Expect(kTokWidth);
    Act(49);
    v[2] = Number();
    Act(50, v);
    int16_t t = Peek();
    if (t == kTokAsc || t == kTokDesc) {
      Take();
      Act(t == kTokAsc ? 54 : 55);
      TokenValue index = Expect(kTokInt);
      Act(52, &index);
    } else {
      Act(53);
    }
    Act(51);
  }

  void Computes() {
    if (!Accept(kTokComputes)) return Act(58);
    Act(56);
    do Break();
    while (Peek() == kTokBreak);
    Act(57);
  }
  void Break() {
    Expect(kTokBreak);
    Act(61);
    Expect(kTokOn);
    TokenValue column = Expect(kTokInt);
    Act(62, &column);
    FontRef();
    do Compute();
    while (OperationRule(Peek()) != 0);
    Act(63);
  }
  static int OperationRule(int16_t t) {
    switch (t) {
      case kTokLabel: return 69;
      case kTokSum: return 70;
      case kTokAvg: return 71;
      case kTokMax: return 72;
      case kTokMin: return 73;
      case kTokCount: return 74;
      case kTokBreakLine: return 75;
      case kTokBreakPage: return 76;
      default: return 0;
    }
  }
  void Compute() {
    int rule = OperationRule(Peek());
    if (!rule) throw SyntaxError{};
    Take();
    Act(rule);
    if (!Accept(kTokOn)) return Act(68);
    TokenValue v[2];
    v[0] = Expect(kTokInt);
    if (Peek() != kTokString) return Act(67, v);
    v[1] = Take();
    Alignment();
    Act(66, v);
  }

  ReportLexer& lexer_;
  ReportActions& actions_;
  int16_t lookahead_ = 0;
  bool waiting_ = false;
};

}  // namespace

int REPORTPARSE(ReportLexer& lexer, ReportActions& actions, ReportErrors& errors) {
  Parser parser(lexer, actions);
  try {
    parser.Report();
  } catch (const SyntaxError&) {
    errors.Syntax();
    return 1;
  }
  return 0;
}

void ReportErrors::Show(const char* text, const char* caption) {
  if (shown_) return;
  shown_ = true;
  lastMessage = text;
  lastCaption = caption;
  MessageBox(0, text, caption, MB_OK | MB_ICONHAND | MB_TASKMODAL);
}

void ReportErrors::Syntax() {
  char text[200] = {};
  int16_t token = lexer_.lastToken();
  int line = lexer_.tokenLine();
  const TokenValue& v = lexer_.value();
  if (token == kTokEnd) {
    std::snprintf(text, sizeof(text), "%s", LoadText(531).c_str());
  } else if (token == kTokWord) {
    std::snprintf(text, sizeof(text), LoadText(532).c_str(), line, v.text);
  } else if (token == kTokString) {
    std::snprintf(text, sizeof(text), LoadText(528).c_str(), line, v.text);
  } else if (token == kTokReal) {
    int whole = static_cast<int>(v.real);
    unsigned hundredths = static_cast<unsigned>((v.real - whole) * 100) % 100;
    char head[80];
    std::snprintf(head, sizeof(head), LoadText(530).c_str(), line);
    std::snprintf(text, sizeof(text), "%s%li.%.2u", head, static_cast<long>(whole), hundredths);
  } else if (token == kTokInt) {
    std::snprintf(text, sizeof(text), LoadText(529).c_str(), line, v.integer);
  } else if (token == kTokOpenString) {
    std::snprintf(text, sizeof(text), LoadText(533).c_str(), line);
  } else if (KeywordName(token)) {
    std::snprintf(text, sizeof(text), LoadText(534).c_str(), line, v.text);
  } else if (token >= 32 && token <= 126) {
    std::snprintf(text, sizeof(text), LoadText(535).c_str(), line, lexer_.column(), token);
  } else {
    std::snprintf(text, sizeof(text), LoadText(536).c_str(), line, token);
  }
  Show(text, "syntax error");
}

void ReportErrors::Semantic(int stringId, int number) {
  char head[64] = {}, tail[120] = {}, text[200] = {};
  std::snprintf(head, sizeof(head), LoadText(526).c_str(), lexer_.tokenLine());
  std::snprintf(tail, sizeof(tail), LoadText(stringId).c_str(), number);
  std::snprintf(text, sizeof(text), "%s%s", head, tail);
  Show(text, LoadText(527).c_str());
}

void ReportErrors::Ordering() { Show(LoadText(525).c_str(), LoadText(527).c_str()); }

const char* LastReportMessage() { return lastMessage.c_str(); }
const char* LastReportCaption() { return lastCaption.c_str(); }

}  // namespace report

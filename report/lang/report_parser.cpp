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

std::string loadText(int id) {
  char buffer[64] = {};
  if (LoadString(moduleInstance(), static_cast<UINT>(id), buffer, 51) <= 0) return {};
  return buffer;
}

struct SyntaxError {};

class Parser {
 public:
  Parser(ReportLexer& lexer, ReportActions& actions) : lexer_(lexer), actions_(actions) {}

  void parseReport() {
    expect(kTokReport);
    expect(kTokLayout);
    parseFonts();
    parsePage();
    parseColumns();
    parseComputes();
    act(1);
    expect(kTokEnd);
  }

 private:
  int16_t peek() {
    if (!waiting_) {
      int16_t token = lexer_.nextToken();
      lookahead_ = token < 0 ? static_cast<int16_t>(kTokEnd) : token;
      waiting_ = true;
    }
    return lookahead_;
  }
  TokenValue take() {
    peek();
    waiting_ = false;
    return lexer_.value();
  }
  bool accept(int16_t token) {
    if (peek() != token) return false;
    take();
    return true;
  }
  TokenValue expect(int16_t token) {
    if (peek() != token) throw SyntaxError{};
    return take();
  }
  void act(int rule, const TokenValue* values = nullptr) { actions_.act(rule, values); }

  void parseFonts() {
    if (!accept(kTokFonts)) return act(3);
    do parseFontDef();
    while (peek() == kTokInt);
    act(2);
  }
  void parseFontDef() {
    TokenValue v[3] = {expect(kTokInt), expect(kTokString), expect(kTokInt)};
    act(6, v);
    for (;;) {
      int16_t t = peek();
      int rule = t == kTokBold ? 12 : t == kTokUnderline ? 13 : t == kTokStrikeout ? 14 : t == kTokItalic ? 15 : 0;
      if (!rule) break;
      take();
      act(rule);
    }
    act(7);
  }

  void parsePage() {
    if (!accept(kTokPage)) return act(18);
    act(16);
    if (accept(kTokPortrait)) act(19);
    else if (accept(kTokLandscape)) act(20);
    else act(21);
    if (accept(kTokMargins)) {
      for (int rule : {24, 25, 26, 27}) {
        TokenValue n = parseNumber();
        act(rule, &n);
      }
      if (accept(kTokCm)) act(28);
      else if (accept(kTokInch)) act(29);
      else act(30);
      act(22);
    } else {
      act(23);
    }
    headFoot(kTokHeader, 38, 39, 40);
    headFoot(kTokFooter, 41, 42, 43);
    act(17);
  }
  void headFoot(int16_t keyword, int textRule, int doneRule, int emptyRule) {
    if (!accept(keyword)) return act(emptyRule);
    TokenValue text = expect(kTokString);
    act(textRule, &text);
    parseTextAttr();
    act(doneRule);
  }

  TokenValue parseNumber() {
    if (peek() == kTokInt) {
      TokenValue v = take();
      v.real = v.integer;
      act(77, &v);
      return v;
    }
    TokenValue v = expect(kTokReal);
    act(78, &v);
    return v;
  }

  void parseFontRef() {
    if (!accept(kTokFont)) return act(33);
    TokenValue n = expect(kTokInt);
    act(32, &n);
  }
  void parseAlignment() {
    if (accept(kTokLeft)) act(34);
    else if (accept(kTokRight)) act(35);
    else if (accept(kTokCenter)) act(36);
    else act(37);
  }
  void parseTextAttr() {
    parseFontRef();
    parseAlignment();
    act(31);
  }

  void parseColumns() {
    expect(kTokColumns);
    act(44);
    parseTextAttr();
    do parseColumn();
    while (peek() == kTokInt);
    act(45);
  }
  void parseColumn() {
    TokenValue v[3];
    v[0] = expect(kTokInt);
    act(48);
    v[1] = expect(kTokString);
    parseTextAttr();
    expect(kTokWidth);
    act(49);
    v[2] = parseNumber();
    act(50, v);
    int16_t t = peek();
    if (t == kTokAsc || t == kTokDesc) {
      take();
      act(t == kTokAsc ? 54 : 55);
      TokenValue index = expect(kTokInt);
      act(52, &index);
    } else {
      act(53);
    }
    act(51);
  }

  void parseComputes() {
    if (!accept(kTokComputes)) return act(58);
    act(56);
    do parseBreak();
    while (peek() == kTokBreak);
    act(57);
  }
  void parseBreak() {
    expect(kTokBreak);
    act(61);
    expect(kTokOn);
    TokenValue column = expect(kTokInt);
    act(62, &column);
    parseFontRef();
    do parseCompute();
    while (operationRule(peek()) != 0);
    act(63);
  }
  static int operationRule(int16_t t) {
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
  void parseCompute() {
    int rule = operationRule(peek());
    if (!rule) throw SyntaxError{};
    take();
    act(rule);
    if (!accept(kTokOn)) return act(68);
    TokenValue v[2];
    v[0] = expect(kTokInt);
    if (peek() != kTokString) return act(67, v);
    v[1] = take();
    parseAlignment();
    act(66, v);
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
    parser.parseReport();
  } catch (const SyntaxError&) {
    errors.syntax();
    return 1;
  }
  return 0;
}

void ReportErrors::show(const char* text, const char* caption) {
  if (shown_) return;
  shown_ = true;
  lastMessage = text;
  lastCaption = caption;
  MessageBox(0, text, caption, MB_OK | MB_ICONHAND | MB_TASKMODAL);
}

void ReportErrors::syntax() {
  char text[200] = {};
  int16_t token = lexer_.lastToken();
  int line = lexer_.tokenLine();
  const TokenValue& v = lexer_.value();
  if (token == kTokEnd) {
    std::snprintf(text, sizeof(text), "%s", loadText(531).c_str());
  } else if (token == kTokWord) {
    std::snprintf(text, sizeof(text), loadText(532).c_str(), line, v.text);
  } else if (token == kTokString) {
    std::snprintf(text, sizeof(text), loadText(528).c_str(), line, v.text);
  } else if (token == kTokReal) {
    int whole = static_cast<int>(v.real);
    unsigned hundredths = static_cast<unsigned>((v.real - whole) * 100) % 100;
    char head[80];
    std::snprintf(head, sizeof(head), loadText(530).c_str(), line);
    std::snprintf(text, sizeof(text), "%s%li.%.2u", head, static_cast<long>(whole), hundredths);
  } else if (token == kTokInt) {
    std::snprintf(text, sizeof(text), loadText(529).c_str(), line, v.integer);
  } else if (token == kTokOpenString) {
    std::snprintf(text, sizeof(text), loadText(533).c_str(), line);
  } else if (keywordName(token)) {
    std::snprintf(text, sizeof(text), loadText(534).c_str(), line, v.text);
  } else if (token >= 32 && token <= 126) {
    std::snprintf(text, sizeof(text), loadText(535).c_str(), line, lexer_.column(), token);
  } else {
    std::snprintf(text, sizeof(text), loadText(536).c_str(), line, token);
  }
  show(text, "syntax error");
}

void ReportErrors::semantic(int stringId, int number) {
  char head[64] = {}, tail[120] = {}, text[200] = {};
  std::snprintf(head, sizeof(head), loadText(526).c_str(), lexer_.tokenLine());
  std::snprintf(tail, sizeof(tail), loadText(stringId).c_str(), number);
  std::snprintf(text, sizeof(text), "%s%s", head, tail);
  show(text, loadText(527).c_str());
}

void ReportErrors::ordering() { show(loadText(525).c_str(), loadText(527).c_str()); }

const char* lastReportMessage() { return lastMessage.c_str(); }
const char* lastReportCaption() { return lastCaption.c_str(); }

}  // namespace report

// Parser and code generator of the script compiler. One pass over the tokens after a first scan
// that collects every SUB and FUNCTION header, so procedures can be called before they stand.
#include "pls_compiler.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "pls_call_graph.h"
#include "pls_frame_liveness.h"
#include "pls_lexer.h"
#include "script/builtins.h"
#include "script/plx_emitter.h"

namespace pltcomp {

namespace {

// kShort is INTEGER, kFixed a fixed-length string (STRING * n).
enum class Type { kLong, kShort, kByte, kDouble, kString, kFixed, kRecord, kNone };

// What a declaration gives a variable, a field or a parameter.
struct Kind {
  // A name without a suffix and without AS is a LONG.
  Type type = Type::kLong;
  size_t length = 0;       // a fixed string's bytes: its characters and the NUL
  std::string recordType;  // lower case name, for records
};

struct Field {
  std::string name;  // lower case
  Kind kind;
};

// The size is the plain sum of the field sizes, with no padding: a STRING * 5 (6 bytes) and an
// INTEGER (2 bytes) make 8. Record copies push this number as their byte count, so it must match
// the way newRecord lays out the fields.
struct RecordType {
  std::vector<Field> fields;
  size_t size = 0;
};

// What the compiler knows of a variable while it writes code; the address is settled later by the
// assembler from the symbol. For an indirect variable, type and length describe the variable
// pointed to, while the symbol itself is a 4-byte slot.
struct Variable {
  std::string symbol;
  Type type;
  std::string recordType;  // lower case name, for records
  size_t length = 0;       // for fixed strings
  bool indirect = false;   // a by-reference parameter: the symbol holds the variable's address
  size_t elements = 0;     // an array's number of elements, named "symbol.0", "symbol.1", ...
};

struct Parameter {
  Kind kind;
  bool byReference = false;
};

// A procedure of this library is reached by its label ("P1"), one of another library by its
// declaration ("D2"); the other of the two stays empty.
struct Procedure {
  std::string name;  // as written
  bool function = false;
  Type result = Type::kNone;
  std::vector<Parameter> params;
  std::string label;
  // False after the first scan and set when the body is compiled, which is how a second body of
  // the same name is noticed.
  bool defined = false;
  int line = 0, column = 0;
  // Declared in another library: "" for this library's own procedures.
  std::string library;
  bool otherScriptLibrary = false;  // a .PLX library (instruction 26), else an outside DLL (21)
  std::string declaration;
};

// Thrown by fail() and caught in two places: the first scan swallows it, compileSource turns it
// into the result's line, column and message.
struct Failure {
  int line, column;
  std::string message;
};

// Only A to Z are changed, so the result does not depend on the locale. The symbol tables are
// keyed by this form, which makes names case-insensitive.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

bool same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// BYTE has no suffix and can only be given with AS. An empty name is treated like one without a
// suffix, so back() is not called on it.
Type typeOfSuffix(const std::string& name) {
  switch (name.empty() ? ' ' : name.back()) {
    case '$': return Type::kString;
    case '#': case '!': return Type::kDouble;
    case '%': return Type::kShort;
    default: return Type::kLong;
  }
}

// The bytes a variable of a simple kind takes.
size_t sizeOf(Type t, size_t length = 0) {
  // These sizes must agree with the words of definitionOf: one is counted against the 64 KB limit
  // and used for copies and index steps, the other is what the assembler reads.
  switch (t) {
    case Type::kShort: return 2;
    case Type::kByte: return 1;
    case Type::kDouble: return 8;
    case Type::kString: return 256;
    case Type::kFixed: return length;
    default: return 4;
  }
}

std::string definitionOf(Type t, size_t length = 0) {
  switch (t) {
    case Type::kShort: return "short";
    case Type::kByte: return "byte";
    case Type::kDouble: return "double";
    case Type::kString: return "string 256";
    case Type::kFixed: return "string " + std::to_string(length);
    default: return "long";
  }
}

// The kind of value a variable gives in an expression.
Type valueOf(Type t) {
  // INTEGER and BYTE variables count as LONG once pushed, and a fixed string as an ordinary text.
  // Code that tests an expression's type can therefore compare with kString alone.
  if (t == Type::kShort || t == Type::kByte) return Type::kLong;
  return t == Type::kFixed ? Type::kString : t;
}

const char* typeName(Type t) {
  switch (t) {
    case Type::kString:
    case Type::kFixed: return "a text";
    case Type::kRecord: return "a record";
    case Type::kNone: return "no value";
    default: return "a number";
  }
}

bool isNumber(Type t) { return t == Type::kLong || t == Type::kShort || t == Type::kByte || t == Type::kDouble; }
bool isText(Type t) { return t == Type::kString || t == Type::kFixed; }

// A text as the assembler's quoted word.
std::string quoted(const std::string& text) {
  // Line breaks and tabs are written as escapes because the assembly is read as lines: a raw line
  // break would split the instruction. A text of a, quote, b becomes "a\"b".
  std::string q = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') q += '\\';
    if (c == '\n') {
      q += "\\n";
      continue;
    }
    if (c == '\r') {
      q += "\\r";
      continue;
    }
    if (c == '\t') {
      q += "\\t";
      continue;
    }
    q += c;
  }
  return q + "\"";
}

// A named variable for the debugger's table, by its assembler symbol.
struct NamedSymbol {
  // The offset in info stays 0 until compileSource looks the symbol up in the finished assembly.
  VariableInfo info;
  std::string symbol;
};

// Parser and generator in one: each parsing method reads its tokens and appends the assembly for
// them at once, so code order follows source order unless a method sets code_ aside. An object
// serves for one source, as labels, symbols and size counts are not reset.
class Compiler {
 public:
  explicit Compiler(std::vector<Token> tokens) : t_(std::move(tokens)) {}
  const std::vector<NamedSymbol>& named() const { return named_; }

  std::string run() {
    // The scan has to finish before the first statement is compiled: calls need the parameter
    // lists of procedures further down, and the call graph decides which calls get save markers.
    collectProcedures();
    while (!atEnd()) moduleStatement();
    for (const auto& [key, p] : procedures_) {
      if (p.library.empty() && !p.defined) fail(p.line, p.column, "\"" + p.name + "\" is declared but never defined");
    }
    // The three parts grow side by side during the pass and are joined only here, so a variable
    // made in the middle of a body still lands in the section before the code.
    return ".version 111\n.vars\n" + vars_ + ".code\n" + declarations_ + code_;
  }

 private:
  // ---- tokens ----
  const Token& peek(size_t ahead = 0) {
    // Looks past line ends only while ignoreLineEnds_ is raised, and then only past those whose
    // text is a newline. The walk stops at the end-of-file token, so a large `ahead` cannot leave
    // the vector.
    size_t k = at_;
    while (true) {
      while (ignoreLineEnds_ > 0 && t_[k].kind == TokenKind::kEndOfLine && t_[k].text == "\n") ++k;
      if (ahead == 0 || t_[k].kind == TokenKind::kEndOfFile) break;
      --ahead;
      ++k;
    }
    return t_[k];
  }
  const Token& next() {
    while (ignoreLineEnds_ > 0 && t_[at_].kind == TokenKind::kEndOfLine && t_[at_].text == "\n") ++at_;
    // The reference stays valid after later calls, because t_ does not change once the compiler is
    // built; parameters and arguments keep pointers to tokens on that ground.
    const Token& t = t_[at_];
    // A lexer error is thrown when its token is consumed, so an earlier mistake in the source is
    // reported first.
    if (t.kind == TokenKind::kError) fail(t, t.text);
    // The end-of-file token is not stepped over: further calls keep returning it and the index
    // stays in range.
    if (t.kind != TokenKind::kEndOfFile) ++at_;
    return t;
  }
  bool atEnd() {
    // Blank lines before the end have to be skipped first, or a trailing line break would be
    // handed to moduleStatement as a statement.
    skipLineEnds();
    return peek().kind == TokenKind::kEndOfFile;
  }
  void skipLineEnds() {
    while (t_[at_].kind == TokenKind::kEndOfLine) ++at_;
  }
  bool isWord(const Token& t, const char* word) { return t.kind == TokenKind::kName && same(t.text, word); }
  bool isSymbol(const Token& t, const char* symbol) { return t.kind == TokenKind::kSymbol && t.text == symbol; }
  bool acceptWord(const char* word) {
    if (!isWord(peek(), word)) return false;
    next();
    return true;
  }
  bool acceptSymbol(const char* symbol) {
    if (!isSymbol(peek(), symbol)) return false;
    next();
    return true;
  }
  void expectWord(const char* word) {
    if (!acceptWord(word)) fail(peek(), std::string("\"") + word + "\" expected");
  }
  void expectSymbol(const char* symbol) {
    if (!acceptSymbol(symbol)) fail(peek(), std::string("\"") + symbol + "\" expected");
  }
  const Token& expectName() {
    if (peek().kind != TokenKind::kName) fail(peek(), "a name expected");
    return next();
  }
  bool atLineEnd() { return peek().kind == TokenKind::kEndOfLine || peek().kind == TokenKind::kEndOfFile; }
  // The end of the file closes a statement as well as a line end does, so the last line needs no
  // line break.
  void endOfStatement() {
    if (!atLineEnd()) fail(peek(), "end of statement expected");
    next();
  }

  [[noreturn]] void fail(int line, int column, const std::string& message) { throw Failure{line, column, message}; }

  // Blocks, parentheses, argument lists, NOT and signs nest by recursion: past this depth the
  // source is refused where the level is passed, long before the stack is at risk.
  static constexpr int kMaxNesting = 200;
  class Nesting {
   public:
    // The check stands before the increment: when it throws, the destructor does not run, and the
    // count is still right. Level 200 is accepted, the next one refused.
    explicit Nesting(Compiler& c) : c_(c) {
      if (c_.nesting_ == kMaxNesting)
        c_.fail(c_.peek(), "statements or expressions nest deeper than " + std::to_string(kMaxNesting) + " levels");
      ++c_.nesting_;
    }
    ~Nesting() { --c_.nesting_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Compiler& c_;
  };
  [[noreturn]] void fail(const Token& t, const std::string& message) {
    // A lexer error at this place takes the place of the parser's own message, since "a name
    // expected" would hide what is really wrong with the text.
    if (t.kind == TokenKind::kError) fail(t.line, t.column, t.text);
    std::string m = message;
    if (t.kind == TokenKind::kName || t.kind == TokenKind::kSymbol) m += " (at \"" + t.text + "\")";
    fail(t.line, t.column, m);
  }

  // ---- the debugger's table of variables ----
  void noteVariable(const std::string& name, const Variable& v, bool moduleWide = false) {
    // A variable first used inside a procedure without DIM is module-wide; moduleWide keeps it
    // from being listed under that procedure.
    std::string procedure = current_ && !moduleWide ? current_->name : "";
    auto note = [&](const std::string& shown, const std::string& symbol, Type type, size_t length, bool indirect) {
      VariableInfo::Kind kind = type == Type::kShort ? VariableInfo::Kind::kShort
                              : type == Type::kByte ? VariableInfo::Kind::kByte
                              : type == Type::kDouble ? VariableInfo::Kind::kDouble
                              : isText(type) ? VariableInfo::Kind::kText : VariableInfo::Kind::kLong;
      auto size = static_cast<uint32_t>(sizeOf(type, length));
      VariableInfo info{procedure, shown, kind, 0, size};
      // A by-reference parameter is listed as a 4-byte reference, with the kind and size of the
      // variable it points to added so that its value can be shown.
      if (indirect) info = VariableInfo{procedure, shown, VariableInfo::Kind::kReference, 0, 4, kind, size};
      named_.push_back(NamedSymbol{info, symbol});
    };
    // Records and arrays are listed piece by piece under the names used in the source, such as
    // "customer.city" or "a(0)", because only the pieces have symbols the assembler knows.
    if (v.type == Type::kRecord) {
      for (const Field& f : records_[v.recordType].fields) note(name + "." + f.name, v.symbol + "." + f.name, f.kind.type, f.kind.length, false);
    } else if (v.elements) {
      for (size_t k = 0; k < v.elements; ++k) note(name + "(" + std::to_string(k) + ")", v.symbol + "." + std::to_string(k), v.type, 0, false);
    } else {
      note(name, v.symbol, v.type, v.length, v.indirect);
    }
  }

  // ---- output ----
  // A library's blocks are under 64 KB each: at most this many 4-byte instructions (the first
  // is the nop the layout supplies) and this many bytes of variables.
  static constexpr size_t kMaxInstructions = 0xFFFE / 4 - 1;
  static constexpr size_t kMaxVariableBytes = 0xFFFE;

  void emit(const std::string& instruction) {
    // At most 16,382 instructions: 65,534 / 4 is 16,383, less one for the nop. The error points at
    // the token consumed last, as the limit belongs to no single statement.
    if (++instructions_ > kMaxInstructions) fail(t_[at_ > 0 ? at_ - 1 : 0], "the code of the library exceeds 64 KB: split the script into libraries");
    // Labels, line tags and markers are added to code_ without this method and so are not counted.
    // Code that was set aside and is added again later was counted when it was first emitted.
    code_ += "  " + instruction + "\n";
  }
  void place(const std::string& label) { code_ += label + ":\n"; }
  std::string newLabel() { return "L" + std::to_string(++labels_); }
  // A new variable. One that the procedure being compiled owns (its parameters, its DIMs, its
  // scratch values) joins the procedure's frame, which a call that can lead back saves.
  Variable newVariable(Type type, size_t length = 0, bool shared = false) {
    // Space is reserved before the definition is written, so a library over the limit fails here
    // with a source position.
    reserveVariables(sizeOf(type, length));
    Variable v{"v" + std::to_string(++symbols_), type, "", length, false};
    vars_ += "  " + v.symbol + ": " + definitionOf(type, length) + "\n";
    // Names made outside a procedure or marked shared stay out of the frame: a recursive call must
    // leave their new values in place.
    if (current_ && !shared) frame_.push_back(v);
    return v;
  }
  std::string newSymbol(Type type) { return newVariable(type).symbol; }

  // A record variable: one variable a field, named "symbol.field".
  Variable newRecord(const Token& at, const std::string& recordType) {
    auto found = records_.find(recordType);
    if (found == records_.end()) fail(at, "type \"" + at.text + "\" is used before its TYPE");
    reserveVariables(found->second.size);
    Variable v{"v" + std::to_string(++symbols_), Type::kRecord, recordType, 0, false};
    // Only the fields are defined, "v7.city" and so on; "v7" alone is no symbol. They follow each
    // other in the order of the TYPE, which lets one copy of the record's size, starting at the
    // first field, move all of them.
    for (const Field& f : found->second.fields) {
      Variable field{v.symbol + "." + f.name, f.kind.type, "", f.kind.length, false};
      vars_ += "  " + field.symbol + ": " + definitionOf(f.kind.type, f.kind.length) + "\n";
      if (current_) frame_.push_back(field);
    }
    return v;
  }
  // front() needs at least one field, which recordType() ensures by refusing an empty TYPE.
  std::string firstField(const Variable& record) { return record.symbol + "." + records_[record.recordType].fields.front().name; }

  void reserveVariables(size_t bytes) {
    // The sum only grows; variables of a finished procedure keep their space for the whole
    // library.
    variableBytes_ += bytes;
    if (variableBytes_ > kMaxVariableBytes) fail(t_[at_ > 0 ? at_ - 1 : 0], "the variables of the library exceed 64 KB");
  }

  // ---- first scan: procedure headers ----
  // Also the names of the record types, and which procedures each procedure's body names.
  void collectProcedures() {
    // Walks the raw tokens by index and reads only the headers in full; bodies are searched for
    // names alone. Names are kept as pairs and matched with procedures_ after the loop, because a
    // body may name a procedure whose header has not been reached.
    bool lineStart = true;
    std::string caller;  // the procedure whose body the scan is in
    std::vector<std::pair<std::string, std::string>> named;
    for (at_ = 0; t_[at_].kind != TokenKind::kEndOfFile; ++at_) {
      const Token& t = t_[at_];
      if (t.kind == TokenKind::kEndOfLine) {
        lineStart = true;
        continue;
      }
      // END SUB closes the body for the call graph. Its second word is stepped over so that it is
      // not taken for the start of a new SUB.
      if (isWord(t, "END") && (isWord(t_[at_ + 1], "SUB") || isWord(t_[at_ + 1], "FUNCTION"))) {
        caller.clear();
        ++at_;
      } else if (lineStart && isWord(t, "TYPE") && t_[at_ + 1].kind == TokenKind::kName) {
        // records_ is still empty during this scan, so the names noted here are what lets a header
        // recognise "AS Customer" as a record type.
        recordNames_.insert(lower(t_[at_ + 1].text));
      } else if (!caller.empty() && t.kind == TokenKind::kName) {
        named.emplace_back(caller, lower(t.text));
      }
      if (lineStart && (isWord(t, "SUB") || isWord(t, "FUNCTION")) && !(at_ > 0 && isWord(t_[at_ - 1], "END"))) {
        if (t_[at_ + 1].kind == TokenKind::kName) caller = lower(t_[at_ + 1].text);
        // header() moves at_ through the parameters; the position is put back afterwards, so the
        // loop goes on right behind the keyword whether the header was read or failed.
        size_t keep = at_;
        ++at_;
        try {
          Procedure p = header(isWord(t, "FUNCTION"));
          p.defined = false;
          std::string key = lower(p.name);
          auto found = procedures_.find(key);
          // This failure is caught below like the others. The entry of the first definition stays,
          // and procedure() reports the second one when it gets there.
          if (found != procedures_.end() && found->second.label != "") fail(t, "\"" + p.name + "\" is defined twice");
          p.label = "P" + std::to_string(procedures_.size() + 1);
          procedures_[key] = p;
        } catch (const Failure&) {
          // The header is reported again where it is compiled. The error may have left a list's
          // line-end skipping raised: the rest of the scan and the compilation read lines again.
          ignoreLineEnds_ = 0;
        }
        at_ = keep;
      }
      lineStart = false;
    }
    at_ = 0;
    // A name counts as a call wherever it stands in the body, without looking at how it is used.
    // An edge too many leads to more saving than needed, while a missing one would let a recursive
    // call overwrite variables.
    for (const auto& [from, name] : named) {
      if (procedures_.count(name)) calls_.addCall(from, name);
    }
  }

  // Name, parameters and result of a SUB or FUNCTION header (after the keyword).
  Procedure header(bool function) {
    const Token& name = expectName();
    Procedure p;
    p.name = name.text;
    p.function = function;
    p.line = name.line;
    p.column = name.column;
    if (name.text.size() > 21) fail(name, "a procedure name has at most 21 characters");
    parametersAndResult(p);
    return p;
  }

  // "(a, BYREF b AS LONG, c AS Customer) [AS type]" after a procedure's name.
  void parametersAndResult(Procedure& p) {
    // The tokens run parallel to p.params and belong to the header read last. procedure() and
    // declare() use them for names and error positions before another header is read.
    paramTokens_.clear();
    if (acceptSymbol("(")) {
      ++ignoreLineEnds_;
      while (!isSymbol(peek(), ")")) {
        Parameter param;
        // By value is the default; BYVAL may be written but changes nothing.
        if (!acceptWord("BYVAL")) param.byReference = acceptWord("BYREF");
        const Token& name = expectName();
        param.kind.type = typeOfSuffix(name.text);
        if (acceptWord("AS")) param.kind = kindAfterAs();
        p.params.push_back(param);
        paramTokens_.push_back(&name);
        if (!acceptSymbol(",")) break;
      }
      expectSymbol(")");
      --ignoreLineEnds_;
    }
    // The suffix gives a function's type unless AS follows, and AS takes simple types only: a
    // function returns neither a record nor a fixed string.
    p.result = p.function ? typeOfSuffix(p.name) : Type::kNone;
    if (p.function && acceptWord("AS")) p.result = simpleType();
  }

  // The type after AS: a simple type, STRING * n or a record type's name.
  Kind kindAfterAs() {
    const Token& t = peek();
    // Record names are looked up before the built-in words, so a record type wins over a simple
    // type of the same name.
    if (t.kind == TokenKind::kName && (records_.count(lower(t.text)) || recordNames_.count(lower(t.text)))) {
      next();
      return Kind{Type::kRecord, 0, lower(t.text)};
    }
    if (isWord(t, "STRING") && isSymbol(peek(1), "*")) {
      next();
      next();
      const Token& n = next();
      if (n.kind != TokenKind::kInteger || n.integer < 1 || n.integer > 255) fail(n, "a fixed string holds 1 to 255 characters");
      // One byte is added for the NUL: STRING * 20 gets length 21, and the longest, 255
      // characters, takes 256 bytes like an ordinary STRING.
      return Kind{Type::kFixed, static_cast<size_t>(n.integer) + 1, ""};
    }
    return Kind{simpleType(), 0, ""};
  }

  Type simpleType() {
    const Token& t = expectName();
    if (same(t.text, "INTEGER")) return Type::kShort;
    if (same(t.text, "LONG")) return Type::kLong;
    if (same(t.text, "BYTE")) return Type::kByte;
    if (same(t.text, "DOUBLE") || same(t.text, "SINGLE")) return Type::kDouble;
    if (same(t.text, "STRING")) return Type::kString;
    fail(t, "INTEGER, LONG, BYTE, SINGLE, DOUBLE, STRING or a record type expected");
  }

  // ---- module level ----
  void moduleStatement() {
    const Token& t = peek();
    if (isWord(t, "SUB") || isWord(t, "FUNCTION")) return procedure();
    if (isWord(t, "DECLARE")) return declare();
    if (isWord(t, "TYPE")) return recordType();
    if (isWord(t, "DIM")) return dim(globals_);
    if (isWord(t, "CONST")) return constant();
    fail(t, "only SUB, FUNCTION, DECLARE, TYPE, DIM and CONST stand outside a procedure");
  }

  void procedure() {
    bool function = isWord(next(), "FUNCTION");
    // The header is parsed a second time, now with errors reported, and this also fills
    // paramTokens_ again for this procedure.
    Procedure given = header(function);
    endOfStatement();
    Procedure& p = procedures_[lower(given.name)];
    if (p.defined) fail(given.line, given.column, "\"" + given.name + "\" is defined twice");
    p.defined = true;
    // The pointer stays good while the body is compiled, as inserting into a std::map does not
    // move its other elements.
    current_ = &p;
    locals_.clear();
    frame_.clear();
    // Marker numbers start again in each procedure. That works because its markers are replaced,
    // within its own code, before the next procedure begins.
    callMarkers_ = 0;
    size_t start = code_.size();
    code_ += ".proc " + p.name + " " + std::to_string(p.params.size()) + "\n";
    place(p.label);
    // The return index lives in a variable of the frame, so a recursive call can save it like any
    // other value that is still needed.
    returnSymbol_ = newSymbol(Type::kLong);
    resultSymbol_ = function ? newSymbol(p.result) : "";
    exitLabel_ = newLabel();
    // A record passed by reference is copied in at the start and back out at the end: the
    // address it came with, and the procedure's own copy.
    std::vector<std::pair<std::string, Variable>> recordsByReference;
    std::vector<Variable> params;
    for (size_t k = 0; k < p.params.size(); ++k) {
      const Token& name = *paramTokens_[k];
      const Kind& kind = p.params[k].kind;
      std::string key = lower(name.text);
      if (locals_.count(key)) fail(name, "parameter \"" + name.text + "\" named twice");
      Variable v;
      if (kind.type == Type::kRecord) {
        v = newRecord(name, kind.recordType);
        if (p.params[k].byReference) recordsByReference.emplace_back(newSymbol(Type::kLong), v);
      } else if (p.params[k].byReference) {
        // The slot is made as a LONG because it holds an address; its type is then changed to that
        // of the variable pointed to. The copy already placed in frame_ stays a plain LONG, so a
        // save around a call keeps the address and not the value behind it.
        v = newVariable(Type::kLong);
        v.type = kind.type;
        v.length = kind.length;
        v.indirect = true;
      } else {
        v = newVariable(kind.type, kind.length);
      }
      locals_[key] = v;
      noteVariable(name.text, v);
      params.push_back(v);
    }
    // Arguments are popped last first (records from the record-reference stack, addresses and
    // values from the value stack), then the return index.
    size_t byReference = recordsByReference.size();
    // For parameters a, b, c the caller pushes the return index, then a, b, c; the pops here run
    // c, b, a, and the return index comes last. byReference counts down alongside, so each record
    // gets its own address slot.
    for (size_t k = params.size(); k-- > 0;) {
      const Variable& v = params[k];
      if (v.type == Type::kRecord && p.params[k].byReference) {
        emit("popl " + recordsByReference[--byReference].first);
      } else if (v.type == Type::kRecord) {
        copyRecord("pushi", v, false);
      } else if (v.indirect) {
        emit("popl " + v.symbol);
      } else {
        assign(v);
      }
    }
    emit("popl " + returnSymbol_);
    // Runs only after all arguments and the return index are off the stack. Each address is used
    // to fetch the caller's record into the local copy the body works on.
    for (const auto& [address, copy] : recordsByReference) {
      emit("pushi " + std::to_string(records_[copy.recordType].size));
      emit("pushr *" + address);
      copyRecord("pushi", copy, false);
    }
    byReferenceRecord_ = !recordsByReference.empty();
    // block() stops in front of the closing words, so the two next() calls after it consume END
    // and SUB or FUNCTION.
    block({function ? "END FUNCTION" : "END SUB"});
    next();
    next();
    endOfStatement();
    // EXIT SUB and EXIT FUNCTION jump here and not to a bare return, so records passed by
    // reference are still copied back.
    place(exitLabel_);
    for (const auto& [address, copy] : recordsByReference) {
      emit("pushi " + std::to_string(records_[copy.recordType].size));
      emit("pushr " + firstField(copy));
      emit("pushi " + std::to_string(records_[copy.recordType].size));
      emit("popr *" + address);
    }
    // The result goes under the return index, which ret needs on top; after the return the caller
    // finds the result on the stack.
    if (function) load(Variable{resultSymbol_, p.result, "", 0, false});
    emit("pushl " + returnSymbol_);
    emit("ret");
    // Only now is the whole body known, including jumps back from loop ends, so only now can it be
    // told which values are needed after each marked call.
    saveFrameAroundCalls(start);
    current_ = nullptr;
  }

  // Pushes the record's size and copies the record referenced on top of the record-reference
  // stack into it (popr), or pushes a reference to it (pushr).
  void copyRecord(const char* sizePush, const Variable& record, bool reference) {
    emit(std::string(sizePush) + " " + std::to_string(records_[record.recordType].size));
    emit((reference ? "pushr " : "popr ") + firstField(record));
  }

  // Calls that can lead back into the procedure left numbered markers: before such a call the
  // variables of the procedure's frame whose values are still needed after it are pushed, and
  // after it popped again (a function's result kept on top); see pls_frame_liveness.h.
  void saveFrameAroundCalls(size_t start) {
    std::string code = code_.substr(start);
    std::set<std::string> labels;
    for (const auto& [name, other] : procedures_) labels.insert(other.label);
    FrameCode procedure{&code, {}, &labels, current_->label, callMarkers_};
    for (const Variable& v : frame_) procedure.frame.push_back(v.symbol);
    std::vector<std::vector<bool>> saved = savedAroundCalls(procedure);
    for (size_t k = 0; k < callMarkers_; ++k) {
      std::string saves, restores;
      size_t instructions = 0;
      for (size_t j = 0; j < frame_.size(); ++j) {
        if (!saved[k][j]) continue;
        // Pushed in frame order here and popped in reverse below, as the stack requires. A fixed
        // string takes two instructions each way, its size and the push.
        for (const std::string& i : access(frame_[j], true)) saves += "  " + i + "\n", ++instructions;
      }
      for (size_t j = frame_.size(); j-- > 0;) {
        if (!saved[k][j]) continue;
        for (const std::string& i : access(frame_[j], false)) restores += "  " + i + "\n";
      }
      // The saves were added as text without emit(), so they are counted here, doubled because
      // each push line has a matching pop line. The limit is checked once after the loop.
      instructions_ += 2 * instructions;
      // When nothing has to be saved the replacement is empty and the marker line vanishes; no
      // marker may remain, since it is no instruction.
      replaceMarker(marker(kSaveMarker, k), saves, start);
      replaceMarker(marker(kRestoreMarker, k), restores, start);
    }
    if (instructions_ > kMaxInstructions) fail(t_[at_ > 0 ? at_ - 1 : 0], "the code of the library exceeds 64 KB: split the script into libraries");
  }
  // The line break is part of the marker: without it a search for "@save 1" would also hit "@save
  // 10".
  static std::string marker(const char* kind, size_t k) { return std::string("  ") + kind + " " + std::to_string(k) + "\n"; }

  // Replaces the `marker` line of the code from `start` on by `lines`.
  void replaceMarker(const std::string& marker, const std::string& lines, size_t start) {
    size_t at = code_.find(marker, start);
    if (at != std::string::npos) code_.replace(at, marker.size(), lines);
  }
  static constexpr const char* kSaveMarker = "@save";
  static constexpr const char* kRestoreMarker = "@restore";

  void declare() {
    next();
    bool function = false;
    if (acceptWord("FUNCTION")) {
      function = true;
    } else {
      expectWord("SUB");
    }
    const Token& name = expectName();
    std::string library;
    if (acceptWord("LIB")) {
      if (peek().kind != TokenKind::kText) fail(peek(), "the library's name in quotes expected");
      library = next().text;
      if (library.empty()) fail(name, "an empty library name");
    }
    // Without ALIAS the procedure is looked up in the library under the name used in the script.
    std::string alias = name.text;
    if (acceptWord("ALIAS")) {
      if (peek().kind != TokenKind::kText) fail(peek(), "the procedure's name in quotes expected");
      alias = next().text;
    }
    // CDECL: the procedure follows the C calling convention (its name is found with "_" before it).
    bool cdecl = !library.empty() && acceptWord("CDECL");
    Procedure p;
    p.name = name.text;
    p.function = function;
    p.line = name.line;
    p.column = name.column;
    parametersAndResult(p);
    endOfStatement();
    std::string key = lower(p.name);
    // Without LIB the line only repeats a header of this library. It is compared with the
    // definition found by the first scan and produces no code.
    if (library.empty()) {
      auto found = procedures_.find(key);
      if (found == procedures_.end()) fail(name, "\"" + p.name + "\" is declared but never defined");
      bool agrees = found->second.params.size() == p.params.size() && found->second.function == function;
      for (size_t k = 0; agrees && k < p.params.size(); ++k) agrees = found->second.params[k].byReference == p.params[k].byReference;
      if (!agrees) fail(name, "the declaration of \"" + p.name + "\" differs from its definition");
      return;
    }
    // The table already holds all headers of this library, so a clash with a procedure defined
    // further down is found here too.
    if (procedures_.count(key)) fail(name, "\"" + p.name + "\" is declared twice");
    p.library = library;
    std::string upperLibrary = library;
    for (char& c : upperLibrary) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // The extension is compared without regard to case, and a name must stand before it:
    // "tools.plx" is a script library, ".PLX" alone is not.
    p.otherScriptLibrary = upperLibrary.size() > 4 && upperLibrary.compare(upperLibrary.size() - 4, 4, ".PLX") == 0;
    std::string text = p.otherScriptLibrary ? alias + "@" + library : library + " " + alias;
    if (text.size() >= 128) fail(name, "the declaration's text is longer than 127 characters");
    if (p.params.size() > 16) fail(name, "more than 16 parameters");
    // A SUB gives 0 here too, so the check applies to functions only; it refuses BYTE as a result.
    if (declaredType(p.result) == 0 && p.function) fail(name, "a declared function gives LONG, INTEGER, DOUBLE or STRING");
    p.declaration = "D" + std::to_string(procedures_.size() + 1);
    if (cdecl && p.otherScriptLibrary) fail(name, "CDECL names a procedure of a native library");
    std::string line = ".decl " + p.declaration + " " + quoted(text) + (cdecl ? " cdecl " : " ") +
                       std::to_string(declaredType(p.result));
    for (size_t k = 0; k < p.params.size(); ++k) {
      const Parameter& param = p.params[k];
      // Another compiled library runs on its own variables: addresses and records of this one mean
      // nothing there.
      if (p.otherScriptLibrary && (param.byReference || param.kind.type == Type::kRecord))
        fail(*paramTokens_[k], "a procedure of another compiled library takes its arguments by value, and no records");
      if (declaredType(param.kind.type) == 0)
        fail(*paramTokens_[k], "a declared procedure's parameter is LONG, INTEGER, DOUBLE, STRING or a record");
      if (param.kind.type == Type::kRecord && !records_.count(param.kind.recordType))
        fail(*paramTokens_[k], "type \"" + param.kind.recordType + "\" is used before its TYPE");
      // In a script with one SUB, DECLARE SUB MessageBeep LIB "USER" (kind AS INTEGER) gives .decl
      // D2 "USER MessageBeep" 0 10: result 0 for none, then one number per parameter, with &
      // behind it when passed by reference.
      line += " " + std::to_string(declaredType(param.kind.type)) + (param.byReference ? "&" : "");
    }
    declarations_ += line + "\n";
    procedures_[key] = p;
  }

  // The type numbers of a .decl line. 0 means a type that cannot cross to another library (BYTE,
  // fixed strings), or no result.
  static int declaredType(Type t) {
    switch (t) {
      case Type::kLong: return 1;
      case Type::kString: return 2;
      case Type::kDouble: return 3;
      case Type::kRecord: return 9;
      case Type::kShort: return 10;
      default: return 0;
    }
  }

  void recordType() {
    next();
    const Token& name = expectName();
    endOfStatement();
    std::string key = lower(name.text);
    if (records_.count(key)) fail(name, "type \"" + name.text + "\" is defined twice");
    RecordType r;
    std::set<std::string> names;
    while (true) {
      skipLineEnds();
      // Both words are checked, so a field may be called "end" as long as TYPE does not follow it.
      if (isWord(peek(), "END") && isWord(peek(1), "TYPE")) break;
      if (peek().kind == TokenKind::kEndOfFile) fail(name, "TYPE without END TYPE");
      const Token& field = expectName();
      Kind kind{typeOfSuffix(field.text), 0, ""};
      if (acceptWord("AS")) kind = kindAfterAs();
      if (kind.type == Type::kRecord) fail(field, "a field is no record");
      std::string fieldName = lower(field.text);
      // Names are compared in lower case: "City" and "CITY" are the same field.
      if (!names.insert(fieldName).second) fail(field, "field named twice");
      r.fields.push_back(Field{fieldName, kind});
      r.size += sizeOf(kind.type, kind.length);
      endOfStatement();
    }
    next();
    next();
    endOfStatement();
    // An empty record would have no first field, and records are addressed by the symbol of that
    // field.
    if (r.fields.empty()) fail(name, "a type needs at least one field");
    // The type is entered only when complete, so variables of it can be made only after its END
    // TYPE.
    records_[key] = r;
  }

  void dim(std::map<std::string, Variable>& scope) {
    next();
    do {
      const Token& name = expectName();
      std::string key = lower(name.text);
      // Only the given scope is searched: a local DIM may hide a module variable of the same name,
      // but not a constant.
      if (scope.count(key) || constants_.count(key)) fail(name, "\"" + name.text + "\" is defined twice");
      // The dot separates record and field in a name, so find() would read "a.b" as field b of a
      // record a.
      if (name.text.find('.') != std::string::npos) fail(name, "a variable name holds no \".\"");
      // The bound is the last index, counted from 0: DIM a(9) makes 10 elements. 0 elements stands
      // for no array.
      size_t elements = acceptSymbol("(") ? upperBound() + 1 : 0;
      Kind kind{typeOfSuffix(name.text), 0, ""};
      if (acceptWord("AS")) kind = kindAfterAs();
      if (elements && (kind.type == Type::kRecord || kind.type == Type::kFixed))
        fail(name, "an array holds LONG, INTEGER, BYTE, DOUBLE or STRING values");
      Variable v = elements ? newArray(kind.type, elements)
                 : kind.type == Type::kRecord ? newRecord(name, kind.recordType) : newVariable(kind.type, kind.length);
      scope[key] = v;
      noteVariable(name.text, v);
    } while (acceptSymbol(","));
    endOfStatement();
  }

  // "n)" of DIM a(n): a whole number or an integer constant.
  size_t upperBound() {
    const Token& t = next();
    // The bound must be known while compiling, since each element gets its own symbol; a CONST
    // serves, a variable does not.
    const Token* value = t.kind == TokenKind::kName && constants_.count(lower(t.text)) ? &constants_[lower(t.text)] : &t;
    if (value->kind != TokenKind::kInteger || value->integer < 0 || value->integer > 0xFFFF) fail(t, "an array's upper bound is a whole number from 0 to 65535");
    expectSymbol(")");
    return static_cast<size_t>(value->integer);
  }

  // An array of `count` elements numbered from 0, laid out one after the other.
  Variable newArray(Type type, size_t count) {
    // The whole array is reserved before any element is made: DIM a(65535) AS BYTE needs 65,536
    // bytes, two more than allowed, and fails at once instead of after writing thousands of
    // definitions.
    reserveVariables(sizeOf(type) * count);
    Variable array{"v" + std::to_string(++symbols_), type, "", 0, false, count};
    for (size_t k = 0; k < count; ++k) {
      Variable element{array.symbol + "." + std::to_string(k), type, "", 0, false, 0};
      vars_ += "  " + element.symbol + ": " + definitionOf(type) + "\n";
      // Each element of a local array joins the frame separately, so a call that leads back saves
      // them one by one and a large array makes such calls costly.
      if (current_) frame_.push_back(element);
    }
    return array;
  }

  // "(index)" after an array's name: the element's address is computed into a scratch variable
  // (the run ends when the index lies outside the array); the element, reached through it.
  Variable element(const Variable& array) {
    expectSymbol("(");
    ++ignoreLineEnds_;
    const Token& at = peek();
    if (!isNumber(expression())) fail(at, "an index is a number");
    expectSymbol(")");
    --ignoreLineEnds_;
    // The scratch variables are shared by all array accesses. In a(b(1)) the inner element has
    // been loaded before the outer index is stored, so neither overwrites a value still needed.
    Variable index = shared("index", Type::kLong), address = shared("address", Type::kLong);
    std::string inside = newLabel();
    store(index);
    load(index);
    emit("pushl #0");
    emit("op lt");
    load(index);
    pushInteger(static_cast<long long>(array.elements) - 1);
    emit("op gt");
    emit("op or");
    // The two tests leave 1 when the index is outside. For DIM a(9) and index 10: 10 < 0 gives 0,
    // 10 > 9 gives 1, their OR is 1, the jump is not taken and the run ends.
    emit("jz " + inside);
    emit("end");
    place(inside);
    load(index);
    pushInteger(static_cast<long long>(sizeOf(array.type)));
    emit("op mul");
    // Address of element 0 plus index times size: a(3) of an INTEGER array lies 3 * 2 = 6 bytes
    // behind "a.0".
    emit("pusha " + array.symbol + ".0");
    emit("op add");
    store(address);
    // Marked indirect, so load() and store() go through the address. It has to be used before the
    // next array access, which reuses the same scratch variable.
    return Variable{address.symbol, array.type, "", 0, true};
  }

  // The array a name stands for when it is one.
  const Variable* arrayNamed(const Token& name) {
    // A dotted name is a record field and cannot be an array; asking find() for it could also fail
    // where the caller only wants to know.
    const Variable* v = name.text.find('.') == std::string::npos ? find(name) : nullptr;
    return v && v->elements ? v : nullptr;
  }

  // a(i) = value: the value is computed first, then the element's address.
  void elementAssignment(const Token& name, const Variable& array) {
    std::string saved;
    // The index is parsed first, but its code has to run last: in a(i) = b(j) the value's code
    // writes the same shared address. So the index code is collected in an empty code_, taken out,
    // and added behind the value's code.
    saved.swap(code_);
    Variable target = element(array);
    std::string addressing;
    addressing.swap(code_);
    code_.swap(saved);
    expectSymbol("=");
    Type value = expression();
    if (isText(target.type) != (value == Type::kString))
      fail(name, std::string("cannot store ") + typeName(value) + " in \"" + name.text + "\"");
    code_ += addressing;
    store(target);
  }

  void constant() {
    next();
    const Token& name = expectName();
    expectSymbol("=");
    bool negative = acceptSymbol("-");
    // A copy, because the sign is applied to it; the token itself must stay as read.
    Token value = next();
    // A minus is allowed before a number only; before a text it is refused.
    if (value.kind != TokenKind::kInteger && value.kind != TokenKind::kReal && (value.kind != TokenKind::kText || negative))
      fail(value, "a constant is a number or a text");
    if (negative) {
      value.integer = -value.integer;
      value.real = -value.real;
    }
    std::string key = lower(name.text);
    if (constants_.count(key) || globals_.count(key)) fail(name, "\"" + name.text + "\" is defined twice");
    // Constants are kept as tokens and pushed anew at each use; they take no variable space.
    constants_[key] = value;
    endOfStatement();
  }

  // ---- statements ----
  // Statements up to (not including) a line that starts with one of the enders ("END IF", "ELSE", ...).
  void block(const std::vector<std::string>& enders) {
    while (true) {
      skipLineEnds();
      const Token& t = peek();
      if (t.kind == TokenKind::kEndOfFile) fail(t, "\"" + enders.front() + "\" expected before the end of the file");
      for (const std::string& ender : enders) {
        // An ender with a blank is two tokens: "END IF" matches only when IF follows END, so a
        // plain END inside the block remains the statement that ends the run.
        size_t blank = ender.find(' ');
        if (blank == std::string::npos ? isWord(t, ender.c_str())
                                       : isWord(t, ender.substr(0, blank).c_str()) && isWord(peek(1), ender.substr(blank + 1).c_str()))
          return;
      }
      // Reaching the end of the procedure or the start of another means the ender is missing.
      // Stopping here names the block left open, where the next statement would give a misleading
      // error.
      if ((isWord(t, "END") && (isWord(peek(1), "SUB") || isWord(peek(1), "FUNCTION"))) || isWord(t, "SUB") || isWord(t, "FUNCTION"))
        fail(t, "\"" + enders.front() + "\" expected");
      statement();
    }
  }

  void statement() {
    // Each statement inside a block adds a level on top of those around it, and it is given back
    // on return.
    Nesting level(*this);
    const Token& t = peek();
    if (t.kind != TokenKind::kName) fail(t, "a statement expected");
    // Added directly to code_, as the tag is no instruction and must not count towards the limit.
    code_ += ".line " + std::to_string(t.line) + "\n";  // the debugger's line tag
    // The block statements and DIM read their own line end and return; only the simple statements
    // at the bottom leave it to this method.
    if (isWord(t, "IF")) return ifStatement();
    if (isWord(t, "WHILE")) return whileStatement();
    if (isWord(t, "DO")) return doStatement();
    if (isWord(t, "FOR")) return forStatement();
    if (isWord(t, "SELECT")) return selectStatement();
    if (isWord(t, "CASE")) fail(t, "CASE outside SELECT CASE");
    if (isWord(t, "DIM")) return dim(locals_);
    if (isWord(t, "DECLARE") || isWord(t, "TYPE") || isWord(t, "CONST")) fail(t, "DECLARE, TYPE and CONST stand outside procedures");
    simpleStatement();
    endOfStatement();
  }

  // An assignment, a call, EXIT or END: what a one-line IF takes too.
  void simpleStatement() {
    const Token& t = peek();
    if (isWord(t, "EXIT")) return exitStatement();
    if (isWord(t, "END")) {
      // END followed by IF, SUB and the like was already recognised by block() where it closes
      // something, so the word here ends the run.
      next();
      return emit("end");
    }
    if (isWord(t, "CALL")) {
      next();
      const Token& name = expectName();
      return callStatement(name);
    }
    if (isWord(t, "LET")) next();
    const Token& name = expectName();
    if (isSymbol(peek(), "(")) {
      // "x(1)" at the start of a statement is an array element or a call; only the table of
      // variables can tell, so a name that is no array goes on to the call below.
      if (const Variable* array = arrayNamed(name)) return elementAssignment(name, *array);
    }
    if (isSymbol(peek(), "=")) {
      next();
      return assignment(name);
    }
    callStatement(name);
  }

  void assignment(const Token& name) {
    // The target is looked up, and made if new, before the value is compiled. In n = n + 1 both
    // sides therefore mean the same variable.
    Variable target = lvalue(name);
    Type value = expression();
    if (target.type == Type::kRecord) fail(name, "a record is assigned field by field");
    // Numbers of different kinds may be stored in each other; only text and number do not mix.
    if (isText(target.type) != (value == Type::kString))
      fail(name, std::string("cannot store ") + typeName(value) + " in \"" + name.text + "\"");
    assign(target);
  }

  // Stores the value on top into the variable; a fixed string is padded with blanks to its
  // length first (the store cuts a longer text).
  void assign(const Variable& v) {
    if (v.type == Type::kFixed) {
      // The built-in gets the text already on the stack, the number of characters without the NUL,
      // and the blank. For STRING * 5 the length is 6, so "AB" is padded to 5 characters.
      pushInteger(static_cast<long long>(v.length) - 1);
      emit("pushs =\" \"");
      emit("call " + std::to_string(plt::script::builtinCode("PADDING$")));
    }
    store(v);
  }

  // The variable a name stands for, made (module-wide) when it is new.
  Variable lvalue(const Token& name) {
    std::string key = lower(name.text);
    // Comes before all tables: inside a function its own name stands for the result, even though
    // procedures_ has an entry for it.
    if (current_ && current_->function && key == lower(current_->name)) return Variable{resultSymbol_, current_->result, "", 0, false};
    if (constants_.count(key)) fail(name, "a constant cannot be assigned");
    if (const Variable* v = find(name)) return notArray(name, *v);
    if (name.text.find('.') != std::string::npos) fail(name, "no record variable \"" + name.text.substr(0, name.text.find('.')) + "\"");
    // Without this check a misspelt use such as LEN = 3 could quietly create a variable that hides
    // a procedure or built-in from then on.
    if (procedures_.count(key) || plt::script::builtinCode(name.text.c_str()) != 0) fail(name, "\"" + name.text + "\" is a procedure");
    // Made as shared, so it stays out of the frame: the variable outlives the procedure, and a
    // recursive call must be able to change it.
    Variable v = newVariable(typeOfSuffix(name.text), 0, true);
    globals_[key] = v;
    noteVariable(name.text, v, true);
    return v;
  }

  const Variable& notArray(const Token& name, const Variable& v) {
    if (v.elements) fail(name, "\"" + name.text + "\" is an array: an element is written " + name.text + "(index)");
    return v;
  }

  // A variable by name (a record field as "record.field"), nullptr when none exists.
  const Variable* find(const Token& name) {
    std::string key = lower(name.text);
    size_t dot = key.find('.');
    std::string base = dot == std::string::npos ? key : key.substr(0, dot);
    const Variable* v = nullptr;
    // Locals are searched first, so a parameter or local DIM hides a module variable; for a dotted
    // name this choice is made by the record's name.
    if (locals_.count(base)) v = &locals_[base];
    else if (globals_.count(base)) v = &globals_[base];
    if (!v || dot == std::string::npos) return v;
    if (v->type != Type::kRecord) fail(name, "\"" + name.text.substr(0, dot) + "\" is no record");
    const RecordType& r = records_[v->recordType];
    for (const Field& f : r.fields) {
      if (f.name == key.substr(dot + 1)) {
        // A field has no Variable of its own, so one is built in a single slot. The pointer is
        // good only until the next field is looked up; copy the value to keep it longer.
        fieldScratch_ = Variable{v->symbol + "." + f.name, f.kind.type, "", f.kind.length, false};
        return &fieldScratch_;
      }
    }
    fail(name, "the type has no field \"" + name.text.substr(dot + 1) + "\"");
  }

  // The instruction suffix of a variable's kind.
  static const char* suffixOf(Type t) {
    return t == Type::kShort ? "w " : t == Type::kByte ? "b " : t == Type::kDouble ? "d "
         : t == Type::kString ? "s " : t == Type::kFixed ? "f " : "l ";
  }
  // The push or pop instructions of a variable's kind, with the variable as operand (through
  // its address for a by-reference parameter); a fixed string's size goes first.
  static std::vector<std::string> access(const Variable& v, bool push) {
    // An INTEGER v3 is pushed by "pushw v3", a LONG reached through its address is stored by "popl
    // *v4", and a STRING * 20 needs "pushi 21" before "pushf v5".
    std::string instruction = std::string(push ? "push" : "pop") + suffixOf(v.type) + (v.indirect ? "*" : "") + v.symbol;
    if (v.type == Type::kFixed) return {"pushi " + std::to_string(v.length), instruction};
    return {instruction};
  }
  // The increment instruction of a number variable's kind.
  static std::string increment(const Variable& v) {
    return std::string("inc") + suffixOf(v.type) + (v.indirect ? "*" : "") + v.symbol;
  }
  void load(const Variable& v) {
    for (const std::string& i : access(v, true)) emit(i);
  }
  void store(const Variable& v) {
    for (const std::string& i : access(v, false)) emit(i);
  }

  void callStatement(const Token& name) {
    bool parenthesised = isSymbol(peek(), "(");
    Type result = call(name, parenthesised, true);
    // A function called as a statement leaves its result behind; unless dropped, it would stay on
    // the stack and pile up in a loop.
    if (result != Type::kNone) emit("drop");
  }

  // ---- control flow ----
  void ifStatement() {
    next();
    std::string done = newLabel();
    // The condition may run over several lines up to THEN. The skipping has to end before the next
    // test, which tells the one-line form from the block form by the line end after THEN.
    ++ignoreLineEnds_;
    condition();
    expectWord("THEN");
    --ignoreLineEnds_;
    if (!atLineEnd()) {  // IF ... THEN statement [ELSE statement]
      std::string otherwise = newLabel();
      emit("jz " + otherwise);
      // The one-line form takes simple statements only, so an IF or a loop cannot be nested in it.
      simpleStatement();
      if (acceptWord("ELSE")) {
        emit("jmp " + done);
        place(otherwise);
        simpleStatement();
      } else {
        place(otherwise);
      }
      place(done);
      return endOfStatement();
    }
    endOfStatement();
    while (true) {
      std::string otherwise = newLabel();
      emit("jz " + otherwise);
      // The loop handles one tested branch a turn. Its block stops before the next ELSEIF, ELSE or
      // end, and the label placed there is where a failed test continues.
      block({"END IF", "ENDIF", "ELSEIF", "ELSE"});
      emit("jmp " + done);
      place(otherwise);
      if (acceptWord("ELSEIF")) {
        ++ignoreLineEnds_;
        // The new condition's value is left on the stack, and the jump at the top of the loop
        // tests it, just as for the first IF.
        condition();
        expectWord("THEN");
        --ignoreLineEnds_;
        endOfStatement();
        continue;
      }
      if (acceptWord("ELSE")) {
        endOfStatement();
        block({"END IF", "ENDIF"});
      }
      break;
    }
    // Both spellings, ENDIF and END IF, close the statement; neither has been consumed when this
    // point is reached.
    if (!acceptWord("ENDIF")) {
      expectWord("END");
      expectWord("IF");
    }
    place(done);
    endOfStatement();
  }

  void condition() {
    const Token& at = peek();
    if (expression() == Type::kString) fail(at, "a condition is a number");
  }

  // An open loop for EXIT: its keyword and the label behind its end. The innermost loop is last in
  // loops_.
  struct Loop {
    std::string kind;  // "FOR", "DO", "WHILE"
    std::string exit;
  };

  void whileStatement() {
    next();
    std::string top = newLabel(), done = newLabel();
    // The label stands before the condition, so the condition is computed again on each turn.
    place(top);
    condition();
    endOfStatement();
    emit("jz " + done);
    loops_.push_back({"WHILE", done});
    block({"WEND"});
    loops_.pop_back();
    next();
    endOfStatement();
    emit("jmp " + top);
    place(done);
  }

  void doStatement() {
    next();
    std::string top = newLabel(), done = newLabel();
    place(top);
    if (acceptWord("WHILE")) {
      condition();
      emit("jz " + done);
    } else if (acceptWord("UNTIL")) {
      condition();
      // jz jumps on 0, so DO UNTIL has to turn its condition round to leave when it is true. At
      // the bottom it is the other way: there jz goes back to the top, and LOOP WHILE needs the
      // NOT.
      emit("op not");
      emit("jz " + done);
    }
    endOfStatement();
    loops_.push_back({"DO", done});
    block({"LOOP"});
    loops_.pop_back();
    next();
    // The test at LOOP is read on its own, so a loop may have one at the top, one at the bottom,
    // both or neither.
    if (acceptWord("WHILE")) {
      condition();
      emit("op not");
      emit("jz " + top);
    } else if (acceptWord("UNTIL")) {
      condition();
      emit("jz " + top);
    } else {
      emit("jmp " + top);
    }
    place(done);
    endOfStatement();
  }

  void forStatement() {
    next();
    const Token& name = expectName();
    Variable counter = lvalue(name);
    if (!isNumber(counter.type)) fail(name, "a FOR counter is a number");
    expectSymbol("=");
    if (!isNumber(expression())) fail(name, "a FOR start is a number");
    store(counter);
    expectWord("TO");
    // An integer counter keeps an integer limit as a long, so that each turn compares two longs.
    Type limitType = expression();
    if (!isNumber(limitType)) fail(name, "a FOR limit is a number");
    // Both sides integer: the limit is kept as a LONG; if either is a DOUBLE, so is the limit, so
    // that FOR i = 1 TO 2.5 does not lose the fraction.
    Type kept = counter.type != Type::kDouble && limitType != Type::kDouble ? Type::kLong : Type::kDouble;
    // The limit is computed once, before the first turn; changing a variable used in it does not
    // move the end of the loop.
    Variable limit{newSymbol(kept), kept, ""};
    store(limit);
    bool down = false;
    // Without STEP the counter is incremented in place (what adding 1.0 and storing back gives).
    bool stepped = acceptWord("STEP");
    Variable step{stepped ? newSymbol(Type::kDouble) : "", Type::kDouble, ""};
    if (stepped) {
      // The comparison is chosen while compiling, by a leading minus sign: STEP -2 is tested with
      // op ge, other steps with op le.
      down = isSymbol(peek(), "-");
      const Token& at = peek();
      if (!isNumber(expression())) fail(at, "a FOR step is a number");
      store(step);
    }
    endOfStatement();
    std::string top = newLabel(), done = newLabel();
    // The test comes before the body, so FOR i = 5 TO 1 without STEP runs no turn at all.
    place(top);
    load(counter);
    load(limit);
    emit(down ? "op ge" : "op le");
    emit("jz " + done);
    loops_.push_back({"FOR", done});
    block({"NEXT"});
    loops_.pop_back();
    next();
    // The name after NEXT is optional, but when given it must be this loop's counter, which
    // catches loops closed in the wrong order.
    if (peek().kind == TokenKind::kName) {
      const Token& again = next();
      if (lower(again.text) != lower(name.text)) fail(again, "NEXT " + name.text + " expected");
    }
    endOfStatement();
    if (stepped) {
      load(counter);
      load(step);
      emit("op add");
      store(counter);
    } else {
      emit(increment(counter));
    }
    emit("jmp " + top);
    place(done);
  }

  // SELECT CASE value, then CASE lines (values, ranges "a TO b", "IS > x", lists of them) and
  // CASE ELSE, to END SELECT. The value is kept in a scratch variable; each CASE tests it in turn.
  void selectStatement() {
    next();
    expectWord("CASE");
    const Token& at = peek();
    Type type = expression();
    if (type == Type::kNone || type == Type::kRecord) fail(at, "SELECT CASE takes a number or a text");
    // The variable belongs to the frame and is not shared: the statements of a CASE may hold
    // another SELECT, and calls inside the tests may lead back into this procedure.
    Variable subject = newVariable(type);
    store(subject);
    endOfStatement();
    skipLineEnds();
    if (!isWord(peek(), "CASE")) fail(peek(), "CASE expected");
    std::string done = newLabel();
    bool otherwise = false;
    while (isWord(peek(), "CASE")) {
      const Token& word = next();
      if (otherwise) fail(word, "no CASE after CASE ELSE");
      std::string following = newLabel();
      if (acceptWord("ELSE")) {
        otherwise = true;
      } else {
        caseTest(subject);
        emit("jz " + following);
      }
      endOfStatement();
      block({"CASE", "END SELECT"});
      // A finished CASE leaves the whole statement; it does not run on into the next one.
      emit("jmp " + done);
      place(following);
    }
    expectWord("END");
    expectWord("SELECT");
    place(done);
    endOfStatement();
  }

  // The items of one CASE line, leaving 1 when the subject matches any of them.
  void caseTest(const Variable& subject) {
    bool first = true;
    do {
      const Token& item = peek();
      auto value = [&] {
        if (isText(expression()) != isText(subject.type)) fail(item, std::string("a CASE value is ") + typeName(subject.type) + ", as the SELECT's");
      };
      // The subject is pushed before the item's form is known, as in each form it is the left
      // operand of the first comparison.
      load(subject);
      if (acceptWord("IS")) {
        const Token& op = next();
        static const std::map<std::string, const char*> kComparisons = {{"=", "eq"}, {"<>", "ne"}, {"<", "lt"}, {">", "gt"}, {"<=", "le"}, {">=", "ge"}};
        auto found = op.kind == TokenKind::kSymbol ? kComparisons.find(op.text) : kComparisons.end();
        if (found == kComparisons.end()) fail(op, "a comparison expected after IS");
        value();
        emit(std::string("op ") + found->second);
      } else {
        value();
        if (acceptWord("TO")) {
          // A range becomes two tests joined by AND. For CASE 1, 5 TO 9 and subject 7: 7 = 1 gives
          // 0, then 7 >= 5 and 7 <= 9 give 1, and OR with the first item leaves 1.
          emit("op ge");
          load(subject);
          value();
          emit("op le");
          emit("op and");
        } else {
          emit("op eq");
        }
      }
      // From the second item on, each result is joined with the one before, so exactly one value
      // is left for the jump that follows.
      if (!first) emit("op or");
      first = false;
    } while (acceptSymbol(","));
  }

  void exitStatement() {
    const Token& exit = next();
    const Token& what = expectName();
    if (isWord(what, "SUB") || isWord(what, "FUNCTION")) {
      // The word must fit the procedure: EXIT SUB inside a FUNCTION is refused.
      if (!current_ || current_->function != isWord(what, "FUNCTION")) fail(what, "EXIT " + what.text + " outside a " + what.text);
      return emit("jmp " + exitLabel_);
    }
    // Searched from the innermost loop outwards by keyword, so EXIT FOR inside a WHILE within a
    // FOR leaves both loops.
    for (size_t k = loops_.size(); k-- > 0;) {
      if (same(what.text, loops_[k].kind.c_str())) return emit("jmp " + loops_[k].exit);
    }
    fail(exit, "EXIT " + what.text + " outside such a loop");
  }

  // ---- calls ----
  // Compiles a call of `name`; its result type (kNone for a SUB or a command). `statement`: the
  // call stands as a statement, so its arguments may follow without parentheses.
  Type call(const Token& name, bool parenthesised, bool statement) {
    WORD id = plt::script::builtinCode(name.text.c_str());
    std::string key = lower(name.text);
    auto found = procedures_.find(key);
    // SizeOf is taken out before the arguments are compiled, because it needs its operand by kind
    // and not as an ordinary value. A script procedure of the same name comes first, here as for
    // the other built-ins.
    if (found == procedures_.end() && id != 0 && id == sizeOfId()) return sizeOfCall(name, parenthesised);
    std::vector<Argument> args = arguments(parenthesised, statement);
    if (found != procedures_.end()) return callProcedure(name, found->second, args);
    if (id != 0) return callBuiltin(name, id, args);
    fail(name, "unknown procedure \"" + name.text + "\"");
  }

  // An argument, compiled aside so that defaults and return indexes can come first.
  struct Argument {
    Type type;
    std::string code;
    const Token* at;
    std::string recordType;  // for a bare record variable
    std::string record;      // its first field's symbol
    size_t recordSize = 0;
    const Token* alone = nullptr;  // the name, when the argument is a name and nothing else
  };

  std::vector<Argument> arguments(bool parenthesised, bool statement) {
    std::vector<Argument> args;
    // Inside an expression a call without parentheses has no arguments; what follows belongs to
    // the expression. As a statement it takes the rest of the line.
    if (!parenthesised && (!statement || atLineEnd())) return args;
    if (parenthesised) {
      next();
      ++ignoreLineEnds_;
      if (acceptSymbol(")")) {
        --ignoreLineEnds_;
        return args;
      }
    }
    do {
      args.push_back(argument());
    } while (acceptSymbol(","));
    if (parenthesised) {
      expectSymbol(")");
      --ignoreLineEnds_;
    }
    return args;
  }

  Argument argument() {
    const Token& at = peek();
    std::string saved;
    // Starts with an empty code_ so that the argument's instructions end up in a.code; the code
    // before it is put back at the end.
    saved.swap(code_);
    Argument a{Type::kNone, "", &at, "", "", 0, nullptr};
    const Variable* v = at.kind == TokenKind::kName ? find(at) : nullptr;
    if (v && v->type == Type::kRecord) {
      // A record is only noted, not pushed: whether its address or its contents are needed depends
      // on the parameter, which is not known here.
      next();
      a.type = Type::kRecord;
      a.recordType = v->recordType;
      a.record = firstField(*v);
      a.recordSize = records_[v->recordType].size;
    } else {
      a.type = expression();
    }
    // The next token must directly follow the name and end the argument: "x" qualifies, "x + 1"
    // and "f(x)" do not. By-reference passing relies on this, as it needs a variable and not a
    // value.
    if (at.kind == TokenKind::kName && &peek() == &at + 1 && (isSymbol(peek(), ",") || isSymbol(peek(), ")") || atLineEnd())) a.alone = &at;
    a.code.swap(code_);
    code_.swap(saved);
    return a;
  }

  // The variable an argument passed by reference names; fails when it is no variable.
  Variable referenced(const Argument& a, size_t k, const Procedure& p) {
    const Token& name = *a.at;
    std::string key = lower(name.text);
    if (!a.alone || constants_.count(key))
      fail(name, "argument " + std::to_string(k + 1) + " of \"" + p.name + "\" is passed by reference: a variable expected");
    // Passing a new name by reference makes the variable, just as an assignment to it would.
    return lvalue(name);
  }

  // Whether a variable belongs to the procedure being compiled (not module-wide).
  bool ownedHere(const Token& name) {
    std::string key = lower(name.text);
    size_t dot = key.find('.');
    std::string base = dot == std::string::npos ? key : key.substr(0, dot);
    // A function's own name counts as well, since its result variable is part of the frame.
    return locals_.count(base) || (current_ && current_->function && base == lower(current_->name));
  }

  Type callProcedure(const Token& name, const Procedure& p, const std::vector<Argument>& args) {
    if (args.size() != p.params.size())
      fail(name, "\"" + p.name + "\" takes " + std::to_string(p.params.size()) + " arguments, not " + std::to_string(args.size()));
    // A call that can lead back into the procedure being compiled would overwrite its variables:
    // they are saved around it, which is safe unless an address of them is passed along.
    bool again = p.library.empty() && current_ && calls_.reaches(lower(p.name), lower(current_->name));
    if (again && byReferenceRecord_)
      fail(name, "\"" + current_->name + "\" takes a record by reference, so it cannot be called again from within itself");
    std::string back;
    const size_t callMarker = callMarkers_;
    // The save marker stands before the return index is pushed, so the saved values lie below
    // everything the called procedure pops. The restore marker further down has to carry the same
    // number.
    if (again) code_ += marker(kSaveMarker, callMarkers_++);
    if (p.library.empty()) {
      back = newLabel();
      // The return index goes first because the called procedure pops it last.
      emit("pushi " + back);
    } else if (p.otherScriptLibrary) {
      emit("pushl =-1");
    }
    for (size_t k = 0; k < args.size(); ++k) {
      const Argument& a = args[k];
      const Parameter& param = p.params[k];
      std::string which = "argument " + std::to_string(k + 1) + " of \"" + p.name + "\"";
      if (param.kind.type == Type::kRecord) {
        if (a.type != Type::kRecord || a.recordType != param.kind.recordType) fail(*a.at, which + " is a record of type \"" + param.kind.recordType + "\"");
        if (param.byReference && again && ownedHere(*a.at))
          fail(*a.at, which + ": a record of \"" + current_->name + "\" cannot be passed by reference to a call that can lead back to it");
        if (param.byReference && p.library.empty()) {
          // Within the library only the address is passed, and the called procedure copies the
          // record in and back out. Otherwise the contents go on the record-reference stack with
          // their size.
          emit("pusha " + a.record);
        } else {
          emit("pushi " + std::to_string(a.recordSize));
          emit("pushr " + a.record);
        }
        continue;
      }
      if (a.type == Type::kRecord || isText(a.type) != isText(param.kind.type)) fail(*a.at, which + " is " + typeName(param.kind.type));
      if (!param.byReference) {
        code_ += a.code;
        continue;
      }
      Variable v = referenced(a, k, p);
      // The called procedure reads and writes through the address by its own parameter's type: an
      // INTEGER variable passed for a LONG would have 4 bytes written into its 2.
      if (v.type != param.kind.type || v.length != param.kind.length) fail(*a.at, which + " is passed by reference: a variable of its very type expected");
      // Restoring the frame after the call would undo what was written through the address. A
      // parameter that is itself by reference is allowed, since its address points to a variable
      // of the caller.
      if (again && !v.indirect && ownedHere(*a.at))
        fail(*a.at, which + ": a variable of \"" + current_->name + "\" cannot be passed by reference to a call that can lead back to it");
      // An outside procedure takes the value, then the address; a procedure of this library the address.
      if (!p.library.empty()) code_ += a.code;
      // With the star, the address held in the by-reference parameter is passed on, and not the
      // address of the slot that holds it.
      emit("pusha " + std::string(v.indirect ? "*" : "") + v.symbol);
    }
    if (!p.library.empty()) {
      emit((p.otherScriptLibrary ? "calllib " : "calldecl ") + p.declaration);
    } else {
      // A call within the library is a plain jump: the return index pushed above leads ret to the
      // label placed right behind.
      emit("jmp " + p.label);
      place(back);
    }
    Type result = p.function ? valueOf(p.result) : Type::kNone;
    if (again) {
      // The result lies on top of the saved values, so it is moved to a scratch variable while
      // they are popped and pushed again afterwards.
      if (result != Type::kNone) store(shared("result", result));
      code_ += marker(kRestoreMarker, callMarker);
      if (result != Type::kNone) load(shared("result", result));
    }
    return result;
  }

  // A module-wide scratch variable for a value used at once: a function's result while the
  // caller's variables are restored, an array element's index and address.
  Variable shared(const std::string& role, Type type) {
    // One variable for each role and type serves the whole library. It is kept out of the frame,
    // so nothing may be left in it across a call.
    std::string key = role + std::to_string(static_cast<int>(type));
    auto found = sharedScratch_.find(key);
    if (found != sharedScratch_.end()) return found->second;
    return sharedScratch_[key] = newVariable(type, 0, true);
  }

  // SizeOf(x): the built-in answers by the kind of the last push, so x is pushed by its own kind's
  // instruction (an expression through a scratch variable): a long as an immediate, which the
  // built-in gives back as it stands: the number itself for a whole number (or constant) that fits
  // an immediate, else 4; a text with its size pushed after it; a record by reference, which is
  // dropped again afterwards.
  Type sizeOfCall(const Token& name, bool parenthesised) {
    // SizeOf without an operand is refused here, so the code below can take it that an argument
    // begins.
    if (!parenthesised || isSymbol(peek(1), ")")) failArgumentCount(name, sizeOfId(), 0);
    next();
    ++ignoreLineEnds_;
    const Token& at = peek();
    Variable v;
    long long immediate = 4;
    const Token* literal = at.kind == TokenKind::kName && constants_.count(lower(at.text)) ? &constants_[lower(at.text)] : &at;
    // Only a bare name directly followed by the closing parenthesis is measured as a variable; x +
    // 1 goes the way of an expression.
    const Variable* named = at.kind == TokenKind::kName && (isSymbol(peek(1), ")")) ? find(at) : nullptr;
    if (literal->kind == TokenKind::kInteger && literal->integer >= 0 && literal->integer <= 0xFFFF && isSymbol(peek(1), ")")) {
      next();
      immediate = literal->integer;
      v.type = Type::kLong;
    } else if (named && !(current_ && current_->function && lower(at.text) == lower(current_->name))) {
      next();
      v = notArray(at, *named);
    } else {
      Type type = expression();
      if (type == Type::kNone) fail(at, "a SUB gives no value");
      v = newVariable(type);
      // The scratch variable gives the expression's value a symbol and a type, so the switch below
      // can treat it like a named variable.
      store(v);
    }
    int given = 1;
    // Extra arguments are parsed only to count them, so that the message can give the right
    // number.
    for (; acceptSymbol(","); ++given) argument();
    if (given != 1) failArgumentCount(name, sizeOfId(), given);
    expectSymbol(")");
    --ignoreLineEnds_;
    switch (v.type) {
      case Type::kRecord:
        copyRecord("pushi", v, true);
        emit("call " + std::to_string(sizeOfId()));
        emit("pushi 0");  // pops the reference, copying nothing
        emit("popr " + firstField(v));
        return Type::kLong;
      // A LONG variable is not pushed at all: the immediate, still 4, stands in for it.
      case Type::kLong: pushInteger(immediate); break;
      case Type::kString:
      case Type::kFixed:
        load(v);
        emit("pushi " + std::to_string(sizeOf(v.type, v.length)));
        break;
      default: load(v); break;
    }
    emit("call " + std::to_string(sizeOfId()));
    return Type::kLong;
  }
  static WORD sizeOfId() { return plt::script::builtinCode("SizeOf"); }

  // A call of a built-in function or command, checked and completed by the built-in's row.
  Type callBuiltin(const Token& name, WORD id, const std::vector<Argument>& args) {
    const std::string letters = plt::script::builtinCallLetters(id);
    int most = static_cast<int>(letters.size());
    int given = static_cast<int>(args.size());
    if (given < plt::script::builtinLeastArguments(id) || given > most) failArgumentCount(name, id, given);
    bool command = id >= plt::script::kFirstCommand;
    // Arguments are pushed first to last, and the ones left out are filled with their defaults, so
    // the built-in finds its full number on the stack. Each letter gives the type wanted at that
    // place.
    for (int k = 0; k < most; ++k) {
      char wanted = letters[static_cast<size_t>(k)];
      if (k >= given) {
        pushDefault(name, id, k + 1);
        continue;
      }
      const Argument& a = args[static_cast<size_t>(k)];
      // R takes a record, S a text, A a number or a text; any other letter takes a number.
      bool fits = wanted == 'R' ? a.type == Type::kRecord
                : wanted == 'S' ? a.type == Type::kString
                : wanted == 'A' ? a.type != Type::kRecord
                                : isNumber(a.type);
      if (!fits) {
        const char* want = wanted == 'R' ? "a record variable" : wanted == 'S' ? "a text"
                         : wanted == 'A' ? "a number or a text" : "a number";
        fail(*a.at, "argument " + std::to_string(k + 1) + " of " + plt::script::builtinName(id) + " is " + want);
      }
      if (a.type == Type::kRecord) {
        emit("pushi " + std::to_string(a.recordSize));
        emit("pushr " + a.record);
      } else {
        code_ += a.code;
      }
    }
    // Commands are told apart by their number alone: they use another instruction and leave
    // nothing on the stack.
    if (command) {
      emit("cmd " + std::to_string(id));
      return Type::kNone;
    }
    emit("call " + std::to_string(id));
    uint8_t result = plt::script::builtinResultType(id);
    return result == 'C' ? Type::kString : result == 'D' ? Type::kDouble : Type::kLong;
  }

  [[noreturn]] void failArgumentCount(const Token& name, WORD id, int given) {
    int least = plt::script::builtinLeastArguments(id);
    int most = static_cast<int>(std::strlen(plt::script::builtinCallLetters(id)));
    std::string range = least == most ? std::to_string(most) : std::to_string(least) + " to " + std::to_string(most);
    fail(name, std::string(plt::script::builtinName(id)) + " takes " + range + " arguments, not " + std::to_string(given));
  }

  void pushDefault(const Token& name, WORD id, int argument) {
    const plt::script::ArgumentDefault* given = plt::script::builtinArgumentDefault(id, argument);
    if (given == nullptr) {
      // An argument may be left out by count and still have no default; the call is then refused
      // and not compiled with one value too few.
      fail(name, "argument " + std::to_string(argument) + " of " + plt::script::builtinName(id) + " has no default");
    }
    if (given->text != nullptr) return emit("pushs =" + quoted(given->text));
    pushInteger(given->number);
  }

  // ---- expressions ----
  void pushInteger(long long n) {
    // Values from 0 to 65535 use the short "#" form, others the "=" form with a signed 32-bit
    // number: 9 gives "pushl #9", -1 gives "pushl =-1", 70000 gives "pushl =70000".
    if (n >= 0 && n <= 0xFFFF) return emit("pushl #" + std::to_string(n));
    emit("pushl =" + std::to_string(static_cast<int32_t>(n)));
  }
  void pushReal(double d) {
    char buffer[40];
    // 17 digits after the point make 18 in all, more than the 17 a double needs to be read back
    // unchanged. The longest result has 25 characters and fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%.17e", d);
    emit(std::string("pushd =") + buffer);
  }

  Type expression() {
    Nesting level(*this);
    return binaryLevel(0);
  }

  // Called when both operands have been emitted, left below right, so the operator only needs its
  // own instruction. Types are checked before it is written.
  Type binary(Type left, Type right, const Token& op, const char* code, bool numbersOnly) {
    if (left == Type::kNone || right == Type::kNone) fail(op, "a SUB gives no value");
    if (left == Type::kRecord || right == Type::kRecord) fail(op, "a record is no value");
    if (numbersOnly && (left == Type::kString || right == Type::kString)) fail(op, "\"" + op.text + "\" takes numbers");
    if ((left == Type::kString) != (right == Type::kString)) fail(op, "a text and a number cannot be combined");
    emit(std::string("op ") + code);
    // One DOUBLE makes the result a DOUBLE. For comparisons the type returned here is replaced by
    // the caller, since they give 1 or 0 even for texts.
    if (left == Type::kDouble || right == Type::kDouble) return Type::kDouble;
    return left == Type::kString ? Type::kString : Type::kLong;
  }

  // Binary operators by level, the loosest first; NOT stands between AND and the comparisons.
  struct Operator {
    const char* text;  // a keyword or a symbol
    const char* code;  // the operator's assembler name
    bool numbersOnly;
    bool comparison;   // gives 1 or 0
  };
  static constexpr size_t kLevels = 7;
  static constexpr size_t kAndLevel = 1;
  // The index is the precedence: a higher level binds tighter. "*" and "/" come before "\", that
  // before MOD, and MOD before "+" and "-", so 1 + 7 MOD 4 is 1 + 3.
  static const std::vector<Operator>& operatorsOf(size_t level) {
    static const std::vector<Operator> kTable[kLevels] = {
        {{"OR", "or", true, false}, {"XOR", "xor", true, false}},
        {{"AND", "and", true, false}},
        {{"=", "eq", false, true}, {"<>", "ne", false, true}, {"<", "lt", false, true},
         {">", "gt", false, true}, {"<=", "le", false, true}, {">=", "ge", false, true}},
        {{"+", "add", false, false}, {"-", "sub", true, false}},
        {{"MOD", "mod", true, false}},
        {{"\\", "idiv", true, false}},
        {{"*", "mul", true, false}, {"/", "div", true, false}},
    };
    return kTable[level];
  }
  const Operator* operatorAt(size_t level) {
    const Token& t = peek();
    for (const Operator& op : operatorsOf(level)) {
      // Symbols must match exactly, keywords in any case.
      if (t.kind == TokenKind::kSymbol ? t.text == op.text : isWord(t, op.text)) return &op;
    }
    return nullptr;
  }
  Type operand(size_t level) {
    // The operands of AND go through notLevel, which puts NOT between AND and the comparisons: NOT
    // a = b AND c is read as (NOT (a = b)) AND c.
    if (level == kAndLevel) return notLevel();
    return level + 1 == kLevels ? unary() : binaryLevel(level + 1);
  }
  Type binaryLevel(size_t level) {
    Type left = operand(level);
    // Operators of one level are taken from left to right: 10 - 3 - 2 is (10 - 3) - 2, which is 5.
    while (const Operator* op = operatorAt(level)) {
      const Token& at = next();
      Type right = operand(level);
      // "+" joins when the left side is a text. If the right side is a number, binary() refuses
      // the pair.
      const char* code = std::string(op->code) == "add" && left == Type::kString ? "join" : op->code;
      Type result = binary(left, right, at, code, op->numbersOnly);
      left = op->comparison ? Type::kLong : result;
    }
    return left;
  }
  Type notLevel() {
    if (!isWord(peek(), "NOT")) return binaryLevel(kAndLevel + 1);
    const Token& op = next();
    Nesting level(*this);
    if (!isNumber(notLevel())) fail(op, "NOT takes a number");
    emit("op not");
    return Type::kLong;
  }
  Type unary() {
    if (isSymbol(peek(), "+")) {
      next();
      Nesting level(*this);
      return unary();
    }
    if (!isSymbol(peek(), "-")) return power();
    const Token& op = next();
    // A minus before a whole number is folded into the constant, so -5 is one push. Not before
    // "^", which binds tighter: -2 ^ 2 is -(2 ^ 2) = -4.
    if (peek().kind == TokenKind::kInteger && !isSymbol(peek(1), "^")) {
      pushInteger(-next().integer);
      return Type::kLong;
    }
    Nesting level(*this);
    Type t = unary();
    if (!isNumber(t)) fail(op, "\"-\" takes a number");
    emit("op neg");
    return t;
  }
  Type power() {
    Type left = primary();
    while (isSymbol(peek(), "^")) {
      const Token& op = next();
      // The right side is read by unary(), which takes any further "^" with it: 2 ^ 3 ^ 2 is 2 ^ 9
      // = 512. It also allows a sign there, as in 2 ^ -1.
      left = binary(left, unary(), op, "pow", true);
    }
    return left;
  }

  Type primary() {
    const Token& t = next();
    switch (t.kind) {
      case TokenKind::kInteger:
        pushInteger(t.integer);
        return Type::kLong;
      case TokenKind::kReal:
        pushReal(t.real);
        return Type::kDouble;
      case TokenKind::kText:
        // A STRING takes 256 bytes with its NUL, so a longer literal could not be held by a
        // variable.
        if (t.text.size() > 255) fail(t, "a text has at most 255 characters");
        emit("pushs =" + quoted(t.text));
        return Type::kString;
      case TokenKind::kName:
        return named(t);
      case TokenKind::kSymbol:
        if (t.text == "(") {
          ++ignoreLineEnds_;
          Type inner = expression();
          expectSymbol(")");
          // Lowered only after the closing parenthesis is consumed. It is a counter and not a
          // flag, so the end of an inner pair leaves the outer one still skipping line ends.
          --ignoreLineEnds_;
          return inner;
        }
        break;
      default:
        break;
    }
    fail(t, "a value expected");
  }

  Type named(const Token& name) {
    std::string key = lower(name.text);
    static const std::set<std::string> kReserved = {"then", "else", "elseif", "end", "to", "step", "and", "or", "xor", "not", "mod", "wend", "loop", "next", "select", "case", "is"};
    // Without this check a missing operand, as in IF x = THEN, would turn the keyword into a new
    // variable.
    if (kReserved.count(key)) fail(name, "a value expected");
    bool parenthesised = isSymbol(peek(), "(");
    // Inside a function its bare name reads the result so far; with parentheses it is a recursive
    // call and goes on below.
    if (current_ && current_->function && key == lower(current_->name) && !parenthesised) {
      load(Variable{resultSymbol_, current_->result, ""});
      return valueOf(current_->result);
    }
    if (parenthesised) {
      if (const Variable* array = arrayNamed(name)) {
        Variable e = element(*array);
        load(e);
        return valueOf(e.type);
      }
    }
    // Constants and variables come before procedures, so a variable hides a built-in of the same
    // name when no parentheses follow.
    if (!parenthesised) {
      if (constants_.count(key)) return pushConstant(constants_[key]);
      if (const Variable* v = find(name)) {
        if (v->type == Type::kRecord) fail(name, "a record is no value");
        load(notArray(name, *v));
        return valueOf(v->type);
      }
    }
    if (procedures_.count(key) || plt::script::builtinCode(name.text.c_str()) != 0) {
      Type result = call(name, parenthesised, false);
      // A SUB or a command may be called as a statement, but in an expression there would be no
      // value on the stack to go on with.
      if (result == Type::kNone) fail(name, "\"" + name.text + "\" gives no value");
      return result;
    }
    if (parenthesised) fail(name, "unknown function \"" + name.text + "\"");
    // A variable read before it is assigned holds its zero value.
    Variable v = lvalue(name);
    load(v);
    return valueOf(v.type);
  }

  Type pushConstant(const Token& value) {
    if (value.kind == TokenKind::kInteger) {
      pushInteger(value.integer);
      return Type::kLong;
    }
    if (value.kind == TokenKind::kReal) {
      pushReal(value.real);
      return Type::kDouble;
    }
    emit("pushs =" + quoted(value.text));
    return Type::kString;
  }

  // Must not change after construction: token references and pointers are held all over the
  // parser.
  std::vector<Token> t_;
  size_t at_ = 0;
  int ignoreLineEnds_ = 0;
  int nesting_ = 0;
  // code_ is swapped out while an argument or an index is compiled, so code that uses positions in
  // it must not run across such a swap.
  std::string vars_, declarations_, code_;
  // Counted through the whole library and not reset for each procedure, so that no label or symbol
  // is made twice.
  int labels_ = 0, symbols_ = 0;
  size_t instructions_ = 0, variableBytes_ = 0;
  std::map<std::string, Procedure> procedures_;
  std::map<std::string, RecordType> records_;
  // locals_ is emptied at the start of each procedure; globals_ also grows inside procedures,
  // through names used without DIM.
  std::map<std::string, Variable> globals_, locals_;
  std::map<std::string, Token> constants_;
  std::vector<const Token*> paramTokens_;  // the names in the header read last
  std::set<std::string> recordNames_;       // every TYPE's name, from the first scan
  CallGraph calls_;
  std::vector<Variable> frame_;             // the variables of the procedure being compiled
  size_t callMarkers_ = 0;                  // its calls that can lead back into it
  std::map<std::string, Variable> sharedScratch_;
  bool byReferenceRecord_ = false;          // the procedure takes a record by reference
  std::vector<Loop> loops_;
  Variable fieldScratch_;
  // Null outside a procedure, which is how newVariable tells module variables from those of a
  // frame.
  Procedure* current_ = nullptr;
  std::string returnSymbol_, resultSymbol_, exitLabel_;
  std::vector<NamedSymbol> named_;
};

}  // namespace

Compilation compileSource(const std::string& source) {
  Compilation result;
  std::vector<NamedSymbol> named;
  try {
    Compiler compiler(readTokens(source));
    result.assembly = compiler.run();
    // Copied out because the compiler object ends with the try block, while the offsets can only
    // be filled in after assembling.
    named = compiler.named();
  } catch (const Failure& f) {
    result.line = f.line;
    result.column = f.column;
    result.message = f.message;
    return result;
  }
  plt::script::emitter::Assembly assembly = plt::script::emitter::assemble(result.assembly);
  if (!assembly.ok) {
    // An error of the assembler has no place in the source, so line and column are 0. The assembly
    // text stays in the result.
    result.line = 0;
    result.column = 0;
    result.message = "the library cannot be laid out: " + assembly.error;
    return result;
  }
  result.library = std::move(assembly.bytes);
  result.lines = std::move(assembly.lines);
  for (NamedSymbol& n : named) {
    auto found = assembly.variables.find(n.symbol);
    // A symbol the assembler does not list has no offset, so its variable is left out of the
    // debugger's table.
    if (found == assembly.variables.end()) continue;
    n.info.offset = found->second;
    result.variables.push_back(std::move(n.info));
  }
  // Set last: both failure paths return before this point.
  result.ok = true;
  return result;
}

}  // namespace pltcomp

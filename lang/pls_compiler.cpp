// Parser and code generator of the script compiler. One pass over the tokens after a first scan
// that collects every SUB and FUNCTION header, so procedures can be called before they stand.
#include "pls_compiler.h"

#include <strings.h>

#include <cstdio>
#include <map>
#include <set>

#include "langref.h"
#include "pls_lexer.h"
#include "plx_assembler.h"
#include "script/builtin_dispatch.h"

namespace pltcomp {

namespace {

// kNone is the result of a SUB or a command. A kShort matters for storage and declarations; once
// loaded or returned by a call, its value counts as kLong in expressions.
enum class Type { kLong, kShort, kDouble, kString, kRecord, kNone };

struct Field {
  std::string name;  // lower case
  Type type;
  size_t offset;
};

// Fields follow each other without gaps, so size is the sum of their sizes; a built-in that takes
// the record is given this number.
struct RecordType {
  std::vector<Field> fields;
  size_t size = 0;
};

struct Variable {
  std::string symbol;
  Type type;
  std::string recordType;  // lower case name, for records
};

// An entry comes from one of two places. The first scan makes it with a label and an empty
// library; declare makes it with a library and a declaration. callProcedure chooses the form of
// the call by whether library is empty.
struct Procedure {
  std::string name;  // as written
  bool function = false;
  Type result = Type::kNone;
  std::vector<Type> params;
  std::string label;
  // Set when the body is compiled, so a second body of the same name is noticed there.
  bool defined = false;
  int line = 0, column = 0;
  // Declared in another library: "" for this library's own procedures.
  std::string library;
  bool otherScriptLibrary = false;  // a .PLX library (instruction 26), else an outside DLL (21)
  std::string declaration;
};

// Thrown by fail. It ends the compilation in compileSource, except during the first scan, which
// catches it and goes on.
struct Failure {
  int line, column;
  std::string message;
};

// The keys of the compiler's maps go through this function, which makes Total and TOTAL one name.
// Only A to Z are changed.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

bool same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

Type typeOfSuffix(const std::string& name) {
  // The last character decides: name$ is a text, rate# and rate! are doubles, n% is a short, and a
  // name without such an ending is a long. The blank avoids calling back() on an empty name.
  switch (name.empty() ? ' ' : name.back()) {
    case '$': return Type::kString;
    case '#': case '!': return Type::kDouble;
    case '%': return Type::kShort;
    default: return Type::kLong;
  }
}

// These sizes must agree with the definitions that definitionOf writes, because they feed the 64
// KB count and the record sizes passed to built-ins. Records are never sized here; they carry
// their own size.
size_t sizeOf(Type t) {
  switch (t) {
    case Type::kShort: return 2;
    case Type::kDouble: return 8;
    case Type::kString: return 256;
    default: return 4;
  }
}

const char* definitionOf(Type t) {
  switch (t) {
    case Type::kShort: return "short";
    case Type::kDouble: return "double";
    case Type::kString: return "string 256";
    default: return "long";
  }
}

const char* typeName(Type t) {
  switch (t) {
    case Type::kString: return "a text";
    case Type::kRecord: return "a record";
    case Type::kNone: return "no value";
    default: return "a number";
  }
}

bool isNumber(Type t) { return t == Type::kLong || t == Type::kShort || t == Type::kDouble; }

// A text as the assembler's quoted word.
std::string quoted(const std::string& text) {
  std::string q = "\"";
  for (char c : text) {
    // Quotes and backslashes get a backslash in front, and line ends and tabs become two-character
    // escapes. An instruction takes one line of the assembly, so a raw line end in a text would
    // cut it in two.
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

class Compiler {
 public:
  explicit Compiler(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  std::string run() {
    collectProcedures();
    while (!atEnd()) moduleStatement();
    for (const auto& [key, p] : procedures_) {
      // Procedures of other libraries have no body here, so they are left out of this check.
      if (p.library.empty() && !p.defined) fail(p.line, p.column, "\"" + p.name + "\" is declared but never defined");
    }
    // vars_ and code_ grow side by side, since a new or hidden variable can turn up in the middle
    // of a procedure. They are therefore joined at the very end, when the variables are complete.
    return ".version 111\n.vars\n" + vars_ + ".code\n" + declarations_ + code_;
  }

 private:
  // ---- tokens ----
  const Token& peek(size_t ahead = 0) {
    // Looks ahead without moving at_. Line ends are passed just while ignoreLineEnds_ is raised,
    // and then only those with the text "\n". The loops have no bound of their own: the token list
    // must end with kEndOfFile.
    size_t k = at_;
    while (true) {
      while (ignoreLineEnds_ > 0 && t_[k].kind == TokenKind::kEndOfLine && t_[k].text == "\n") ++k;
      if (ahead == 0 || t_[k].kind == TokenKind::kEndOfFile) break;
      --ahead;
      ++k;
    }
    return t_[k];
  }
  // The reference points into t_, whose elements are not changed after construction, so callers
  // may keep it while they read on. At the end of the file at_ stays where it is, and further
  // calls give the same token.
  const Token& next() {
    while (ignoreLineEnds_ > 0 && t_[at_].kind == TokenKind::kEndOfLine && t_[at_].text == "\n") ++at_;
    const Token& t = t_[at_];
    // An error token stops the compilation when it is consumed, not when peek merely looks at it.
    if (t.kind == TokenKind::kError) fail(t, t.text);
    if (t.kind != TokenKind::kEndOfFile) ++at_;
    return t;
  }
  bool atEnd() {
    skipLineEnds();
    return peek().kind == TokenKind::kEndOfFile;
  }
  // Unlike peek, this moves at_ and passes line-end tokens of any text.
  void skipLineEnds() {
    while (t_[at_].kind == TokenKind::kEndOfLine) ++at_;
  }
  bool isWord(const Token& t, const char* word) { return t.kind == TokenKind::kName && same(t.text, word); }
  bool isSymbol(const Token& t, const char* symbol) { return t.kind == TokenKind::kSymbol && t.text == symbol; }
  // The position moves just on a match, so callers can try several words one after another.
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
  // The end of the file also ends a statement, so the last line needs no line end.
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
    // Statements and expressions share one count: x = ((1)) uses four levels, one for the
    // statement, one for its expression and two for the parentheses. The test comes before the
    // increment because the destructor does not run when a constructor throws; the count would
    // otherwise stay one too high.
    explicit Nesting(Compiler& c) : c_(c) {
      if (c_.nesting_ == kMaxNesting)
        c_.fail(c_.peek(), "statements or expressions nest deeper than " + std::to_string(kMaxNesting) + " levels");
      ++c_.nesting_;
    }
    ~Nesting() { --c_.nesting_; }
    // A copy would lower the count a second time when it is destroyed.
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Compiler& c_;
  };
  [[noreturn]] void fail(const Token& t, const std::string& message) {
    // The lexer's own message wins over the caller's, which would otherwise report "a name
    // expected" where the real trouble is the token itself.
    if (t.kind == TokenKind::kError) fail(t.line, t.column, t.text);
    std::string m = message;
    if (t.kind == TokenKind::kName || t.kind == TokenKind::kSymbol) m += " (at \"" + t.text + "\")";
    fail(t.line, t.column, m);
  }

  // ---- output ----
  // A library's blocks are under 64 KB each: at most this many 4-byte instructions (the first
  // is the nop the layout supplies) and this many bytes of variables.
  static constexpr size_t kMaxInstructions = 0xFFFE / 4 - 1;
  static constexpr size_t kMaxVariableBytes = 0xFFFE;

  // The limit is 65534 / 4 - 1 = 16382 instructions, which together with the nop take 65532 bytes.
  // Code of arguments that is set aside passes through here too, so it is already counted when it
  // is appended later.
  void emit(const std::string& instruction) {
    if (++instructions_ > kMaxInstructions) fail(t_[at_ > 0 ? at_ - 1 : 0], "the code of the library exceeds 64 KB: split the script into libraries");
    code_ += "  " + instruction + "\n";
  }
  // Labels take no space in the library and are not counted as instructions.
  void place(const std::string& label) { code_ += label + ":\n"; }
  std::string newLabel() { return "L" + std::to_string(++labels_); }
  // Variables are numbered v1, v2 and so on instead of keeping their script names, so hidden ones
  // cannot clash with names in the source. The bytes are reserved before the definition is
  // written.
  std::string newSymbol(Type type) {
    reserveVariables(sizeOf(type));
    std::string s = "v" + std::to_string(++symbols_);
    vars_ += "  " + s + ": " + definitionOf(type) + "\n";
    return s;
  }

  void reserveVariables(size_t bytes) {
    variableBytes_ += bytes;
    // 255 texts of 256 bytes take 65280 bytes and fit; one more would make 65536, above the limit
    // of 65534.
    if (variableBytes_ > kMaxVariableBytes) fail(t_[at_ > 0 ? at_ - 1 : 0], "the variables of the library exceed 64 KB");
  }

  // ---- first scan: procedure headers ----
  void collectProcedures() {
    // SUB or FUNCTION counts as a header just at the start of a line, which passes over DECLARE
    // SUB, END SUB and EXIT SUB.
    bool lineStart = true;
    for (at_ = 0; t_[at_].kind != TokenKind::kEndOfFile; ++at_) {
      const Token& t = t_[at_];
      if (t.kind == TokenKind::kEndOfLine) {
        lineStart = true;
        continue;
      }
      if (lineStart && (isWord(t, "SUB") || isWord(t, "FUNCTION")) && !(at_ > 0 && isWord(t_[at_ - 1], "END"))) {
        // header moves at_ through the parameters. The position is put back to the keyword
        // afterwards, so the loop walks over the header's tokens itself and sees its line end.
        size_t keep = at_;
        ++at_;
        try {
          Procedure p = header(isWord(t, "FUNCTION"));
          p.defined = false;
          std::string key = lower(p.name);
          auto found = procedures_.find(key);
          // The handler below swallows this failure, so the first definition stays in the table.
          // The second is reported by procedure, which finds defined already set.
          if (found != procedures_.end() && found->second.label != "") fail(t, "\"" + p.name + "\" is defined twice");
          // A name that is already in the table does not get this far, so each label comes with a
          // new entry and the number is not used twice.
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
    // The compiling pass starts again from the first token.
    at_ = 0;
  }

  // Name, parameters and result of a SUB or FUNCTION header (after the keyword).
  Procedure header(bool function) {
    const Token& name = expectName();
    Procedure p;
    p.name = name.text;
    p.function = function;
    p.line = name.line;
    p.column = name.column;
    // Checked here, so the limit holds for procedures with a body and not for names that come from
    // DECLARE.
    if (name.text.size() > 21) fail(name, "a procedure name has at most 21 characters");
    p.result = function ? typeOfSuffix(name.text) : Type::kNone;
    if (acceptSymbol("(")) {
      // A parameter list may run over several lines. The counter is lowered after the closing
      // parenthesis, so the header's own line end counts again.
      ++ignoreLineEnds_;
      while (!isSymbol(peek(), ")")) {
        // BYVAL is accepted and changes nothing: the called procedure pops each argument into a
        // variable of its own either way.
        acceptWord("BYVAL");
        const Token& param = expectName();
        Type type = typeOfSuffix(param.text);
        if (acceptWord("AS")) type = simpleType();
        p.params.push_back(type);
        // Kept beside the types in the same order, because Procedure stores no parameter names.
        paramNames_.push_back(param.text);
        if (!acceptSymbol(",")) break;
      }
      expectSymbol(")");
      --ignoreLineEnds_;
    }
    // AS overrides the type that the suffix of the function's name gave.
    if (function && acceptWord("AS")) p.result = simpleType();
    return p;
  }

  // SINGLE is held as a double. Names of record types are not accepted, so parameters, results and
  // fields cannot be records.
  Type simpleType() {
    const Token& t = expectName();
    if (same(t.text, "INTEGER")) return Type::kShort;
    if (same(t.text, "LONG")) return Type::kLong;
    if (same(t.text, "DOUBLE") || same(t.text, "SINGLE")) return Type::kDouble;
    if (same(t.text, "STRING")) return Type::kString;
    fail(t, "INTEGER, LONG, SINGLE, DOUBLE or STRING expected");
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
    // The first scan has left the names of all headers in this list. Without clearing it,
    // paramNames_[k] would belong to some other procedure.
    paramNames_.clear();
    Procedure given = header(function);
    endOfStatement();
    // Entries of a std::map do not move when others are added, so this reference and current_ stay
    // valid throughout the body.
    Procedure& p = procedures_[lower(given.name)];
    if (p.defined) fail(given.line, given.column, "\"" + given.name + "\" is defined twice");
    p.defined = true;
    current_ = &p;
    // Parameters and variables from DIM end with the procedure; names that lvalue makes on the fly
    // are in globals_ and remain known.
    locals_.clear();
    code_ += ".proc " + p.name + " " + std::to_string(p.params.size()) + "\n";
    place(p.label);
    returnSymbol_ = newSymbol(Type::kLong);
    resultSymbol_ = function ? newSymbol(p.result) : "";
    // EXIT SUB and EXIT FUNCTION jump to this label, not past it, so they still run the code that
    // hands back the result and returns.
    exitLabel_ = newLabel();
    std::vector<std::string> params;
    for (size_t k = 0; k < p.params.size(); ++k) {
      std::string key = lower(paramNames_[k]);
      if (locals_.count(key)) fail(given.line, given.column, "parameter \"" + paramNames_[k] + "\" named twice");
      locals_[key] = Variable{newSymbol(p.params[k]), p.params[k], ""};
      params.push_back(locals_[key].symbol);
    }
    // Arguments are popped last first, then the return index.
    for (size_t k = params.size(); k-- > 0;) store(Variable{params[k], p.params[k], ""});
    // The caller pushed this index before the arguments, so it lies beneath them. For arguments a
    // and b the pushes are index, a, b and the pops b, a, index; in another order the index would
    // land in a parameter.
    emit("popl " + returnSymbol_);
    block({function ? "END FUNCTION" : "END SUB"});
    // block stops in front of its ender, so END and the word after it are consumed here.
    next();
    next();
    endOfStatement();
    place(exitLabel_);
    // The result goes onto the stack before the return index, so ret finds the index on top and
    // the result is left for the caller.
    if (function) load(Variable{resultSymbol_, p.result, ""});
    emit("pushl " + returnSymbol_);
    emit("ret");
    current_ = nullptr;
  }

  // With LIB this makes a new entry for a procedure elsewhere. Without LIB it adds nothing and
  // just compares the line with a procedure of this library.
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
      // An empty library marks the procedures of this library, so it cannot be a name given in
      // LIB.
      if (library.empty()) fail(name, "an empty library name");
    }
    std::string alias = name.text;
    if (acceptWord("ALIAS")) {
      if (peek().kind != TokenKind::kText) fail(peek(), "the procedure's name in quotes expected");
      alias = next().text;
    }
    Procedure p;
    p.name = name.text;
    p.function = function;
    p.line = name.line;
    p.column = name.column;
    p = parametersAndResult(function, p);
    endOfStatement();
    std::string key = lower(p.name);
    if (library.empty()) {
      // The first scan has already filled the table, so the DECLARE may stand before the
      // definition. The number of parameters and the choice of SUB or FUNCTION are compared; the
      // types are not.
      auto found = procedures_.find(key);
      if (found == procedures_.end()) fail(name, "\"" + p.name + "\" is declared but never defined");
      if (found->second.params.size() != p.params.size() || found->second.function != function)
        fail(name, "the declaration of \"" + p.name + "\" differs from its definition");
      return;
    }
    if (procedures_.count(key)) fail(name, "\"" + p.name + "\" is declared twice");
    p.library = library;
    std::string upperLibrary = library;
    for (char& c : upperLibrary) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // The ending is compared in upper case, so tools.plx matches. The length test keeps the
    // subtraction from wrapping on short names and leaves out a bare ".PLX".
    p.otherScriptLibrary = upperLibrary.size() > 4 && upperLibrary.compare(upperLibrary.size() - 4, 4, ".PLX") == 0;
    std::string text = p.otherScriptLibrary ? alias + "@" + library : library + " " + alias;
    if (text.size() >= 128) fail(name, "the declaration's text is longer than 127 characters");
    if (p.params.size() > 16) fail(name, "more than 16 parameters");
    p.declaration = "D" + std::to_string(procedures_.size() + 1);
    std::string line = ".decl " + p.declaration + " " + quoted(text) + " " + std::to_string(declaredType(p.result));
    for (Type param : p.params) line += " " + std::to_string(declaredType(param));
    declarations_ += line + "\n";
    procedures_[key] = p;
  }

  // Differs from header in two ways: parameter names are not kept, since there is no body to use
  // them, and line ends are not skipped, so the list must stay on the DECLARE's line.
  Procedure parametersAndResult(bool function, Procedure p) {
    if (acceptSymbol("(")) {
      while (!isSymbol(peek(), ")")) {
        acceptWord("BYVAL");
        const Token& param = expectName();
        Type type = typeOfSuffix(param.text);
        if (acceptWord("AS")) type = simpleType();
        p.params.push_back(type);
        if (!acceptSymbol(",")) break;
      }
      expectSymbol(")");
    }
    if (function) {
      p.result = typeOfSuffix(p.name);
      if (acceptWord("AS")) p.result = simpleType();
    }
    return p;
  }

  // A SUB has the result kNone and so gets 0 in its declaration.
  static int declaredType(Type t) {
    switch (t) {
      case Type::kLong: return 1;
      case Type::kString: return 2;
      case Type::kDouble: return 3;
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
      // Both words are needed to end the type; an END without TYPE after it is read as a field
      // name.
      if (isWord(peek(), "END") && isWord(peek(1), "TYPE")) break;
      if (peek().kind == TokenKind::kEndOfFile) fail(name, "TYPE without END TYPE");
      const Token& field = expectName();
      Type type = typeOfSuffix(field.text);
      if (acceptWord("AS")) type = simpleType();
      std::string fieldName = lower(field.text);
      if (!names.insert(fieldName).second) fail(field, "field named twice");
      // The size so far is the new field's offset: a long, a text and a short lie at 0, 4 and 260,
      // and the record takes 262 bytes.
      r.fields.push_back(Field{fieldName, type, r.size});
      r.size += sizeOf(type);
      endOfStatement();
    }
    next();
    next();
    endOfStatement();
    // argument refers to a record by its first field and calls front() on this list, so a type
    // without fields must not get into records_.
    if (r.fields.empty()) fail(name, "a type needs at least one field");
    records_[key] = r;
  }

  void dim(std::map<std::string, Variable>& scope) {
    next();
    do {
      const Token& name = expectName();
      std::string key = lower(name.text);
      // Only the given scope is searched, so a variable in a procedure may have the name of a
      // module variable and hides it there. Names of constants are refused in both scopes.
      if (scope.count(key) || constants_.count(key)) fail(name, "\"" + name.text + "\" is defined twice");
      // find splits a name at its first dot into variable and field, so a variable with a dot in
      // its name could not be found again.
      if (name.text.find('.') != std::string::npos) fail(name, "a variable name holds no \".\"");
      Variable v{"", typeOfSuffix(name.text), ""};
      if (acceptWord("AS")) {
        const Token& type = peek();
        if (type.kind == TokenKind::kName && records_.count(lower(type.text))) {
          next();
          v.type = Type::kRecord;
          v.recordType = lower(type.text);
        } else {
          v.type = simpleType();
        }
      }
      if (v.type == Type::kRecord) {
        const RecordType& r = records_[v.recordType];
        reserveVariables(r.size);
        v.symbol = "v" + std::to_string(++symbols_);
        // The fields are defined one after another in the order of the type, because a built-in
        // receives the first field's symbol and the total size. The record itself has no
        // definition line.
        for (const Field& f : r.fields) vars_ += "  " + v.symbol + "." + f.name + ": " + definitionOf(f.type) + "\n";
      } else {
        v.symbol = newSymbol(v.type);
      }
      scope[key] = v;
    } while (acceptSymbol(","));
    endOfStatement();
  }

  void constant() {
    next();
    const Token& name = expectName();
    expectSymbol("=");
    bool negative = acceptSymbol("-");
    // A copy of the token, so the change of sign below leaves the token list as it was.
    Token value = next();
    // The value is one token with an optional minus, not an expression. A minus before a text is
    // refused.
    if (value.kind != TokenKind::kInteger && value.kind != TokenKind::kReal && (value.kind != TokenKind::kText || negative))
      fail(value, "a constant is a number or a text");
    if (negative) {
      value.integer = -value.integer;
      value.real = -value.real;
    }
    std::string key = lower(name.text);
    if (constants_.count(key) || globals_.count(key)) fail(name, "\"" + name.text + "\" is defined twice");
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
        size_t blank = ender.find(' ');
        // An ender of two words needs both tokens. A lone END therefore does not close the block
        // and is compiled by simpleStatement as the instruction that ends the script.
        if (blank == std::string::npos ? isWord(t, ender.c_str())
                                       : isWord(t, ender.substr(0, blank).c_str()) && isWord(peek(1), ender.substr(blank + 1).c_str()))
          return;
      }
      // Reached when an inner block lacks its ender: the procedure's end or the next header comes
      // first. Without this test the END of END SUB would be compiled as a statement.
      if ((isWord(t, "END") && (isWord(peek(1), "SUB") || isWord(peek(1), "FUNCTION"))) || isWord(t, "SUB") || isWord(t, "FUNCTION"))
        fail(t, "\"" + enders.front() + "\" expected");
      statement();
    }
  }

  void statement() {
    Nesting level(*this);
    const Token& t = peek();
    if (t.kind != TokenKind::kName) fail(t, "a statement expected");
    if (isWord(t, "IF")) return ifStatement();
    if (isWord(t, "WHILE")) return whileStatement();
    if (isWord(t, "DO")) return doStatement();
    if (isWord(t, "FOR")) return forStatement();
    if (isWord(t, "DIM")) return dim(locals_);
    if (isWord(t, "DECLARE") || isWord(t, "TYPE") || isWord(t, "CONST")) fail(t, "DECLARE, TYPE and CONST stand outside procedures");
    // The block statements above consume their own line ends. Simple ones leave it to the caller,
    // because a one-line IF may go on with ELSE at that place.
    simpleStatement();
    endOfStatement();
  }

  // An assignment, a call, EXIT or END: what a one-line IF takes too.
  void simpleStatement() {
    const Token& t = peek();
    if (isWord(t, "EXIT")) return exitStatement();
    if (isWord(t, "END")) {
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
    // The token after the name decides: "=" makes it an assignment, anything else a call.
    if (isSymbol(peek(), "=")) {
      next();
      return assignment(name);
    }
    callStatement(name);
  }

  void assignment(const Token& name) {
    // The target is a copy, which matters for record fields: find returns them in fieldScratch_,
    // and a field read in the expression overwrites that.
    Variable target = lvalue(name);
    Type value = expression();
    if (target.type == Type::kRecord) fail(name, "a record is assigned field by field");
    // Numbers of different types may be stored in each other's variables; a text goes only into a
    // text variable.
    if ((target.type == Type::kString) != (value == Type::kString))
      fail(name, std::string("cannot store ") + typeName(value) + " in \"" + name.text + "\"");
    store(target);
  }

  // The variable a name stands for, made (module-wide) when it is new.
  Variable lvalue(const Token& name) {
    std::string key = lower(name.text);
    // Inside a function its own name means the result variable, so this test comes before the name
    // is refused as a procedure.
    if (current_ && current_->function && key == lower(current_->name)) return Variable{resultSymbol_, current_->result, ""};
    if (constants_.count(key)) fail(name, "a constant cannot be assigned");
    // Existing variables come before the test for procedures, so a variable from DIM with the name
    // of a built-in can still be assigned.
    if (const Variable* v = find(name)) return *v;
    if (name.text.find('.') != std::string::npos) fail(name, "no record variable \"" + name.text.substr(0, name.text.find('.')) + "\"");
    if (procedures_.count(key) || langref::idOf(name.text.c_str()) != 0) fail(name, "\"" + name.text + "\" is a procedure");
    // The new variable gets its type from the suffix and goes into globals_, so the procedures
    // compiled after this one see the same variable.
    Variable v{newSymbol(typeOfSuffix(name.text)), typeOfSuffix(name.text), ""};
    globals_[key] = v;
    return v;
  }

  // A variable by name (a record field as "record.field"), nullptr when none exists.
  const Variable* find(const Token& name) {
    std::string key = lower(name.text);
    size_t dot = key.find('.');
    std::string base = dot == std::string::npos ? key : key.substr(0, dot);
    const Variable* v = nullptr;
    // Locals are tried first, so a parameter or a DIM in the procedure hides a module variable of
    // that name.
    if (locals_.count(base)) v = &locals_[base];
    else if (globals_.count(base)) v = &globals_[base];
    if (!v || dot == std::string::npos) return v;
    if (v->type != Type::kRecord) fail(name, "\"" + name.text.substr(0, dot) + "\" is no record");
    const RecordType& r = records_[v->recordType];
    for (const Field& f : r.fields) {
      if (f.name == key.substr(dot + 1)) {
        // A field has no entry of its own, so it is built in this one shared place. The pointer is
        // good until the next field is looked up; callers use or copy it at once.
        fieldScratch_ = Variable{v->symbol + "." + f.name, f.type, ""};
        return &fieldScratch_;
      }
    }
    fail(name, "the type has no field \"" + name.text.substr(dot + 1) + "\"");
  }

  // The push or pop instruction of a variable's kind, with the variable as operand.
  static std::string access(const Variable& v, bool push) {
    // The suffix follows the variable's type, not the type of the value on the stack: a long
    // stored in a short variable is popped with popw.
    const char* suffix = v.type == Type::kShort ? "w " : v.type == Type::kDouble ? "d " : v.type == Type::kString ? "s " : "l ";
    return std::string(push ? "push" : "pop") + suffix + v.symbol;
  }
  void load(const Variable& v) { emit(access(v, true)); }
  void store(const Variable& v) { emit(access(v, false)); }

  void callStatement(const Token& name) {
    bool parenthesised = isSymbol(peek(), "(");
    Type result = call(name, parenthesised, true);
    // No one takes the result of a function called as a statement; without the drop it would stay
    // on the stack.
    if (result != Type::kNone) emit("drop");
  }

  // ---- control flow ----
  void ifStatement() {
    next();
    std::string done = newLabel();
    ++ignoreLineEnds_;
    condition();
    expectWord("THEN");
    // Lowered before the line end is tested. While it is raised, peek would pass the line end, and
    // a block IF would look like a one-line IF with its first inner statement after THEN.
    --ignoreLineEnds_;
    if (!atLineEnd()) {  // IF ... THEN statement [ELSE statement]
      std::string otherwise = newLabel();
      emit("jz " + otherwise);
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
      // For IF a, ELSEIF b, ELSE with plain conditions and no earlier labels, done is L1. The code
      // runs: a, jz L2, first block, jmp L1, L2, b, jz L3, second block, jmp L1, L3, last block,
      // L1. Each turn tests the condition that is already on the stack.
      std::string otherwise = newLabel();
      emit("jz " + otherwise);
      block({"END IF", "ENDIF", "ELSEIF", "ELSE"});
      emit("jmp " + done);
      place(otherwise);
      if (acceptWord("ELSEIF")) {
        ++ignoreLineEnds_;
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

  // An open loop that EXIT can leave. loops_ holds the innermost one last.
  struct Loop {
    std::string kind;  // "FOR", "DO", "WHILE"
    std::string exit;
  };

  void whileStatement() {
    next();
    std::string top = newLabel(), done = newLabel();
    // The label stands before the condition, so the jump at WEND evaluates it anew for each round.
    place(top);
    condition();
    endOfStatement();
    emit("jz " + done);
    // Registered just while the body is compiled, so an EXIT WHILE after WEND does not find this
    // loop.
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
    // A condition after DO is compiled below this label and tested before each round; one after
    // LOOP is tested after the body, which has then run at least once.
    place(top);
    if (acceptWord("WHILE")) {
      condition();
      emit("jz " + done);
    } else if (acceptWord("UNTIL")) {
      condition();
      // UNTIL leaves on a true condition, but jz jumps on zero, so the value is turned round
      // first.
      emit("op not");
      emit("jz " + done);
    }
    endOfStatement();
    loops_.push_back({"DO", done});
    block({"LOOP"});
    loops_.pop_back();
    next();
    if (acceptWord("WHILE")) {
      condition();
      // Here the roles are swapped: jz leads back to the top, so WHILE needs the inversion and
      // UNTIL does not.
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
    // The limit and the step are computed once, before the loop, and kept in hidden variables.
    // Changing the variables they came from inside the body has no effect. Each FOR makes its own
    // pair, so nested loops do not disturb each other.
    Variable limit{newSymbol(Type::kDouble), Type::kDouble, ""};
    if (!isNumber(expression())) fail(name, "a FOR limit is a number");
    store(limit);
    bool down = false;
    Variable step{newSymbol(Type::kDouble), Type::kDouble, ""};
    if (acceptWord("STEP")) {
      // The direction is fixed while compiling, by a minus sign directly after STEP; it chooses
      // the comparison below.
      down = isSymbol(peek(), "-");
      const Token& at = peek();
      if (!isNumber(expression())) fail(at, "a FOR step is a number");
    } else {
      emit("pushl #1");
    }
    store(step);
    endOfStatement();
    std::string top = newLabel(), done = newLabel();
    place(top);
    load(counter);
    load(limit);
    // The test comes before the body, so FOR i = 5 TO 1 does not run at all: 5 le 1 gives 0 and jz
    // leaves.
    emit(down ? "op ge" : "op le");
    emit("jz " + done);
    loops_.push_back({"FOR", done});
    block({"NEXT"});
    loops_.pop_back();
    next();
    // The name after NEXT may be left out; when it is given it must be this loop's counter, which
    // catches crossed loops.
    if (peek().kind == TokenKind::kName) {
      const Token& again = next();
      if (lower(again.text) != lower(name.text)) fail(again, "NEXT " + name.text + " expected");
    }
    endOfStatement();
    // The counter is raised before the test at the top: FOR i = 1 TO 3 runs with 1, 2 and 3 and
    // leaves with i = 4.
    load(counter);
    load(step);
    emit("op add");
    store(counter);
    emit("jmp " + top);
    place(done);
  }

  void exitStatement() {
    const Token& exit = next();
    const Token& what = expectName();
    if (isWord(what, "SUB") || isWord(what, "FUNCTION")) {
      if (!current_ || current_->function != isWord(what, "FUNCTION")) fail(what, "EXIT " + what.text + " outside a " + what.text);
      return emit("jmp " + exitLabel_);
    }
    // Searched from the innermost loop outwards for the named kind. EXIT FOR in a WHILE that
    // stands in a FOR passes over the WHILE and leaves both.
    for (size_t k = loops_.size(); k-- > 0;) {
      if (same(what.text, loops_[k].kind.c_str())) return emit("jmp " + loops_[k].exit);
    }
    fail(exit, "EXIT " + what.text + " outside such a loop");
  }

  // ---- calls ----
  // Compiles a call of `name`; its result type (kNone for a SUB or a command). `statement`: the
  // call stands as a statement, so its arguments may follow without parentheses.
  Type call(const Token& name, bool parenthesised, bool statement) {
    // The arguments are parsed before the name is looked up, whatever it turns out to be.
    std::vector<Argument> args = arguments(parenthesised, statement);
    std::string key = lower(name.text);
    auto found = procedures_.find(key);
    // The script's own and declared procedures come before the built-ins, so they can replace a
    // built-in of the same name.
    if (found != procedures_.end()) return callProcedure(name, found->second, args);
    WORD id = langref::idOf(name.text.c_str());
    if (id != 0) return callBuiltin(name, id, args);
    fail(name, "unknown procedure \"" + name.text + "\"");
  }

  // An argument, compiled aside so that defaults and return indexes can come first.
  struct Argument {
    Type type;
    std::string code;
    const Token* at;
    std::string record;  // symbol of a bare record variable
    size_t recordSize = 0;
  };

  std::vector<Argument> arguments(bool parenthesised, bool statement) {
    std::vector<Argument> args;
    // Arguments without parentheses are allowed just in a statement. In an expression, a name
    // without "(" is a call without arguments.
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
    // code_ is emptied so that the expression's instructions can be caught in a.code, and is put
    // back afterwards. The argument is read before the return index is pushed, yet its code has to
    // follow that push.
    saved.swap(code_);
    Argument a{Type::kNone, "", &at, "", 0};
    // A record variable can be passed only as a bare name; a field such as r.name is found here
    // too but has an ordinary type and goes through expression.
    const Variable* v = at.kind == TokenKind::kName ? find(at) : nullptr;
    if (v && v->type == Type::kRecord) {
      next();
      a.type = Type::kRecord;
      // The first field's symbol stands for the start of the whole record.
      a.record = v->symbol + "." + records_[v->recordType].fields.front().name;
      a.recordSize = records_[v->recordType].size;
    } else {
      a.type = expression();
    }
    a.code.swap(code_);
    code_.swap(saved);
    return a;
  }

  Type callProcedure(const Token& name, const Procedure& p, const std::vector<Argument>& args) {
    if (args.size() != p.params.size())
      fail(name, "\"" + p.name + "\" takes " + std::to_string(p.params.size()) + " arguments, not " + std::to_string(args.size()));
    std::string back;
    if (p.library.empty()) {
      back = newLabel();
      // The index of the label placed after the jump. It goes under the arguments, where the
      // called procedure's popl expects it.
      emit("pushi " + back);
    } else if (p.otherScriptLibrary) {
      // For a procedure in another script library, -1 takes the place of the return index; an
      // outside library gets just the arguments.
      emit("pushl =-1");
    }
    for (size_t k = 0; k < args.size(); ++k) {
      const Argument& a = args[k];
      // Any number fits any number parameter, and a text fits only a text. Records can be passed
      // to built-ins alone.
      if (a.type == Type::kRecord || (a.type == Type::kString) != (p.params[k] == Type::kString))
        fail(*a.at, "argument " + std::to_string(k + 1) + " of \"" + p.name + "\" is " + typeName(p.params[k]));
      // Appended directly and not through emit, as these instructions have been counted already.
      code_ += a.code;
    }
    if (!p.library.empty()) {
      emit((p.otherScriptLibrary ? "calllib " : "calldecl ") + p.declaration);
    } else {
      emit("jmp " + p.label);
      place(back);
    }
    // A short result is treated as a long from here on, like a short that is loaded from a
    // variable.
    return p.function ? (p.result == Type::kShort ? Type::kLong : p.result) : Type::kNone;
  }

  Type callBuiltin(const Token& name, WORD id, const std::vector<Argument>& args) {
    langref::SyntaxRecord syntax;
    langref::syntaxOf(id, &syntax);
    int given = static_cast<int>(args.size());
    // Arguments can be left out only at the end of the list.
    if (given < syntax.minimum || given > syntax.maximum) {
      std::string range = syntax.minimum == syntax.maximum ? std::to_string(syntax.maximum)
                                                           : std::to_string(syntax.minimum) + " to " + std::to_string(syntax.maximum);
      fail(name, std::string(langref::nameOf(id)) + " takes " + range + " arguments, not " + std::to_string(given));
    }
    bool command = id >= plt::script::kFirstCommand;
    for (int k = 0; k < syntax.maximum; ++k) {
      int16_t wanted = syntax.types[k];
      // The engine gets the full number of arguments: with maximum 3 and one given, the defaults
      // of arguments 2 and 3 are pushed after it.
      if (k >= given) {
        pushDefault(name, id, command, k + 1);
        continue;
      }
      const Argument& a = args[static_cast<size_t>(k)];
      bool fits = wanted == langref::kArgRecord ? a.type == Type::kRecord
                : wanted == langref::kArgString ? a.type == Type::kString
                : wanted == langref::kArgNumber ? isNumber(a.type)
                                                : a.type != Type::kRecord;
      if (!fits) {
        const char* want = wanted == langref::kArgRecord ? "a record variable" : wanted == langref::kArgString ? "a text"
                         : wanted == langref::kArgNumber ? "a number" : "a number or a text";
        fail(*a.at, "argument " + std::to_string(k + 1) + " of " + langref::nameOf(id) + " is " + want);
      }
      if (a.type == Type::kRecord) {
        // A record takes two pushes, its size and then the reference to its first field.
        emit("pushi " + std::to_string(a.recordSize));
        emit("pushr " + a.record);
      } else {
        code_ += a.code;
      }
    }
    if (command) {
      emit("cmd " + std::to_string(id));
      return Type::kNone;
    }
    emit("call " + std::to_string(id));
    uint8_t result = plt::script::builtinResultType(id);
    return result == 'C' ? Type::kString : result == 'D' ? Type::kDouble : Type::kLong;
  }

  void pushDefault(const Token& name, WORD id, bool command, int argument) {
    int32_t number = 0;
    char text[256] = {};
    // Asks the same table that the reference texts show, with the argument counted from 1.
    switch (SYSDLL_OPTPARAM(command ? langref::kKindCommand : langref::kKindFunction, id, static_cast<int16_t>(argument), &number, text)) {
      case langref::kNumberDefault: return pushInteger(number);
      case langref::kTextDefault: return emit("pushs =" + quoted(text));
      default: fail(name, "argument " + std::to_string(argument) + " of " + langref::nameOf(id) + " has no default");
    }
  }

  // ---- expressions ----
  void pushInteger(long long n) {
    // 0 to 65535 use the # form; negative and larger numbers use the = form with a 32-bit value:
    // 65535 gives pushl #65535, while 70000 gives pushl =70000.
    if (n >= 0 && n <= 0xFFFF) return emit("pushl #" + std::to_string(n));
    emit("pushl =" + std::to_string(static_cast<int32_t>(n)));
  }
  void pushReal(double d) {
    char buffer[40];
    // One digit before the point and 17 after it are enough to read the same double back; 1.5
    // becomes 1.50000000000000000e+00.
    std::snprintf(buffer, sizeof buffer, "%.17e", d);
    emit(std::string("pushd =") + buffer);
  }

  Type expression() {
    // Parentheses and arguments come back through here, so each of them uses up one level of the
    // nesting limit.
    Nesting level(*this);
    return binaryLevel(0);
  }

  // Both operands are on the stack by now, the left one below the right. One double makes the
  // result a double, two texts give a text, and other pairs give a long.
  Type binary(Type left, Type right, const Token& op, const char* code, bool numbersOnly) {
    if (left == Type::kNone || right == Type::kNone) fail(op, "a SUB gives no value");
    if (left == Type::kRecord || right == Type::kRecord) fail(op, "a record is no value");
    if (numbersOnly && (left == Type::kString || right == Type::kString)) fail(op, "\"" + op.text + "\" takes numbers");
    if ((left == Type::kString) != (right == Type::kString)) fail(op, "a text and a number cannot be combined");
    emit(std::string("op ") + code);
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
  static const std::vector<Operator>& operatorsOf(size_t level) {
    // The order of the rows is the binding strength, so moving a row changes what scripts compute.
    // In 10 - 7 MOD 4 * 2 the product comes first, then 7 MOD 8 = 7, then 10 - 7 = 3.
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
      // Symbols must match exactly, and the word operators match in upper or lower case.
      if (t.kind == TokenKind::kSymbol ? t.text == op.text : isWord(t, op.text)) return &op;
    }
    return nullptr;
  }
  Type operand(size_t level) {
    // The operands of AND go through NOT first. NOT a = b therefore means NOT (a = b), and NOT a
    // AND b means (NOT a) AND b.
    if (level == kAndLevel) return notLevel();
    return level + 1 == kLevels ? unary() : binaryLevel(level + 1);
  }
  Type binaryLevel(size_t level) {
    Type left = operand(level);
    // The loop groups operators of one level from the left: 8 - 3 - 2 is (8 - 3) - 2 = 3.
    while (const Operator* op = operatorAt(level)) {
      const Token& at = next();
      Type right = operand(level);
      // + on texts is a different instruction. A text with a number is still refused, by binary.
      const char* code = std::string(op->code) == "add" && left == Type::kString ? "join" : op->code;
      Type result = binary(left, right, at, code, op->numbersOnly);
      // binary would call 1.5 < 2 a double because of its operand, but a comparison leaves 1 or 0.
      left = op->comparison ? Type::kLong : result;
    }
    return left;
  }
  Type notLevel() {
    if (!isWord(peek(), "NOT")) return binaryLevel(kAndLevel + 1);
    const Token& op = next();
    // NOT NOT x and - - x recurse without passing through expression, so they take their own
    // nesting levels.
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
    // A negative whole number becomes one push instead of a push and a neg. Before "^" this is not
    // allowed, because the power binds tighter: -2 ^ 2 is -(2 ^ 2) = -4.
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
      // The right operand is read by unary, which allows 2 ^ -3 and takes in any further "^": 2 ^
      // 3 ^ 2 is 2 ^ (3 ^ 2) = 512.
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
        // A text variable holds 256 bytes, its NUL included.
        if (t.text.size() > 255) fail(t, "a text has at most 255 characters");
        emit("pushs =" + quoted(t.text));
        return Type::kString;
      case TokenKind::kName:
        return named(t);
      case TokenKind::kSymbol:
        if (t.text == "(") {
          // Inside parentheses an expression may go on over line ends.
          ++ignoreLineEnds_;
          Type inner = expression();
          expectSymbol(")");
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
    static const std::set<std::string> kReserved = {"then", "else", "elseif", "end", "to", "step", "and", "or", "xor", "not", "mod", "wend", "loop", "next"};
    // Without this list a missing operand, as in x = THEN, would silently become a new variable
    // named then.
    if (kReserved.count(key)) fail(name, "a value expected");
    bool parenthesised = isSymbol(peek(), "(");
    // Without parentheses the function's own name reads the result assigned so far; with them it
    // is a new call.
    if (current_ && current_->function && key == lower(current_->name) && !parenthesised) {
      load(Variable{resultSymbol_, current_->result, ""});
      return current_->result == Type::kShort ? Type::kLong : current_->result;
    }
    if (!parenthesised) {
      // Variables and constants are tried before procedures, but only without a parenthesis: name(
      // is compiled as a call even when a variable has that name.
      if (constants_.count(key)) return pushConstant(constants_[key]);
      if (const Variable* v = find(name)) {
        if (v->type == Type::kRecord) fail(name, "a record is no value");
        load(*v);
        return v->type == Type::kShort ? Type::kLong : v->type;
      }
    }
    if (procedures_.count(key) || langref::idOf(name.text.c_str()) != 0) {
      Type result = call(name, parenthesised, false);
      // A SUB or a command can be called here by its syntax but leaves nothing on the stack, so it
      // cannot be part of an expression.
      if (result == Type::kNone) fail(name, "\"" + name.text + "\" gives no value");
      return result;
    }
    if (parenthesised) fail(name, "unknown function \"" + name.text + "\"");
    // A variable read before it is assigned holds its zero value.
    Variable v = lvalue(name);
    load(v);
    return v.type == Type::kShort ? Type::kLong : v.type;
  }

  // The value is pushed wherever the constant is used; it takes no variable.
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

  // Not changed after construction: references and pointers to its tokens are kept across many
  // calls.
  std::vector<Token> t_;
  size_t at_ = 0;
  // A counter and not a flag, since parentheses nest; line ends count again when the outermost
  // level has lowered it to 0.
  int ignoreLineEnds_ = 0;
  int nesting_ = 0;
  std::string vars_, declarations_, code_;
  int labels_ = 0, symbols_ = 0;
  size_t instructions_ = 0, variableBytes_ = 0;
  std::map<std::string, Procedure> procedures_;
  std::map<std::string, RecordType> records_;
  // globals_ lives for the whole compilation, while locals_ is emptied at the start of each
  // procedure.
  std::map<std::string, Variable> globals_, locals_;
  std::map<std::string, Token> constants_;
  std::vector<std::string> paramNames_;
  std::vector<Loop> loops_;
  Variable fieldScratch_;
  // Null outside a procedure. It points into procedures_, whose entries do not move.
  Procedure* current_ = nullptr;
  // Belong to the procedure being compiled; resultSymbol_ is empty in a SUB.
  std::string returnSymbol_, resultSymbol_, exitLabel_;
};

}  // namespace

Compilation compileSource(const std::string& source) {
  Compilation result;
  try {
    // The parser stops at the first failure, so a result carries one message with its position and
    // no assembly text.
    result.assembly = Compiler(readTokens(source)).run();
  } catch (const Failure& f) {
    result.line = f.line;
    result.column = f.column;
    result.message = f.message;
    return result;
  }
  plxasm::Assembly assembly = plxasm::assemble(result.assembly);
  if (!assembly.ok) {
    // The assembler's errors have no place in the script, so the position is 0, 0. The assembly
    // text stays in the result.
    result.line = 0;
    result.column = 0;
    result.message = "the library cannot be laid out: " + assembly.error;
    return result;
  }
  result.library = std::move(assembly.bytes);
  result.ok = true;
  return result;
}

}  // namespace pltcomp

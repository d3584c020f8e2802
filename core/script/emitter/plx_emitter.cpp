// The PLX emitter (see script/plx_emitter.h).
#include "script/plx_emitter.h"

#include <cstring>
#include <map>
#include <sstream>

#include "model/le_bytes.h"
#include "script/builtins.h"
#include "script/plx_format.h"
#include "script/plx_instructions.h"

namespace plt::script::emitter {

namespace {

using plt::putU16;
using plt::putU32;

// Turns assembly text into the bytes of a PLX library. split cuts the source into statements,
// layout walks them once to give each label, variable and declaration its value, and emit then
// encodes the instructions, so a jump may name a label further down. Constants written inside
// operands are appended to block A while emit runs, so bytes is only meaningful after run has
// succeeded. The tables grow from pass to pass and are not cleared, so an Assembler serves one
// source; assemble makes a new one for each call.
struct Symbol {
  enum Kind { kVariableA, kVariableB, kLabel, kDeclaration } kind;
  // Depends on kind: an offset in block A or B, an instruction index, or a position in the
  // declaration table.
  uint32_t value;
};

// The statements split stores have at least one word, and each word at least one character, so the
// passes read words[0] without asking. In code_ the words start after any label.
struct Statement {
  int line;
  std::vector<std::string> words;
};

class Assembler {
 public:
  bool run(const std::string& source) {
    if (!split(source)) return false;
    return layout() && emit();
  }
  const std::string& error() const { return error_; }
  std::vector<uint8_t> bytes() const;

 private:
  // Returns false so that a caller can fail and return in one step. A later call replaces the
  // message: operand turns the "not a number" of number into "unknown label" this way.
  bool fail(int line, const std::string& what) {
    error_ = "line " + std::to_string(line) + ": " + what;
    return false;
  }

  // Splits lines into words; a quoted text is one word (kept with its quotes, escapes \" \\ \n \t \r).
  bool split(const std::string& source) {
    std::istringstream in(source);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
      ++line;
      Statement statement{line, {}};
      size_t i = 0;
      while (i < text.size()) {
        char c = text[i];
        // Reached only between words, so a semicolon inside a quoted text does not start a
        // comment.
        if (c == ';') break;
        if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
          ++i;
          continue;
        }
        std::string word;
        // A text constant such as ="a b" has to stay one word with its equals sign, because
        // variable tells a constant by that first character.
        if (c == '"' || (c == '=' && i + 1 < text.size() && text[i + 1] == '"')) {
          if (c == '=') word += text[i++];
          word += text[i++];
          bool closed = false;
          while (i < text.size()) {
            char d = text[i++];
            // The character after a backslash is consumed here, so \" does not end the text. A
            // backslash that ends the line is kept as it is, and the text then counts as
            // unterminated.
            if (d == '\\' && i < text.size()) {
              char e = text[i++];
              word += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
              continue;
            }
            if (d == '"') {
              closed = true;
              break;
            }
            word += d;
          }
          if (!closed) return fail(line, "unterminated text");
          // The closing quote is put back because isText recognises a text by its first and last
          // characters.
          word += '"';
        } else {
          while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != ',' && text[i] != ';' &&
                 text[i] != '\r') {
            word += text[i++];
          }
        }
        statement.words.push_back(word);
      }
      // Lines that are blank or hold only a comment leave no statement, but they are still counted
      // in line.
      if (!statement.words.empty()) statements_.push_back(statement);
    }
    return true;
  }

  static bool isText(const std::string& w) { return w.size() >= 2 && w.front() == '"' && w.back() == '"'; }
  static std::string textOf(const std::string& w) { return w.substr(1, w.size() - 2); }

  // Base 0 lets the prefix choose the base: 0x10 is 16 and 010 is 8. The whole word must be used,
  // so 12x is refused; a value too large for long long throws and is reported the same way.
  bool number(const std::string& w, int line, long long* out) {
    try {
      size_t used = 0;
      *out = std::stoll(w, &used, 0);
      if (used == w.size()) return true;
    } catch (...) {
    }
    return fail(line, "not a number: " + w);
  }

  // Size of a definition, and its stored bytes (for block A).
  bool definition(const std::vector<std::string>& w, size_t at, int line, bool stored, std::vector<uint8_t>* out) {
    const std::string& type = w[at];
    // A missing value counts as 0, so a bare "long" defines four zero bytes.
    auto value = [&](long long* n) { return at + 1 < w.size() ? number(w[at + 1], line, n) : (*n = 0, true); };
    long long n = 0;
    if (type == "long" || type == "short" || type == "byte") {
      // In the .vars section the value is not even parsed, since only the width matters there.
      if (stored && !value(&n)) return false;
      size_t width = type == "long" ? 4 : type == "short" ? 2 : 1;
      // Low byte first, and bits above the width are dropped: "byte 300" stores 44, and "short -1"
      // stores two bytes of 255.
      for (size_t k = 0; k < width; ++k) out->push_back(static_cast<uint8_t>((static_cast<unsigned long long>(n) >> (8 * k)) & 0xFF));
      return true;
    }
    if (type == "double") {
      double d = 0;
      if (stored && at + 1 < w.size()) {
        try {
          d = std::stod(w[at + 1]);
        } catch (...) {
          return fail(line, "not a number: " + w[at + 1]);
        }
      }
      uint8_t b[8];
      std::memcpy(b, &d, 8);
      out->insert(out->end(), b, b + 8);
      return true;
    }
    if (type == "string") {
      std::string text = (stored && at + 1 < w.size() && isText(w[at + 1])) ? textOf(w[at + 1]) : "";
      // The size follows the text when there is one, else the type itself: both string "abc" 10
      // and string 10 are accepted in .data. In .vars only the second form is, because a text
      // there is read as the size.
      size_t sizeAt = (stored && at + 1 < w.size() && isText(w[at + 1])) ? at + 2 : at + 1;
      long long size = static_cast<long long>(text.size()) + 1;
      if (sizeAt < w.size() && !number(w[sizeAt], line, &size)) return false;
      // The size is raised to hold the text and its terminating zero: "abc" with size 2 still
      // takes 4 bytes.
      if (size < static_cast<long long>(text.size()) + 1) size = static_cast<long long>(text.size()) + 1;
      out->insert(out->end(), text.begin(), text.end());
      // The text is already in out, so only the rest is added: "abc" with size 10 gives 3
      // characters and 7 zeros.
      out->resize(out->size() + static_cast<size_t>(size) - text.size(), 0);
      return true;
    }
    if (type == "space") {
      if (at + 1 >= w.size() || !number(w[at + 1], line, &n) || n < 0) return fail(line, "space needs a size");
      out->resize(out->size() + static_cast<size_t>(n), 0);
      return true;
    }
    if (type == "hex") {
      if (at + 1 >= w.size() || !isText(w[at + 1])) return fail(line, "hex needs a quoted text");
      std::string digits = textOf(w[at + 1]);
      // Checked first so that each step of the loop below takes exactly two digits.
      if (digits.size() % 2 != 0) return fail(line, "odd number of hex digits");
      for (size_t k = 0; k < digits.size(); k += 2) out->push_back(static_cast<uint8_t>(std::stoul(digits.substr(k, 2), nullptr, 16)));
      return true;
    }
    return fail(line, "unknown definition: " + type);
  }

  // First pass: addresses of data, variables, labels and declarations.
  bool layout() {
    // A source that names no section is read as code.
    enum { kData, kVars, kCode } section = kCode;
    uint32_t index = 1;  // instruction 0 is the supplied nop
    for (const Statement& s : statements_) {
      const auto& w = s.words;
      if (w[0] == ".data") { section = kData; continue; }
      if (w[0] == ".vars") { section = kVars; continue; }
      if (w[0] == ".code") { section = kCode; continue; }
      if (w[0] == ".version") {
        long long v = 0;
        if (w.size() < 2 || !number(w[1], s.line, &v)) return fail(s.line, ".version needs a number");
        version_ = static_cast<int16_t>(v);
        continue;
      }
      if (w[0] == ".line") {
        long long line = 0;
        if (w.size() < 2 || !number(w[1], s.line, &line) || line < 0 || line > 0xFFFF) return fail(s.line, ".line needs a line number");
        // Attached to the next instruction only, as index already names it; instructions after
        // that one do not inherit the line.
        lines_[index] = static_cast<uint16_t>(line);
        continue;
      }
      if (w[0] == ".proc") {
        section = kCode;
        // emit copies the name by its own length into a fixed entry, so this limit is what bounds
        // that copy.
        if (w.size() < 2 || w[1].size() > 21) return fail(s.line, ".proc needs a name of at most 21 characters");
        long long params = 0;
        if (w.size() > 2 && !number(w[2], s.line, &params)) return false;
        // The procedure starts at the next instruction. Its name does not become a symbol, so a
        // jump to it needs a label of its own.
        procedures_.push_back({w[1], index, static_cast<uint16_t>(params)});
        continue;
      }
      if (w[0] == ".decl") {
        if (w.size() < 3 || !isText(w[2])) return fail(s.line, ".decl needs a name and a quoted text");
        // emit writes the declarations in this same order, so the position here is the index of
        // the entry in the finished table.
        symbols_[w[1]] = Symbol{Symbol::kDeclaration, static_cast<uint32_t>(declarations_.size())};
        declarations_.push_back(s);
        continue;
      }
      size_t at = 0;
      if (w[0].back() == ':') {
        std::string name = w[0].substr(0, w[0].size() - 1);
        if (symbols_.count(name)) return fail(s.line, "defined twice: " + name);
        Symbol::Kind kind = section == kData ? Symbol::kVariableA : section == kVars ? Symbol::kVariableB : Symbol::kLabel;
        // The value is the place of whatever comes next: after a long and a short at the start of
        // .vars, the next variable gets offset 6.
        uint32_t value = section == kData ? static_cast<uint32_t>(blockA_.size()) : section == kVars ? sizeB_ : index;
        symbols_[name] = Symbol{kind, value};
        if (kind == Symbol::kVariableB) variablesB_[name] = value;
        at = 1;
        // A label alone on its line names the next definition or instruction.
        if (w.size() == 1) continue;
      }
      if (section == kCode) {
        // Encoding waits for emit, when every label is known. Each statement kept here becomes
        // exactly one instruction, which is what keeps index right.
        code_.push_back(Statement{s.line, std::vector<std::string>(w.begin() + static_cast<long>(at), w.end())});
        ++index;
        continue;
      }
      std::vector<uint8_t> bytes;
      if (!definition(w, at, s.line, section == kData, &bytes)) return false;
      if (section == kData) {
        blockA_.insert(blockA_.end(), bytes.begin(), bytes.end());
      } else {
        // Block B has no stored contents; the bytes are built only to be counted.
        sizeB_ += static_cast<uint32_t>(bytes.size());
      }
    }
    return true;
  }

  // A constant in block A for =N, =X or ="text"; its offset.
  bool constant(const std::string& w, int line, bool* isB, uint32_t* offset) {
    *isB = false;
    std::string v = w.substr(1);
    std::vector<std::string> words;
    if (isText(v)) {
      // The form of the word picks the type: ="x" is a string, =1.5 and =1e3 are doubles, =5 is a
      // long. 0x1E stays a long although it contains an E.
      words = {"string", v};
    } else if (v.find_first_of(".eE") != std::string::npos && v.find("0x") == std::string::npos) {
      words = {"double", v};
    } else {
      words = {"long", v};
    }
    std::vector<uint8_t> bytes;
    if (!definition(words, 0, line, true, &bytes)) return false;
    *offset = static_cast<uint32_t>(blockA_.size());
    // Appending leaves the offsets given out by layout unchanged. Constants are not shared: =5
    // written twice takes 8 bytes.
    blockA_.insert(blockA_.end(), bytes.begin(), bytes.end());
    return true;
  }

  // A variable operand: flags (block and indirection) and offset.
  bool variable(const std::string& given, int line, uint8_t* flags, uint32_t* offset) {
    std::string w = given;
    // Indirection combines with every form below and adds 1 to the flags for a variable in block
    // B, 3 for one in block A.
    bool indirect = !w.empty() && w[0] == '*';
    if (indirect) w = w.substr(1);
    bool inB = false;
    if (!w.empty() && w[0] == '=') {
      if (!constant(w, line, &inB, offset)) return false;
    } else if (w.size() > 2 && (w[0] == 'a' || w[0] == 'b') && w[1] == ':') {
      // a:12 and b:12 give an offset directly, without a symbol; a bare number further down is an
      // offset in block A.
      long long n = 0;
      if (!number(w.substr(2), line, &n)) return false;
      inB = w[0] == 'b';
      *offset = static_cast<uint32_t>(n);
    } else {
      auto found = symbols_.find(w);
      // Labels and declarations share the symbol table but are no variables, so their names end in
      // the "unknown variable" error.
      if (found == symbols_.end() || (found->second.kind != Symbol::kVariableA && found->second.kind != Symbol::kVariableB)) {
        long long n = 0;
        if (!number(w, line, &n)) return fail(line, "unknown variable: " + w);
        *offset = static_cast<uint32_t>(n);
      } else {
        inB = found->second.kind == Symbol::kVariableB;
        *offset = found->second.value;
      }
    }
    *flags = static_cast<uint8_t>((inB ? kFlagBlockB : 0) | (indirect ? (inB ? 1 : 3) : 0));
    return true;
  }

  bool operand(OperandKind kind, const std::string& w, int line, uint8_t* flags, uint32_t* value) {
    *flags = 0;
    long long n = 0;
    switch (kind) {
      case kOperandVariable:
        // The value goes into the instruction itself and must fit its 16 bits. #-1 becomes
        // 4294967295 here and emit refuses it; =-1 makes a constant instead.
        if (w[0] == '#') {
          if (!number(w.substr(1), line, &n)) return false;
          *flags = kFlagImmediate;
          *value = static_cast<uint32_t>(n);
          return true;
        }
        return variable(w, line, flags, value);
      case kOperandIndex:
      case kOperandDeclaration: {
        auto found = symbols_.find(w);
        if (found != symbols_.end()) {
          *value = found->second.value;
          return true;
        }
        if (!number(w, line, &n)) return fail(line, "unknown label: " + w);
        *value = static_cast<uint32_t>(n);
        return true;
      }
      case kOperandCode:
        // Operator names are tried first, then built-ins, then a plain number, so an operator wins
        // over a built-in of the same name.
        for (uint16_t code = kFirstOperator; code <= kLastOperator; ++code) {
          if (w == kOperatorNames[code - kFirstOperator]) {
            *value = code;
            return true;
          }
        }
        if (WORD code = builtinCode(w.c_str())) {
          *value = code;
          return true;
        }
        if (!number(w, line, &n)) return fail(line, "unknown code: " + w);
        *value = static_cast<uint32_t>(n);
        return true;
      case kOperandNumber: {
        // A symbol's name stands for its value, for instance the offset of a variable.
        auto found = symbols_.find(w);
        if (found != symbols_.end()) {
          *value = found->second.value;
          return true;
        }
        if (!number(w, line, &n)) return false;
        *value = static_cast<uint32_t>(n);
        return true;
      }
      default: return true;
    }
  }

  bool emit() {
    // layout began counting at 1 for this instruction; without it every label and procedure start
    // would be one too high.
    code_.insert(code_.begin(), Statement{0, {"nop"}});
    for (const Statement& s : code_) {
      const auto& w = s.words;
      uint8_t instruction[4] = {};
      // Encodes any opcode and flags without consulting the table. Each value is cut to its field,
      // so an opcode of 256 becomes 0.
      if (w[0] == "raw") {
        long long op = 0, flags = 0, value = 0;
        if (w.size() != 4 || !number(w[1], s.line, &op) || !number(w[2], s.line, &flags) || !number(w[3], s.line, &value)) {
          return fail(s.line, "raw needs opcode, flags and operand");
        }
        instruction[0] = static_cast<uint8_t>(op);
        instruction[1] = static_cast<uint8_t>(flags);
        putU16(instruction, 2, static_cast<uint16_t>(value));
      } else {
        int opcode = -1;
        for (int k = 0; k <= kLastOpcode; ++k) {
          if (w[0] == kOpcodes[k].mnemonic) opcode = k;
        }
        if (opcode < 0) return fail(s.line, "unknown instruction: " + w[0]);
        OperandKind kind = kOpcodes[opcode].operand;
        uint8_t flags = 0;
        uint32_t value = 0;
        // An instruction without an operand keeps flags and operand at 0, and further words on its
        // line are ignored.
        if (kind != kOperandNone) {
          if (w.size() < 2) return fail(s.line, w[0] + " needs an operand");
          if (!operand(kind, w[1], s.line, &flags, &value)) return false;
        }
        if (value > 0xFFFF) return fail(s.line, "operand above 65535 (make a constant with =)");
        instruction[0] = static_cast<uint8_t>(opcode);
        instruction[1] = flags;
        putU16(instruction, 2, static_cast<uint16_t>(value));
      }
      code.insert(code.end(), instruction, instruction + 4);
    }
    for (const Procedure& p : procedures_) {
      uint8_t entry[plx::kProcedureSize] = {};
      // The entry starts as zeros, so a shorter name is padded with them.
      std::memcpy(entry, p.name.c_str(), p.name.size());
      putU16(entry, plx::kProcedureStart, static_cast<uint16_t>(p.start));
      putU16(entry, plx::kProcedureParams, p.params);
      procedureTable.insert(procedureTable.end(), entry, entry + sizeof entry);
    }
    for (const Statement& s : declarations_) {
      uint8_t entry[plx::kDeclarationSize] = {};
      std::string text = textOf(s.words[2]);
      // A text that exactly fills the width is refused too, which leaves room for a terminating
      // zero.
      if (text.size() >= plx::kDeclarationTextWidth) return fail(s.line, "declaration text too long");
      std::memcpy(entry, text.c_str(), text.size());
      // "cdecl" after the text marks the C calling convention.
      size_t first = 3;
      if (s.words.size() > first && s.words[first] == "cdecl") {
        entry[plx::kDeclarationCCall] = 1;
        ++first;
      }
      long long result = 0;
      if (s.words.size() > first && !number(s.words[first], s.line, &result)) return false;
      putU16(entry, plx::kDeclarationResult, static_cast<uint16_t>(result));
      // The test keeps the unsigned subtraction from wrapping when there is no result word. For
      // .decl f "F" 1 2 3& there are 6 words and first is 3, so 2 parameters follow the result 1.
      size_t params = s.words.size() > first + 1 ? s.words.size() - first - 1 : 0;
      if (params > plx::kMaxDeclarationParams) return fail(s.line, "more than 16 parameters");
      entry[plx::kDeclarationCount] = static_cast<uint8_t>(params);
      for (size_t k = 0; k < params; ++k) {
        std::string item = s.words[first + 1 + k];
        // A trailing & marks a parameter passed by reference and has to go before the type is read
        // as a number.
        bool byReference = !item.empty() && item.back() == '&';
        if (byReference) item.pop_back();
        long long type = 0;
        if (!number(item, s.line, &type)) return false;
        // Each parameter takes 3 bytes, the type in two and the by-reference mark in one: the
        // second has its type at 3 and its mark at 5 from the start of the items.
        putU16(entry, plx::kDeclarationItems + 3 * k, static_cast<uint16_t>(type));
        entry[plx::kDeclarationItems + 3 * k + 2] = byReference ? 1 : 0;
      }
      declarationTable.insert(declarationTable.end(), entry, entry + sizeof entry);
    }
    return true;
  }

  struct Procedure {
    std::string name;
    uint32_t start;
    uint16_t params;
  };

 public:
  std::vector<uint8_t> code, procedureTable, declarationTable;
  // Filled in two stages: the .data definitions during layout, then the operands' constants during
  // emit.
  std::vector<uint8_t> blockA_;
  uint32_t sizeB_ = 0;
  int16_t version_ = 111;
  // Keyed by instruction index, counting the supplied nop.
  std::map<uint32_t, uint16_t> lines_;
  std::map<std::string, uint32_t> variablesB_;

 private:
  std::vector<Statement> statements_;
  std::vector<Statement> code_;
  std::vector<Statement> declarations_;
  std::vector<Procedure> procedures_;
  std::map<std::string, Symbol> symbols_;
  std::string error_;
};

// Writes the header first and fills in its fields as the blocks are appended, so the order of the
// place calls is the order in the file.
std::vector<uint8_t> Assembler::bytes() const {
  std::vector<uint8_t> out(plx::kHeaderSize, 0);
  putU16(out.data(), 0, plx::kMagicLow);
  putU16(out.data(), 2, plx::kMagicHigh);
  putU16(out.data(), plx::kVersion, static_cast<uint16_t>(version_));
  auto place = [&](const std::vector<uint8_t>& block, size_t sizeField, size_t offsetField) {
    putU32(out.data(), sizeField, static_cast<uint32_t>(block.size()));
    // Has to be read before the insert, while the end of out is still the start of this block.
    // With 10 bytes in block A, block C starts at kHeaderSize + 10.
    putU32(out.data(), offsetField, static_cast<uint32_t>(out.size()));
    out.insert(out.end(), block.begin(), block.end());
  };
  place(blockA_, plx::kSizeA, plx::kOffsetA);
  // Only a size: block B contributes no bytes, so it has no offset to record.
  putU32(out.data(), plx::kSizeB, sizeB_);
  place(code, plx::kSizeC, plx::kOffsetC);
  place(procedureTable, plx::kSizeD, plx::kOffsetD);
  place(declarationTable, plx::kSizeE, plx::kOffsetE);
  return out;
}

}  // namespace

Assembly assemble(const std::string& source) {
  Assembler assembler;
  Assembly result;
  result.ok = assembler.run(source);
  if (result.ok) {
    result.bytes = assembler.bytes();
    // One entry per instruction, the supplied nop included; 0 means that no .line was given for
    // it.
    result.lines.assign(assembler.code.size() / 4, 0);
    for (auto [index, line] : assembler.lines_) {
      // A .line after the last instruction has an index equal to the count and is dropped.
      if (index < result.lines.size()) result.lines[index] = line;
    }
    result.variables = assembler.variablesB_;
  } else {
    // On failure only the message is filled in; bytes, lines and variables are left untouched.
    result.error = assembler.error();
  }
  return result;
}

}  // namespace plt::script::emitter

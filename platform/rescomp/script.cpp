// Resource script compiler.
#include "script.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace rescomp {

namespace {

enum class Tok { Word, Number, String, Pipe, End };

struct Token {
  Tok kind = Tok::End;
  std::string text;
  long value = 0;
  int line = 0;
};

struct Error {
  int line;
  std::string message;
};

class Lexer {
 public:
  explicit Lexer(const std::string& text) : s_(text) {}
  Token next() {
    skipSpace();
    Token t;
    t.line = line_;
    if (pos_ >= s_.size()) return t;
    char c = s_[pos_];
    if (c == '|') {
      ++pos_;
      t.kind = Tok::Pipe;
      return t;
    }
    if (c == '"') return string(t);
    if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && pos_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])))) {
      size_t start = pos_++;
      while (pos_ < s_.size() && std::isalnum(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      t.text = s_.substr(start, pos_ - start);
      char* end = nullptr;
      t.value = std::strtol(t.text.c_str(), &end, 0);
      if (!end || *end) throw Error{line_, "bad number '" + t.text + "'"};
      t.kind = Tok::Number;
      return t;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t start = pos_;
      while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) ++pos_;
      t.text = s_.substr(start, pos_ - start);
      t.kind = Tok::Word;
      return t;
    }
    throw Error{line_, std::string("unexpected character '") + c + "'"};
  }

 private:
  void skipSpace() {
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
  }
  Token string(Token& t) {
    ++pos_;
    std::string out;
    while (true) {
      if (pos_ >= s_.size() || s_[pos_] == '\n') throw Error{line_, "unterminated string"};
      char c = s_[pos_++];
      if (c == '"') break;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) throw Error{line_, "unterminated string"};
      char e = s_[pos_++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'x': {
          if (pos_ + 2 > s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[pos_])) || !std::isxdigit(static_cast<unsigned char>(s_[pos_ + 1])))
            throw Error{line_, "\\x needs two hex digits"};
          out += static_cast<char>(std::stoi(s_.substr(pos_, 2), nullptr, 16));
          pos_ += 2;
          break;
        }
        default: throw Error{line_, std::string("unknown escape \\") + e};
      }
    }
    t.kind = Tok::String;
    t.text = out;
    return t;
  }

  const std::string& s_;
  size_t pos_ = 0;
  int line_ = 1;
};

// Style names that scripts may use in STYLE and CONTROL expressions.
const std::map<std::string, long>& styleNames() {
  static const std::map<std::string, long> names = {
      {"WS_OVERLAPPED", 0}, {"WS_POPUP", 0x80000000L}, {"WS_CHILD", 0x40000000L}, {"WS_MINIMIZE", 0x20000000L},
      {"WS_VISIBLE", 0x10000000L}, {"WS_DISABLED", 0x08000000L}, {"WS_CLIPSIBLINGS", 0x04000000L},
      {"WS_CLIPCHILDREN", 0x02000000L}, {"WS_MAXIMIZE", 0x01000000L}, {"WS_CAPTION", 0x00C00000L},
      {"WS_BORDER", 0x00800000L}, {"WS_DLGFRAME", 0x00400000L}, {"WS_VSCROLL", 0x00200000L},
      {"WS_HSCROLL", 0x00100000L}, {"WS_SYSMENU", 0x00080000L}, {"WS_THICKFRAME", 0x00040000L},
      {"WS_GROUP", 0x00020000L}, {"WS_TABSTOP", 0x00010000L}, {"WS_MINIMIZEBOX", 0x00020000L},
      {"WS_MAXIMIZEBOX", 0x00010000L}, {"WS_OVERLAPPEDWINDOW", 0x00CF0000L}, {"WS_POPUPWINDOW", 0x80880000L},
      {"DS_ABSALIGN", 0x01}, {"DS_SYSMODAL", 0x02}, {"DS_LOCALEDIT", 0x20}, {"DS_SETFONT", 0x40},
      {"DS_MODALFRAME", 0x80}, {"DS_NOIDLEMSG", 0x100},
      {"BS_PUSHBUTTON", 0}, {"BS_DEFPUSHBUTTON", 1}, {"BS_CHECKBOX", 2}, {"BS_AUTOCHECKBOX", 3},
      {"BS_RADIOBUTTON", 4}, {"BS_3STATE", 5}, {"BS_AUTO3STATE", 6}, {"BS_GROUPBOX", 7},
      {"BS_USERBUTTON", 8}, {"BS_AUTORADIOBUTTON", 9}, {"BS_OWNERDRAW", 0xB}, {"BS_LEFTTEXT", 0x20},
      {"ES_LEFT", 0}, {"ES_CENTER", 1}, {"ES_RIGHT", 2}, {"ES_MULTILINE", 4}, {"ES_UPPERCASE", 8},
      {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20}, {"ES_AUTOVSCROLL", 0x40}, {"ES_AUTOHSCROLL", 0x80},
      {"ES_NOHIDESEL", 0x100}, {"ES_OEMCONVERT", 0x400}, {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000},
      {"SS_LEFT", 0}, {"SS_CENTER", 1}, {"SS_RIGHT", 2}, {"SS_ICON", 3}, {"SS_BLACKRECT", 4},
      {"SS_GRAYRECT", 5}, {"SS_WHITERECT", 6}, {"SS_BLACKFRAME", 7}, {"SS_GRAYFRAME", 8},
      {"SS_WHITEFRAME", 9}, {"SS_SIMPLE", 0xB}, {"SS_LEFTNOWORDWRAP", 0xC}, {"SS_NOPREFIX", 0x80},
      {"LBS_NOTIFY", 1}, {"LBS_SORT", 2}, {"LBS_NOREDRAW", 4}, {"LBS_MULTIPLESEL", 8},
      {"LBS_OWNERDRAWFIXED", 0x10}, {"LBS_OWNERDRAWVARIABLE", 0x20}, {"LBS_HASSTRINGS", 0x40},
      {"LBS_USETABSTOPS", 0x80}, {"LBS_NOINTEGRALHEIGHT", 0x100}, {"LBS_MULTICOLUMN", 0x200},
      {"LBS_WANTKEYBOARDINPUT", 0x400}, {"LBS_EXTENDEDSEL", 0x800}, {"LBS_STANDARD", 0xA00003L},
      {"CBS_SIMPLE", 1}, {"CBS_DROPDOWN", 2}, {"CBS_DROPDOWNLIST", 3}, {"CBS_OWNERDRAWFIXED", 0x10},
      {"CBS_OWNERDRAWVARIABLE", 0x20}, {"CBS_AUTOHSCROLL", 0x40}, {"CBS_OEMCONVERT", 0x80},
      {"CBS_SORT", 0x100}, {"CBS_HASSTRINGS", 0x200}, {"CBS_NOINTEGRALHEIGHT", 0x400},
      {"SBS_HORZ", 0}, {"SBS_VERT", 1},
  };
  return names;
}

const std::map<std::string, long>& virtualKeys() {
  static const std::map<std::string, long> keys = {
      {"VK_BACK", 0x08}, {"VK_TAB", 0x09}, {"VK_RETURN", 0x0D}, {"VK_ESCAPE", 0x1B}, {"VK_SPACE", 0x20},
      {"VK_PRIOR", 0x21}, {"VK_NEXT", 0x22}, {"VK_END", 0x23}, {"VK_HOME", 0x24}, {"VK_LEFT", 0x25},
      {"VK_UP", 0x26}, {"VK_RIGHT", 0x27}, {"VK_DOWN", 0x28}, {"VK_INSERT", 0x2D}, {"VK_DELETE", 0x2E},
      {"VK_F1", 0x70}, {"VK_F2", 0x71}, {"VK_F3", 0x72}, {"VK_F4", 0x73}, {"VK_F5", 0x74}, {"VK_F6", 0x75},
      {"VK_F7", 0x76}, {"VK_F8", 0x77}, {"VK_F9", 0x78}, {"VK_F10", 0x79}, {"VK_F11", 0x7A}, {"VK_F12", 0x7B},
  };
  return keys;
}

void put8(std::vector<uint8_t>& out, unsigned v) { out.push_back(static_cast<uint8_t>(v)); }
void put16(std::vector<uint8_t>& out, unsigned v) {
  put8(out, v & 0xFF);
  put8(out, (v >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& out, unsigned long v) {
  put16(out, v & 0xFFFF);
  put16(out, (v >> 16) & 0xFFFF);
}
void putString(std::vector<uint8_t>& out, const std::string& s) {
  out.insert(out.end(), s.begin(), s.end());
  put8(out, 0);
}

struct Key {
  bool isName = false;
  unsigned ordinal = 0;
  std::string name;
};

struct Resource {
  Key type, name;
  std::vector<uint8_t> data;
};

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

class Compiler {
 public:
  Compiler(const std::string& text, const std::string& baseDir, Result& result)
      : lex_(text), baseDir_(baseDir), result_(result) {
    advance();
  }

  void run() {
    while (tok_.kind != Tok::End) statement();
    std::vector<uint8_t> table;
    table.insert(table.end(), {'P', 'R', 'E', 'S'});
    put16(table, 1);
    if (resources_.size() > 0xFFFF) throw Error{tok_.line, "too many resources"};
    put16(table, static_cast<unsigned>(resources_.size()));
    size_t headerSize = table.size();
    for (const Resource& r : resources_) headerSize += keySize(r.type) + keySize(r.name) + 8;
    size_t offset = headerSize;
    for (const Resource& r : resources_) {
      putKey(table, r.type);
      putKey(table, r.name);
      put32(table, offset);
      put32(table, r.data.size());
      offset += r.data.size();
    }
    for (const Resource& r : resources_) table.insert(table.end(), r.data.begin(), r.data.end());
    result_.table = std::move(table);
  }

 private:
  static size_t keySize(const Key& k) { return k.isName ? 2 + k.name.size() : 3; }
  static void putKey(std::vector<uint8_t>& out, const Key& k) {
    if (k.isName) {
      put8(out, 1);
      put8(out, static_cast<unsigned>(k.name.size()));
      out.insert(out.end(), k.name.begin(), k.name.end());
    } else {
      put8(out, 0);
      put16(out, k.ordinal);
    }
  }

  void advance() { tok_ = lex_.next(); }
  [[noreturn]] void fail(const std::string& message) { throw Error{tok_.line, message}; }
  bool isWord(const char* w) const { return tok_.kind == Tok::Word && upper(tok_.text) == w; }
  void expectWord(const char* w) {
    if (!isWord(w)) fail(std::string("expected ") + w);
    advance();
  }
  // A number within min..max; the error names the number's own line.
  long number(long min, long max, const char* what) {
    if (tok_.kind != Tok::Number) fail("expected a number");
    long v = tok_.value;
    if (v < min || v > max) fail(what);
    advance();
    return v;
  }
  long word16() { return number(-32768, 65535, "number out of 16-bit range"); }
  std::string string() {
    if (tok_.kind != Tok::String) fail("expected a string");
    std::string s = tok_.text;
    advance();
    return s;
  }
  Key key() {
    Key k;
    if (tok_.kind == Tok::Number) {
      k.ordinal = static_cast<unsigned>(number(0, 0xFFFF, "resource number out of range"));
    } else if (tok_.kind == Tok::Word || tok_.kind == Tok::String) {
      k.isName = true;
      k.name = upper(tok_.text);
      if (k.name.empty() || k.name.size() > 255) fail("resource name must have 1 to 255 characters");
      advance();
    } else {
      fail("expected a resource name or number");
    }
    return k;
  }
  // number or style name, joined by |
  unsigned long expression() {
    unsigned long v = 0;
    for (;;) {
      if (tok_.kind == Tok::Number) {
        v |= static_cast<unsigned long>(tok_.value) & 0xFFFFFFFFul;
      } else if (tok_.kind == Tok::Word) {
        auto it = styleNames().find(upper(tok_.text));
        if (it == styleNames().end()) fail("unknown style '" + tok_.text + "'");
        v |= static_cast<unsigned long>(it->second);
      } else {
        fail("expected a style");
      }
      advance();
      if (tok_.kind != Tok::Pipe) return v;
      advance();
    }
  }
  void add(unsigned type, Key name, std::vector<uint8_t> data) {
    Key t;
    t.ordinal = type;
    addTyped(t, std::move(name), std::move(data));
  }
  void addTyped(Key type, Key name, std::vector<uint8_t> data) {
    for (const Resource& r : resources_)
      if (r.type.isName == type.isName && r.type.ordinal == type.ordinal && r.type.name == type.name &&
          r.name.isName == name.isName && r.name.ordinal == name.ordinal && r.name.name == name.name)
        fail("resource defined twice");
    resources_.push_back(Resource{std::move(type), std::move(name), std::move(data)});
  }

  std::vector<uint8_t> readFile(const std::string& file) {
    std::string path = (!file.empty() && file[0] == '/') || baseDir_.empty() ? file : baseDir_ + "/" + file;
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read '" + path + "'");
    result_.inputs.push_back(path);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  void statement() {
    if (isWord("STRINGTABLE")) return stringTable();
    if (isWord("MENU")) return menu();
    if (isWord("DIALOG")) return dialog();
    if (isWord("ACCELERATORS")) return accelerators();
    if (isWord("BITMAP")) return fileResource(2, true);
    if (isWord("ICON")) return fileResource(3, false);
    if (isWord("CURSOR")) return fileResource(1, false);
    if (isWord("RCDATA")) return fileResource(10, false);
    if (isWord("RESOURCE")) {
      advance();
      Key type = key();
      Key name = key();
      addTyped(type, name, readFile(string()));
      return;
    }
    fail("unknown statement '" + tok_.text + "'");
  }

  void stringTable() {
    advance();
    while (!isWord("END")) {
      int line = tok_.line;
      long id = number(0, 0xFFFF, "string id out of range");
      std::string text = string();
      if (text.size() > 255) throw Error{line, "string longer than 255 characters"};
      if (strings_.count(static_cast<unsigned>(id))) throw Error{line, "string defined twice"};
      strings_[static_cast<unsigned>(id)] = text;
    }
    advance();
    // Blocks of 16: block n + 1 holds strings 16n .. 16n + 15, each a length byte and its characters.
    std::map<unsigned, std::vector<uint8_t>> blocks;
    for (const auto& [id, text] : strings_) blocks[id / 16];
    for (auto& [block, data] : blocks) {
      data.clear();
      for (unsigned i = 0; i < 16; ++i) {
        auto it = strings_.find(block * 16 + i);
        std::string text = it == strings_.end() ? std::string() : it->second;
        put8(data, static_cast<unsigned>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
      }
      Key name;
      name.ordinal = block + 1;
      for (auto it = resources_.begin(); it != resources_.end(); ++it)
        if (!it->type.isName && it->type.ordinal == 6 && !it->name.isName && it->name.ordinal == name.ordinal) {
          resources_.erase(it);
          break;
        }
      add(6, name, data);
    }
  }

  unsigned menuFlags() {
    unsigned flags = 0;
    for (;;) {
      if (isWord("GRAYED")) flags |= 0x0001;
      else if (isWord("INACTIVE")) flags |= 0x0002;
      else if (isWord("CHECKED")) flags |= 0x0008;
      else if (isWord("MENUBARBREAK")) flags |= 0x0020;
      else if (isWord("MENUBREAK")) flags |= 0x0040;
      else if (isWord("HELP")) flags |= 0x4000;
      else return flags;
      advance();
    }
  }

  // Items until END; the last item of the level carries MF_END (0x80).
  void menuItems(std::vector<uint8_t>& out) {
    size_t lastFlags = std::string::npos;
    while (!isWord("END")) {
      if (tok_.kind == Tok::End) fail("missing END");
      if (isWord("POPUP")) {
        advance();
        std::string text = string();
        unsigned flags = menuFlags() | 0x0010;
        lastFlags = out.size();
        put16(out, flags);
        putString(out, text);
        menuItems(out);
      } else if (isWord("MENUITEM")) {
        advance();
        lastFlags = out.size();
        if (isWord("SEPARATOR")) {
          advance();
          put16(out, 0);
          put16(out, 0);
          putString(out, "");
          continue;
        }
        std::string text = string();
        long id = word16();
        unsigned flags = menuFlags();
        put16(out, flags);
        put16(out, static_cast<unsigned>(id) & 0xFFFF);
        putString(out, text);
      } else {
        fail("expected POPUP, MENUITEM or END");
      }
    }
    int endLine = tok_.line;
    advance();
    if (lastFlags == std::string::npos) throw Error{endLine, "empty menu"};
    out[lastFlags] = static_cast<uint8_t>(out[lastFlags] | 0x80);
  }

  void menu() {
    advance();
    Key name = key();
    std::vector<uint8_t> data;
    put16(data, 0);
    put16(data, 0);
    menuItems(data);
    add(4, name, data);
  }

  static void putNameOrOrdinal(std::vector<uint8_t>& out, const std::string& s, bool ordinal, unsigned value) {
    if (ordinal) {
      put8(out, 0xFF);
      put16(out, value);
    } else {
      putString(out, s);
    }
  }

  void dialog() {
    advance();
    Key name = key();
    long x = word16(), y = word16(), cx = word16(), cy = word16();
    unsigned long style = 0x80880080ul;  // WS_POPUP | WS_BORDER | WS_SYSMENU | DS_MODALFRAME
    std::string caption, className, menuName, face;
    long points = 0;
    bool fontGiven = false;
    std::vector<uint8_t> items;
    unsigned count = 0;
    while (!isWord("END")) {
      if (tok_.kind == Tok::End) fail("missing END");
      if (isWord("STYLE")) {
        advance();
        style = expression();
      } else if (isWord("CAPTION")) {
        advance();
        caption = string();
      } else if (isWord("CLASS")) {
        advance();
        className = string();
      } else if (isWord("MENU")) {
        advance();
        Key k = key();
        menuName = k.isName ? k.name : "#" + std::to_string(k.ordinal);
      } else if (isWord("FONT")) {
        advance();
        points = word16();
        face = string();
        fontGiven = true;
      } else if (isWord("CONTROL")) {
        advance();
        control(items);
        if (++count > 255) fail("more than 255 controls");
      } else {
        fail("expected STYLE, CAPTION, CLASS, MENU, FONT, CONTROL or END");
      }
    }
    advance();
    if (fontGiven) style |= 0x40;  // DS_SETFONT
    std::vector<uint8_t> data;
    put32(data, style);
    put8(data, count);
    put16(data, static_cast<unsigned>(x));
    put16(data, static_cast<unsigned>(y));
    put16(data, static_cast<unsigned>(cx));
    put16(data, static_cast<unsigned>(cy));
    bool menuOrdinal = !menuName.empty() && menuName[0] == '#';
    putNameOrOrdinal(data, menuName, menuOrdinal, menuOrdinal ? static_cast<unsigned>(std::stoul(menuName.substr(1))) : 0);
    putString(data, className);
    putString(data, caption);
    if (style & 0x40) {
      put16(data, static_cast<unsigned>(points));
      putString(data, face);
    }
    data.insert(data.end(), items.begin(), items.end());
    add(5, name, data);
  }

  // CONTROL "text" id class style x y cx cy
  void control(std::vector<uint8_t>& out) {
    std::string text;
    bool textOrdinal = false;
    unsigned textValue = 0;
    if (tok_.kind == Tok::Number) {
      textOrdinal = true;
      textValue = static_cast<unsigned>(word16());
    } else {
      text = string();
    }
    long id = word16();
    std::string cls = tok_.kind == Tok::String ? string() : (tok_.kind == Tok::Word ? upper(tok_.text) : "");
    if (cls.empty()) fail("expected a control class");
    if (tok_.kind == Tok::Word && upper(tok_.text) == cls) advance();
    unsigned long style = expression() | 0x40000000ul;  // controls are child windows
    long x = word16(), y = word16(), cx = word16(), cy = word16();
    put16(out, static_cast<unsigned>(x));
    put16(out, static_cast<unsigned>(y));
    put16(out, static_cast<unsigned>(cx));
    put16(out, static_cast<unsigned>(cy));
    put16(out, static_cast<unsigned>(id));
    put32(out, style);
    static const char* kPredefined[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    bool predefined = false;
    for (unsigned i = 0; i < 6; ++i)
      if (upper(cls) == kPredefined[i]) {
        put8(out, 0x80 + i);
        predefined = true;
      }
    if (!predefined) putString(out, cls);
    putNameOrOrdinal(out, text, textOrdinal, textValue);
    put8(out, 0);  // no extra bytes
  }

  void accelerators() {
    advance();
    Key name = key();
    std::vector<uint8_t> data;
    size_t last = std::string::npos;
    while (!isWord("END")) {
      if (tok_.kind == Tok::End) fail("missing END");
      unsigned flags = 0, keyCode = 0;
      if (tok_.kind == Tok::String) {
        std::string k = string();
        if (k.size() == 2 && k[0] == '^' && std::isalpha(static_cast<unsigned char>(k[1])))
          keyCode = static_cast<unsigned>(std::toupper(static_cast<unsigned char>(k[1])) - 'A' + 1);
        else if (k.size() == 1)
          keyCode = static_cast<unsigned char>(k[0]);
        else
          fail("an accelerator key is one character or ^ and a letter");
      } else if (tok_.kind == Tok::Word) {
        auto it = virtualKeys().find(upper(tok_.text));
        if (it == virtualKeys().end()) fail("unknown key '" + tok_.text + "'");
        keyCode = static_cast<unsigned>(it->second);
        flags |= 0x01;
        advance();
      } else {
        keyCode = static_cast<unsigned>(word16());
      }
      long id = word16();
      for (;;) {
        if (isWord("VIRTKEY")) flags |= 0x01;
        else if (isWord("NOINVERT")) flags |= 0x02;
        else if (isWord("SHIFT")) flags |= 0x04;
        else if (isWord("CONTROL")) flags |= 0x08;
        else if (isWord("ALT")) flags |= 0x10;
        else break;
        advance();
      }
      last = data.size();
      put8(data, flags);
      put16(data, keyCode);
      put16(data, static_cast<unsigned>(id));
    }
    int endLine = tok_.line;
    advance();
    if (last == std::string::npos) throw Error{endLine, "empty accelerator table"};
    data[last] = static_cast<uint8_t>(data[last] | 0x80);
    add(9, name, data);
  }

  void fileResource(unsigned type, bool bitmap) {
    advance();
    Key name = key();
    std::vector<uint8_t> data = readFile(string());
    if (bitmap) {
      if (data.size() < 14 + 40 || data[0] != 'B' || data[1] != 'M') fail("not a BMP file");
      data.erase(data.begin(), data.begin() + 14);
    }
    add(type, name, data);
  }

  Lexer lex_;
  Token tok_;
  std::string baseDir_;
  Result& result_;
  std::vector<Resource> resources_;
  std::map<unsigned, std::string> strings_;
};

}  // namespace

Result compile(const std::string& text, const std::string& baseDir, const std::string& name) {
  Result result;
  try {
    Compiler c(text, baseDir, result);
    c.run();
    result.ok = true;
  } catch (const Error& e) {
    result.ok = false;
    result.table.clear();
    result.error = name + ":" + std::to_string(e.line) + ": " + e.message;
  }
  return result;
}

std::string generateSource(const std::vector<uint8_t>& table, const std::string& moduleName, bool isProgram) {
  std::ostringstream out;
  out << "// Generated by rescomp: the compiled resources of " << moduleName << ". Do not edit.\n";
  out << "#include \"user.h\"\n\nnamespace {\n\nconst uint8_t kResources[] = {";
  for (size_t i = 0; i < table.size(); ++i) {
    if (i % 16 == 0) out << "\n   ";
    out << ' ' << static_cast<unsigned>(table[i]) << ',';
  }
  out << "\n};\n\n";
  out << "struct Registration {\n";
  out << "  Registration() { PltRegisterResources(\"" << moduleName << "\", kResources, sizeof kResources, "
      << (isProgram ? "TRUE" : "FALSE") << "); }\n";
  out << "  ~Registration() { PltUnregisterResources(kResources); }\n";
  out << "} registration;\n\n}  // namespace\n";
  return out.str();
}

}  // namespace rescomp

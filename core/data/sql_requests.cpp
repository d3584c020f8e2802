#include "data/sql_requests.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "data/sql_connections.h"
#include "data/object_texts.h"
#include "model/content_files.h"
#include "model/debug_log.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/locked_block.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::data {

namespace {

constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE;
constexpr size_t kMostNameChars = 67;
constexpr size_t kMostInlineChars = 255;

// Frees a block whose making failed half-way (0 does nothing) and answers 0.
HGLOBAL freedBlock(HGLOBAL block) {
  if (block != 0) GlobalFree(block);
  return 0;
}

// A request block of `size` bytes (at least 4 + 2n) with the text and value handles.
HGLOBAL requestBlock(size_t size, HGLOBAL text, const std::vector<HGLOBAL>& values) {
  size = std::max(size, 4 + 2 * values.size());
  HGLOBAL block = GlobalAlloc(kBlockFlags, size);
  LockedBlock<uint8_t> bytes(block);
  if (!bytes) return freedBlock(block);
  putU16(bytes.get(), request_block::kCount, static_cast<WORD>(values.size()));
  putU16(bytes.get(), request_block::kText, static_cast<WORD>(text));
  for (size_t k = 0; k < values.size(); ++k) putU16(bytes.get(), 4 + 2 * k, static_cast<WORD>(values[k]));
  return block;
}

void logSqlText(HWND formWindow, const char* text) {
  if (task().settings.debug != 0) LOGUNKNOWNOBJECT(formWindow, kLogSqlText, text);
}

struct Reference {
  std::string name;
  int row = -1, column = -1;
};

// "name", or "name (row, column)" with a missing column read as 1.
Reference parseReference(std::string name) {
  Reference ref;
  if (name.size() > kMostNameChars) name.resize(kMostNameChars);
  size_t open = name.rfind('(');
  if (!name.empty() && name.back() == ')' && open != std::string::npos) {
    std::string inside;
    for (char c : name.substr(open + 1, name.size() - open - 2))
      if (c != ' ') inside.push_back(c);
    size_t comma = inside.find(',');
    ref.row = atoi(inside.substr(0, comma).c_str());
    ref.column = comma == std::string::npos ? 1 : atoi(inside.substr(comma + 1).c_str());
    name.resize(open);
    while (!name.empty() && name.back() == ' ') name.pop_back();
  }
  ref.name = name;
  return ref;
}

// The value of the object a reference names, by its kind; nothing when no object bears the name.
std::optional<std::string> referenceValue(HWND formWindow, const Reference& ref, bool* lineBreak) {
  int index = _FINDOBJECT(formWindow, ref.name.c_str(), nullptr, nullptr);
  if (index < 0) return std::nullopt;
  HGLOBAL record = formOfWindow(formWindow);
  WORD kind, dataFormat;
  HGLOBAL props;
  HWND window;
  {
    FormView form(record);
    if (!form.valid()) return std::nullopt;
    ObjectSlot object = form.object(index);
    kind = object.kind();
    dataFormat = object.dataFormat();
    props = object.props();
    window = object.window();
  }
  bool cellGiven = ref.row != -1 || ref.column != -1;
  if (kind == kKindButton) {
    if (isCommandButtonBlock(props)) return objectText(record, index);
    bool checked = window != 0 ? SendMessage(window, BM_GETCHECK, 0, 0) != 0 : (dataFormat & kDataChecked) != 0;
    return std::string(checked ? "1" : "");
  }
  if (kind == kKindEditBox && !cellGiven) {
    std::string text;
    for (char c : objectText(record, index)) {
      if (c == '\r') *lineBreak = true;
      else text.push_back(c);
    }
    return text;
  }
  switch (kind) {
    case kKindTable: case kKindListBox: case kKindComboBox: case kKindScrollBar: case kKindSpreadsheet:
    case kKindOptionList: case kKindGroup: case kKindEditBox:
      return objectTextAt(formWindow, index, ref.row, ref.column);
    default: return objectText(record, index);  // an input box, a data field ...: all it holds
  }
}

void freeHandles(std::vector<HGLOBAL>& handles) {
  for (HGLOBAL handle : handles) GlobalFree(handle);
  handles.clear();
}

// A character that, next to a value written outside a literal, would join it into one token
// (a name, a longer number, an operator such as "--" or "!=-", a literal's prefix).
bool joins(char c) { return c != '\0' && !isspace(static_cast<unsigned char>(c)) && strchr("(),;", c) == nullptr; }

// The substitution of one statement text. The text is read as SQL: comments (-- to the end of
// the line, /* */, nested) are copied as they stand with their tildes; a literal between single
// or double quotes is read whole, its references filled with their quote doubled, and when one of
// its values is too long or follows a line break the whole literal (text and values) becomes one
// host variable; a reference outside any literal becomes a number, a quoted text or a host
// variable, set apart from the text around it.
class Substitution {
 public:
  Substitution(HWND formWindow, HWND connection, std::string source)
      : formWindow_(formWindow), connection_(connection), source_(std::move(source)) {}
  ~Substitution() { freeHandles(values_); }

  // False when memory ran short (no statement can be sent).
  bool run() {
    size_t i = 0, n = source_.size();
    while (i < n && !failed_) {
      char c = source_[i];
      if (c == '-' && i + 1 < n && source_[i + 1] == '-') {
        i = copyUpTo(i, source_.find('\n', i), 1);
      } else if (c == '/' && i + 1 < n && source_[i + 1] == '*') {
        i = copyBlockComment(i);
      } else if (c == '\'' || c == '"') {
        i = literal(i);
      } else if (c == '~') {
        i = reference(i);
      } else {
        out_.push_back(c);
        ++i;
      }
    }
    return !failed_;
  }

  const std::string& text() const { return out_; }
  // The value handles, handed over to the caller.
  std::vector<HGLOBAL> takeValues() { return std::exchange(values_, {}); }

 private:
  // Copies the source from `from` to `end` and `extra` characters more (all of it when `end` is
  // npos); the index after the copy.
  size_t copyUpTo(size_t from, size_t end, size_t extra) {
    size_t to = end == std::string::npos ? source_.size() : std::min(source_.size(), end + extra);
    out_.append(source_, from, to - from);
    return to;
  }

  size_t copyBlockComment(size_t i) {
    size_t at = i + 2;
    for (int depth = 1; depth > 0 && at < source_.size(); ++at) {
      if (source_.compare(at, 2, "/*") == 0) ++depth, ++at;
      else if (source_.compare(at, 2, "*/") == 0) --depth, ++at;
    }
    return copyUpTo(i, std::min(at, source_.size()), 0);
  }

  // The value of the reference whose name runs from `open` + 1 to the closing tilde `close`.
  std::optional<std::string> valueOf(size_t open, size_t close) {
    Reference ref = parseReference(source_.substr(open + 1, close - open - 1));
    if (ref.name.empty()) return std::nullopt;
    return referenceValue(formWindow_, ref, &lineBreak_);
  }

  // A value goes as a host variable when it is long or follows a line break, and the driver
  // takes host variables.
  bool wantsHostVariable(const std::string& value) {
    if (value.size() <= kMostInlineChars && !lineBreak_) return false;
    if (!hostVariables_) hostVariables_ = sqlTakesHostVariables(formWindow_, connection_) != 0;
    return *hostVariables_;
  }

  std::string hostVariable(const std::string& value) {
    HGLOBAL handle = NEWTEXTHANDLE(value.c_str());
    if (handle == 0) {
      failed_ = true;
      return "";
    }
    values_.push_back(handle);
    return ":HV" + std::to_string(values_.size());
  }

  // Writes text that stands outside any literal, a blank on either side where it would join
  // its neighbour (`next` is the source character after it).
  void writeApart(const std::string& text, size_t next) {
    if (!out_.empty() && joins(out_.back())) out_.push_back(' ');
    out_ += text;
    if (next < source_.size() && joins(source_[next])) out_.push_back(' ');
  }

  size_t reference(size_t i) {
    size_t close = source_.find('~', i + 1);
    if (close == std::string::npos) return source_.size();  // without its closing tilde it ends the text
    std::optional<std::string> value = valueOf(i, close);
    if (!value) return close + 1;
    if (wantsHostVariable(*value)) {
      writeApart(hostVariable(*value), close + 1);
    } else if (isSqlNumber(*value)) {
      writeApart(*value, close + 1);
    } else {
      writeApart(quoted(*value, '\'', false), close + 1);
    }
    return close + 1;
  }

  // The literal opening at `i`: its text with "~~" read as one tilde and its quotes undoubled,
  // and the values of its references, written back quoted, or as one host variable.
  size_t literal(size_t i) {
    char quote = source_[i];
    // E'...' reads backslash escapes: a value's backslashes are doubled, and it stays inline.
    bool escapes = quote == '\'' && i > 0 && (source_[i - 1] == 'E' || source_[i - 1] == 'e') &&
                   (i < 2 || !(isalnum(static_cast<unsigned char>(source_[i - 2])) || source_[i - 2] == '_'));
    std::string content;
    bool closed = false, asHostVariable = false;
    size_t j = i + 1, n = source_.size();
    while (j < n) {
      char c = source_[j];
      if (c == quote) {
        if (j + 1 < n && source_[j + 1] == quote) {
          content.push_back(quote);
          j += 2;
          continue;
        }
        closed = true;
        ++j;
        break;
      }
      if (c != '~') {
        content.push_back(c);
        ++j;
        continue;
      }
      size_t close = source_.find('~', j + 1);
      if (close == std::string::npos) {
        j = n;  // a reference without its closing tilde ends the text
        break;
      }
      if (close == j + 1) {
        content.push_back('~');
      } else if (std::optional<std::string> value = valueOf(j, close)) {
        asHostVariable = wantsHostVariable(*value) || asHostVariable;
        content += escapes ? doubled(*value, '\\') : *value;
      }
      j = close + 1;
    }
    if (asHostVariable && !escapes) {
      // A literal left open at the end of the text is taken to its end.
      writeApart(hostVariable(content), j);
    } else {
      out_ += quoted(content, quote, !closed);
    }
    return j;
  }

  static std::string doubled(const std::string& text, char twice) {
    std::string out;
    for (char c : text) {
      out.push_back(c);
      if (c == twice) out.push_back(c);
    }
    return out;
  }

  static std::string quoted(const std::string& text, char quote, bool leftOpen) {
    std::string out(1, quote);
    out += doubled(text, quote);
    if (!leftOpen) out.push_back(quote);
    return out;
  }

  HWND formWindow_, connection_;
  std::string source_, out_;
  std::vector<HGLOBAL> values_;
  bool lineBreak_ = false, failed_ = false;
  std::optional<bool> hostVariables_;  // asked of the driver at the first value that wants one
};

}  // namespace

bool isSqlNumber(const std::string& text) {
  size_t i = 0, n = text.size();
  auto digits = [&] {
    size_t start = i;
    while (i < n && isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i - start;
  };
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t count = digits();
  if (i < n && text[i] == '.') {
    ++i;
    count += digits();
  }
  if (count == 0) return false;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  while (i < n && text[i] == ' ') ++i;
  return i == n;
}

HGLOBAL sqlTextBlock(const char* text) {
  HGLOBAL copy = NEWTEXTHANDLE(text);
  if (copy == 0) return 0;
  HGLOBAL block = requestBlock(request_block::kPlainSize, copy, {});
  if (block == 0) GlobalFree(copy);
  return block;
}

HGLOBAL sqlSubstitute(HWND formWindow, HGLOBAL text, HWND connection) {
  std::string source = blockText(text);
  if (source.find('~') == std::string::npos) {
    logSqlText(formWindow, source.c_str());
    HGLOBAL block = requestBlock(6, text, {});
    if (block == 0) GlobalFree(text);
    return block;
  }
  GlobalFree(text);
  Substitution substitution(formWindow, connection, std::move(source));
  if (!substitution.run()) return 0;
  logSqlText(formWindow, substitution.text().c_str());
  HGLOBAL built = NEWTEXTHANDLE(substitution.text().c_str());
  std::vector<HGLOBAL> values = substitution.takeValues();
  HGLOBAL block = built != 0 ? requestBlock(4 + 2 * values.size(), built, values) : 0;
  if (block == 0) {
    if (built != 0) GlobalFree(built);
    freeHandles(values);
  }
  return block;
}

HGLOBAL sqlRequestFromArgument(HWND formWindow, const char* argument, HWND connection) {
  HGLOBAL text = 0;
  int index = findNamedObject(formWindow, argument);
  if (index >= 0) {
    text = NEWTEXTHANDLE(objectText(formOfWindow(formWindow), index).c_str());
  } else if (isObjectIdPointer(argument)) {
    return 0;
  } else if (argument[0] == '"' || argument[0] == '\'') {
    std::string copy(argument + 1);
    if (!copy.empty() && (copy.back() == '"' || copy.back() == '\'')) copy.pop_back();
    if (copy.empty()) return 0;
    text = NEWTEXTHANDLE(copy.c_str());
  } else if (strchr(argument, ' ') != nullptr) {
    text = NEWTEXTHANDLE(argument);
  } else if (argument[0] != '\0') {
    text = _READTEXTFILE(argument);
  }
  if (text == 0) return 0;
  return sqlSubstitute(formWindow, text, connection);
}

HGLOBAL sqlBindBlock(WORD type, const char* name, DWORD length, DWORD address) {
  HGLOBAL bind = GlobalAlloc(kBlockFlags, bind_record::kSize);
  {
    LockedBlock<uint8_t> bytes(bind);
    if (!bytes) return freedBlock(bind);
    putU32(bytes.get(), bind_record::kAddress, address);
    putFixedText(bytes.get(), bind_record::kName, bind_record::kNameWidth, name);
    putU16(bytes.get(), bind_record::kType, type);
    putU32(bytes.get(), bind_record::kLength, length);
  }
  HGLOBAL block = requestBlock(request_block::kPlainSize, bind, {});
  if (block == 0) GlobalFree(bind);
  return block;
}

HGLOBAL sqlBlobBlock(const char* table, const char* column, const char* where, HGLOBAL data, DWORD size) {
  size_t lengths[3] = {strlen(table), strlen(column), strlen(where)};
  if (lengths[0] + lengths[1] + lengths[2] + 3 > blob_block::kDescriptorSize) return 0;
  HGLOBAL descriptor = GlobalAlloc(kBlockFlags, blob_block::kDescriptorSize);
  HGLOBAL block = GlobalAlloc(kBlockFlags, blob_block::kSize);
  LockedBlock<char> texts(descriptor);
  LockedBlock<uint8_t> bytes(block);
  if (!texts || !bytes) {
    texts.unlock();
    bytes.unlock();
    freedBlock(descriptor);
    return freedBlock(block);
  }
  memcpy(texts.get(), table, lengths[0]);
  memcpy(texts.get() + lengths[0] + 1, column, lengths[1]);
  memcpy(texts.get() + lengths[0] + lengths[1] + 2, where, lengths[2]);
  putU16(bytes.get(), 0, 1);
  putU16(bytes.get(), blob_block::kDescriptor, static_cast<WORD>(descriptor));
  putU16(bytes.get(), blob_block::kData, static_cast<WORD>(data));
  putU32(bytes.get(), blob_block::kDataSize, size);
  return block;
}

void freeSqlBlock(HGLOBAL block) {
  if (block == 0) return;
  if (LockedBlock<const uint8_t> bytes(block); bytes) {
    size_t size = GlobalSize(block);
    WORD count = size >= 2 ? getU16(bytes.get(), 0) : 0;
    for (size_t k = 0; k <= count && 2 + 2 * k + 1 < size; ++k) {
      if (WORD handle = getU16(bytes.get(), 2 + 2 * k)) GlobalFree(handle);
    }
  }
  GlobalFree(block);
}

void freeBlobBlock(HGLOBAL block) {
  if (block == 0) return;
  if (LockedBlock<const uint8_t> bytes(block); bytes) {
    if (WORD descriptor = getU16(bytes.get(), blob_block::kDescriptor)) GlobalFree(descriptor);
  }
  GlobalFree(block);
}

}  // namespace plt::data

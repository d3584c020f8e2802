#include "data/sql_requests.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <vector>

#include "data/sql_connections.h"
#include "data/sql_substitution.h"
#include "data/object_texts.h"
#include "kernel/locked_block.h"
#include "model/content_files.h"
#include "model/debug_log.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::data {

namespace {

constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE;
constexpr size_t kMostNameChars = 67;

// Frees a block whose making failed half-way (0 does nothing) and answers 0.
HGLOBAL freedBlock(HGLOBAL block) {
  if (block != 0) GlobalFree(block);
  return 0;
}

// A request block of `size` bytes (at least 4 + 2n) with the text and value handles.
HGLOBAL requestBlock(size_t size, HGLOBAL text, const std::vector<HGLOBAL>& values) {
  size = std::max(size, 4 + 2 * values.size());
  HGLOBAL block = GlobalAlloc(kBlockFlags, size);
  platform::LockedBlock<uint8_t> bytes(block);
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
  int index = findObject(formWindow, ref.name.c_str(), nullptr, nullptr);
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

// Whether the text of the block has a "~" (a reference to substitute), looked for where it lies:
// most statements have none and go on in their own block.
bool holdsReference(HGLOBAL text) {
  platform::LockedBlock<const char> bytes(text);
  if (!bytes) return false;
  return memchr(bytes.get(), '~', strnlen(bytes.get(), GlobalSize(text))) != nullptr;
}

void freeHandles(std::vector<HGLOBAL>& handles) {
  for (HGLOBAL handle : handles) GlobalFree(handle);
  handles.clear();
}

// The request block of a text without references, which goes on in its own block.
HGLOBAL plainRequest(HWND formWindow, HGLOBAL text) {
  if (task().settings.debug != 0) logSqlText(formWindow, blockText(text).c_str());
  HGLOBAL block = requestBlock(6, text, {});
  if (block == 0) GlobalFree(text);
  return block;
}

// The request block of a text with references: a new text with the references' values, and the
// host variables; 0 when the substitution refuses the text or memory is short.
HGLOBAL substitutedRequest(HWND formWindow, const std::string& source, HWND connection) {
  bool lineBreak = false;
  ReferenceSource references;
  references.value = [&](const std::string& name) -> std::optional<std::string> {
    Reference ref = parseReference(name);
    if (ref.name.empty()) return std::nullopt;
    return referenceValue(formWindow, ref, &lineBreak);
  };
  references.lineBreak = [&] { return lineBreak; };
  references.takesHostVariables = [&] { return sqlTakesHostVariables(formWindow, connection) != 0; };
  SubstitutedText substituted = substituteReferences(source, references);
  if (substituted.refused) return 0;
  logSqlText(formWindow, substituted.text.c_str());
  std::vector<HGLOBAL> values;
  for (const std::string& value : substituted.hostValues) {
    HGLOBAL handle = NEWTEXTHANDLE(value.c_str());
    if (handle == 0) {
      freeHandles(values);
      return 0;
    }
    values.push_back(handle);
  }
  HGLOBAL built = NEWTEXTHANDLE(substituted.text.c_str());
  HGLOBAL block = built != 0 ? requestBlock(4 + 2 * values.size(), built, values) : 0;
  if (block == 0) {
    if (built != 0) GlobalFree(built);
    freeHandles(values);
  }
  return block;
}

// The request block of a command argument's text, made from the text itself: a copy in its own
// block when it holds no reference, else the substituted text.
HGLOBAL textRequest(HWND formWindow, const char* text, HWND connection) {
  if (strchr(text, '~') != nullptr) return substitutedRequest(formWindow, text, connection);
  HGLOBAL copy = NEWTEXTHANDLE(text);
  return copy != 0 ? plainRequest(formWindow, copy) : 0;
}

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
  if (!holdsReference(text)) return plainRequest(formWindow, text);
  std::string source = blockText(text);
  GlobalFree(text);
  return substitutedRequest(formWindow, source, connection);
}

HGLOBAL sqlRequestFromArgument(HWND formWindow, const char* argument, HWND connection) {
  // An object's name has at most kMaxObjectName characters: a longer text (a statement) names
  // none, and the form's objects are not searched for it.
  bool mayName = isObjectIdPointer(argument) || strnlen(argument, kMaxObjectName + 1) <= kMaxObjectName;
  int index = mayName ? findNamedObject(formWindow, argument) : -1;
  if (index >= 0) return textRequest(formWindow, objectText(formOfWindow(formWindow), index).c_str(), connection);
  if (isObjectIdPointer(argument)) return 0;
  if (argument[0] == '"' || argument[0] == '\'') {
    std::string copy(argument + 1);
    if (!copy.empty() && (copy.back() == '"' || copy.back() == '\'')) copy.pop_back();
    return copy.empty() ? 0 : textRequest(formWindow, copy.c_str(), connection);
  }
  if (strchr(argument, ' ') != nullptr) return textRequest(formWindow, argument, connection);
  if (argument[0] == '\0') return 0;
  HGLOBAL text = _READTEXTFILE(argument);
  return text != 0 ? sqlSubstitute(formWindow, text, connection) : 0;
}

HGLOBAL sqlBindBlock(WORD type, const char* name, DWORD length, DWORD address) {
  HGLOBAL bind = GlobalAlloc(kBlockFlags, bind_record::kSize);
  {
    platform::LockedBlock<uint8_t> bytes(bind);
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
  platform::LockedBlock<char> texts(descriptor);
  platform::LockedBlock<uint8_t> bytes(block);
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

// The handles of a request or blob block are read with the block locked, and the block is freed
// as it is: freeing a locked block ends its lock with it, so it needs no unlocking first.
void freeSqlBlock(HGLOBAL block) {
  if (block == 0) return;
  if (const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block))) {
    size_t size = GlobalSize(block);
    WORD count = size >= 2 ? getU16(bytes, 0) : 0;
    for (size_t k = 0; k <= count && 2 + 2 * k + 1 < size; ++k) {
      if (WORD handle = getU16(bytes, 2 + 2 * k)) GlobalFree(handle);
    }
  }
  GlobalFree(block);
}

void freeBlobBlock(HGLOBAL block) {
  if (block == 0) return;
  if (const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block))) {
    if (WORD descriptor = getU16(bytes, blob_block::kDescriptor)) GlobalFree(descriptor);
  }
  GlobalFree(block);
}

}  // namespace plt::data

// The registration database as the text file REG.DAT in the Windows directory (see
// kernel/registry.h). Open keys are handles to key paths; the root is HKEY_CLASSES_ROOT.
#include "kernel/registry.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dos_internal.h"

namespace {

constexpr const char* kFileName = "REG.DAT";
constexpr const char* kRootName = "HKEY_CLASSES_ROOT";
constexpr const char* kHeader = "REGEDIT";

struct Entry {
  std::string path;  // below the root, parts joined by "\", as first written
  std::optional<std::string> value;
};

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The keys in the order first named, indexed by their lower-cased paths so that a key is found in
// constant time however many the file holds.
class KeyTable {
 public:
  // The entry of the path (compared without regard to case), or nullptr.
  Entry* find(const std::string& path) {
    const auto at = index_.find(lower(path));
    return at != index_.end() ? &entries_[at->second] : nullptr;
  }

  // Adds the key and the keys above it that are missing, in that order; true when any was added.
  // A backslash that begins the path separates nothing.
  bool add(const std::string& path) {
    const std::string key = lower(path);
    std::vector<size_t> missing;  // lengths of the missing keys, the deepest first
    for (size_t length = key.size(); length != std::string::npos && !index_.contains(key.substr(0, length));) {
      missing.push_back(length);
      const size_t slash = key.rfind('\\', length - 1);
      length = slash == 0 ? std::string::npos : slash;
    }
    for (auto length = missing.rbegin(); length != missing.rend(); ++length) {
      index_.emplace(key.substr(0, *length), entries_.size());
      entries_.push_back(Entry{path.substr(0, *length), std::nullopt});
    }
    return !missing.empty();
  }

  // Removes the key and every key below it; false when there was no such key.
  bool remove(const std::string& path) {
    const std::string gone = lower(path);
    const size_t before = entries_.size();
    std::erase_if(entries_, [&](const Entry& e) {
      const std::string p = lower(e.path);
      return p == gone || p.starts_with(gone + "\\");
    });
    if (entries_.size() == before) return false;
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(lower(entries_[i].path), i);
    return true;
  }

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> index_;  // lower-cased path -> position in entries_
};

std::string hostFile() { return platform::dos::joinHost(platform::dos::windowsDirHost(), kFileName); }

std::string trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The keys of the file, every key above a named one included, in the order first named.
KeyTable load() {
  KeyTable keys;
  std::ifstream in(hostFile(), std::ios::binary);
  std::string line;
  const std::string root = lower(kRootName);
  while (std::getline(in, line)) {
    line.resize(std::strlen(line.c_str()));  // a NUL ends the line: no caller could name what follows
    std::string keyPart = line, value;
    bool hasValue = false;
    const size_t equals = line.find(" = ");
    if (equals != std::string::npos) {
      keyPart = line.substr(0, equals);
      value = line.substr(equals + 3);
      if (!value.empty() && value.back() == '\r') value.pop_back();
      hasValue = true;
    }
    keyPart = trimmed(keyPart);
    if (lower(keyPart.substr(0, root.size())) != root || (keyPart.size() > root.size() && keyPart[root.size()] != '\\'))
      continue;
    const std::string path = keyPart.size() > root.size() ? keyPart.substr(root.size() + 1) : "";
    if (path.empty()) continue;
    keys.add(path);
    if (hasValue) keys.find(path)->value = value;
  }
  return keys;
}

bool save(const KeyTable& keys) {
  std::ofstream out(hostFile(), std::ios::binary | std::ios::trunc);
  out << kHeader << "\r\n";
  for (const Entry& e : keys.entries()) {
    out << kRootName << '\\' << e.path;
    if (e.value) out << " = " << *e.value;
    out << "\r\n";
  }
  return static_cast<bool>(out);
}

// Open keys: handle - 2 indexes the table; an empty slot is free.
std::vector<std::optional<std::string>>& openKeys() {
  static std::vector<std::optional<std::string>> keys;
  return keys;
}

std::optional<std::string> pathOf(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return std::string();
  if (key < 2 || key - 2 >= openKeys().size()) return std::nullopt;
  return openKeys()[key - 2];
}

std::optional<std::string> joined(HKEY key, LPCSTR subKey) {
  std::optional<std::string> base = pathOf(key);
  if (!base) return std::nullopt;
  std::string sub = subKey != nullptr ? subKey : "";
  while (!sub.empty() && sub.front() == '\\') sub.erase(sub.begin());
  if (sub.empty()) return base;
  return base->empty() ? sub : *base + "\\" + sub;
}

HKEY handleFor(const std::string& path) {
  auto& keys = openKeys();
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!keys[i]) {
      keys[i] = path;
      return static_cast<HKEY>(i + 2);
    }
  }
  keys.push_back(path);
  return static_cast<HKEY>(keys.size() + 1);
}

// Makes the key and the keys above it; false when the file cannot be written.
bool create(KeyTable& keys, const std::string& path) { return !keys.add(path) || save(keys); }

}  // namespace

PLT_API LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) {
  const std::optional<std::string> path = joined(key, subKey);
  if (result == nullptr || !path) return ERROR_INVALID_PARAMETER;
  KeyTable keys = load();
  if (!path->empty() && keys.find(*path) == nullptr) return ERROR_BADKEY;
  *result = handleFor(*path);
  return ERROR_SUCCESS;
}

PLT_API LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result) {
  const std::optional<std::string> path = joined(key, subKey);
  if (result == nullptr || !path) return ERROR_INVALID_PARAMETER;
  KeyTable keys = load();
  if (!path->empty() && !create(keys, *path)) return ERROR_CANTWRITE;
  *result = handleFor(*path);
  return ERROR_SUCCESS;
}

PLT_API LONG RegCloseKey(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return ERROR_SUCCESS;
  if (!pathOf(key)) return ERROR_INVALID_PARAMETER;
  openKeys()[key - 2].reset();
  return ERROR_SUCCESS;
}

PLT_API LONG RegDeleteKey(HKEY key, LPCSTR subKey) {
  const std::optional<std::string> path = joined(key, subKey);
  if (!path || path->empty()) return ERROR_INVALID_PARAMETER;
  KeyTable keys = load();
  if (!keys.remove(*path)) return ERROR_BADKEY;
  return save(keys) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

PLT_API LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR value, LPLONG size) {
  const std::optional<std::string> path = joined(key, subKey);
  if (!path || size == nullptr || *size <= 0 || value == nullptr) return ERROR_INVALID_PARAMETER;
  KeyTable keys = load();
  const Entry* e = path->empty() ? nullptr : keys.find(*path);
  if (e == nullptr) return ERROR_BADKEY;
  const std::string text = e->value.value_or("");
  const size_t n = std::min(text.size(), static_cast<size_t>(*size - 1));
  std::memcpy(value, text.data(), n);
  value[n] = '\0';
  *size = static_cast<LONG>(n + 1);
  return ERROR_SUCCESS;
}

PLT_API LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR value, DWORD) {
  const std::optional<std::string> path = joined(key, subKey);
  if (!path || path->empty() || type != REG_SZ || value == nullptr) return ERROR_INVALID_PARAMETER;
  KeyTable keys = load();
  keys.add(*path);
  keys.find(*path)->value = std::string(value);
  return save(keys) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

PLT_API LONG RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD size) {
  const std::optional<std::string> path = pathOf(key);
  if (!path || name == nullptr || size == 0) return ERROR_INVALID_PARAMETER;
  const KeyTable keys = load();
  const std::string prefix = path->empty() ? "" : lower(*path) + "\\";
  DWORD seen = 0;
  for (const Entry& e : keys.entries()) {
    const std::string p = lower(e.path);
    if (p.compare(0, prefix.size(), prefix) != 0 || p.size() == prefix.size()) continue;
    if (p.find('\\', prefix.size()) != std::string::npos) continue;  // not right below
    if (seen++ != index) continue;
    const std::string child = e.path.substr(prefix.size());
    const size_t n = std::min<size_t>(child.size(), size - 1);
    std::memcpy(name, child.data(), n);
    name[n] = '\0';
    return ERROR_SUCCESS;
  }
  return ERROR_NO_MORE_ITEMS;
}

// The OLE classes of the registration database (see class_registry.h).
#include "class_registry.h"

#include "win16.h"

namespace pltole {

namespace {

// The searches here walk the keys directly below HKEY_CLASSES_ROOT anew on each call and keep no
// cache, so a change in the database shows at the next call. rootKeys supplies the names and
// valueOf reads one key's default value; the callers differ in what they compare and hand back.
constexpr LONG kValueSize = 256;
constexpr const char* kServerKey = "\\protocol\\StdFileEditing\\server";

// The names of the keys right below the root, in order.
std::vector<std::string> rootKeys() {
  std::vector<std::string> keys;
  char name[kValueSize];
  for (DWORD i = 0; RegEnumKey(HKEY_CLASSES_ROOT, i, name, sizeof name) == ERROR_SUCCESS; ++i) keys.emplace_back(name);
  return keys;
}

bool valueOf(const std::string& key, std::string* value) {
  char buffer[kValueSize] = {};
  LONG size = sizeof buffer;
  if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), buffer, &size) != ERROR_SUCCESS) return false;
  *value = buffer;
  return true;
}

}  // namespace

std::vector<std::string> serverClassNames() {
  std::vector<std::string> names;
  for (const std::string& key : rootKeys()) {
    std::string server, description;
    // The server value must exist and be non-empty, but the key's own value only has to be
    // readable.
    if (valueOf(key + kServerKey, &server) && !server.empty() && valueOf(key, &description)) names.push_back(description);
  }
  return names;
}

void FILLCLASSLIST(HWND listBox) {
  SendMessage(listBox, LB_RESETCONTENT, 0, 0);
  for (const std::string& name : serverClassNames()) SendMessage(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

std::string DESCRIPTIONCLASS(const std::string& description) {
  for (const std::string& key : rootKeys()) {
    std::string value;
    if (valueOf(key, &value) && value == description) return key;
  }
  return "";
}

std::string keyValue(const std::string& key) {
  std::string value;
  return valueOf(key, &value) ? value : "";
}

std::string CLASSFILTER(const std::string& className) {
  std::string patterns;
  for (const std::string& key : rootKeys()) {
    std::string value;
    if (!valueOf(key, &value) || lstrcmpi(value.c_str(), className.c_str()) != 0) continue;
    if (!patterns.empty()) patterns += ';';
    // Keys ".abc" and ".abd" of one class become "*.abc;*.abd".
    patterns += "*" + key;
  }
  if (patterns.empty()) return "";
  // The NULs count in the string's length, so a copy made as a C string would end after the first
  // pattern list.
  return patterns + '\0' + patterns + '\0' + '\0';
}

}  // namespace pltole

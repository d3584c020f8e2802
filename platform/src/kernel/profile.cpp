// Profiles: reading and writing WIN.INI and private .INI files with Windows semantics.
// The file is read whole on every call, so changes by other programs are seen at once; a write
// rewrites the file through a temporary file beside it, keeping every line it does not change,
// while it holds a lock on the directory that other writers wait for.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "kernel/dos_internal.h"
#include "kernel/profile.h"

namespace platform::dos {
namespace {

// One line of a profile: [start, end) is its text without the line end; next starts the next line.
struct Line {
  size_t start;
  size_t end;
  size_t next;
};

enum class Kind { kBlank, kComment, kSection, kKey, kOther };

struct ParsedLine {
  Kind kind = Kind::kBlank;
  std::string name;   // the section name or the key, trimmed
  std::string value;  // the key's value, trimmed and unquoted
};

std::string trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string unquote(const std::string& value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::vector<Line> splitLines(const std::string& text) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back({start, text.size(), text.size()});
      break;
    }
    size_t next = end + 1;
    if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    lines.push_back({start, end, next});
    start = next;
  }
  return lines;
}

ParsedLine parseLine(const std::string& text, const Line& line) {
  ParsedLine parsed;
  std::string content = trim(text.substr(line.start, line.end - line.start));
  if (content.empty()) return parsed;
  if (content[0] == ';') {
    parsed.kind = Kind::kComment;
  } else if (content[0] == '[') {
    size_t close = content.find(']');
    parsed.kind = Kind::kSection;
    parsed.name = trim(content.substr(1, close == std::string::npos ? std::string::npos : close - 1));
  } else if (size_t equals = content.find('='); equals != std::string::npos) {
    parsed.kind = Kind::kKey;
    parsed.name = trim(content.substr(0, equals));
    parsed.value = unquote(trim(content.substr(equals + 1)));
  } else {
    parsed.kind = Kind::kOther;
  }
  return parsed;
}

// A profile file in memory with its lines parsed.
struct Profile {
  std::string text;
  std::vector<Line> lines;
  std::vector<ParsedLine> parsed;

  explicit Profile(std::string contents) : text(std::move(contents)), lines(splitLines(text)) {
    for (const Line& line : lines) parsed.push_back(parseLine(text, line));
  }

  // Index of the first header of `section`, or -1.
  long sectionAt(const std::string& section) const {
    for (size_t i = 0; i < parsed.size(); ++i) {
      if (parsed[i].kind == Kind::kSection && equalNoCase(parsed[i].name, section)) return long(i);
    }
    return -1;
  }

  // One past the last line of the section whose header is at `header`.
  size_t sectionEnd(long header) const {
    size_t i = size_t(header) + 1;
    while (i < parsed.size() && parsed[i].kind != Kind::kSection) ++i;
    return i;
  }

  // Index of the first line of `key` in the section at `header`, or -1.
  long keyAt(long header, const std::string& key) const {
    if (header < 0) return -1;
    for (size_t i = size_t(header) + 1; i < sectionEnd(header); ++i) {
      if (parsed[i].kind == Kind::kKey && equalNoCase(parsed[i].name, key)) return long(i);
    }
    return -1;
  }

  std::vector<std::string> keysOf(long header) const {
    std::vector<std::string> keys;
    if (header < 0) return keys;
    for (size_t i = size_t(header) + 1; i < sectionEnd(header); ++i) {
      if (parsed[i].kind == Kind::kKey) addOnce(keys, parsed[i].name);
    }
    return keys;
  }

  std::vector<std::string> sections() const {
    std::vector<std::string> names;
    for (const ParsedLine& line : parsed) {
      if (line.kind == Kind::kSection) addOnce(names, line.name);
    }
    return names;
  }

  static void addOnce(std::vector<std::string>& names, const std::string& name) {
    for (const std::string& known : names) {
      if (equalNoCase(known, name)) return;
    }
    names.push_back(name);
  }
};

// What WIN.INI answers for keys it does not hold: the [intl] values of a US installation and the
// one printer there is, the PDF printer, as the default device and in the printer lists.
struct StandardKey {
  const char* section;
  const char* key;
  const char* value;
};
const StandardKey kWinIniDefaults[] = {
    {"intl", "sCountry", "United States"}, {"intl", "iCountry", "1"},      {"intl", "iDate", "0"},
    {"intl", "iTime", "0"},                {"intl", "iTLZero", "0"},       {"intl", "iCurrency", "0"},
    {"intl", "iCurrDigits", "2"},          {"intl", "iNegCurr", "0"},      {"intl", "iLzero", "1"},
    {"intl", "iDigits", "2"},              {"intl", "iMeasure", "1"},      {"intl", "s1159", "AM"},
    {"intl", "s2359", "PM"},               {"intl", "sCurrency", "$"},     {"intl", "sThousand", ","},
    {"intl", "sDecimal", "."},             {"intl", "sDate", "/"},         {"intl", "sTime", ":"},
    {"intl", "sList", ","},                {"intl", "sShortDate", "M/d/yy"},
    {"intl", "sLongDate", "dddd, MMMM dd, yyyy"},
    {"windows", "device", "PDF Printer,PDF,FILE:"},
    {"devices", "PDF Printer", "PDF,FILE:"},
    {"PrinterPorts", "PDF Printer", "PDF,FILE:,15,45"},
};
const char kWinIni[] = "WIN.INI";

bool hasDirectoryPart(const char* name) {
  return strpbrk(name, ":\\/") != nullptr;
}

// The host file of a profile name: bare names live in the Windows directory.
bool profileHost(const char* fileName, std::string& host) {
  if (!fileName || !*fileName) return false;
  if (hasDirectoryPart(fileName)) {
    ResolvedPath resolved;
    if (resolveDosPath(fileName, resolved) != 0) return false;
    host = resolved.host;
    return true;
  }
  std::string dir = windowsDirHost();
  std::vector<DirEntry> entries;
  const DirEntry* entry = nullptr;
  if (listDirectory(dir, entries)) entry = findEntry(entries, fileName);
  host = joinHost(dir, entry ? entry->host : ansiToHost(fileName));
  return true;
}

std::string readWhole(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  if (!in) return "";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes `text` to `host` through a temporary file in the same directory. False on failure, the
// old file then unchanged.
bool writeWhole(const std::string& host, const std::string& text) {
  std::string temporary = host + ".XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  struct stat info;
  fchmod(fd, stat(host.c_str(), &info) == 0 ? info.st_mode & 07777 : 0644);
  size_t written = 0;
  while (written < text.size()) {
    ssize_t moved = write(fd, text.data() + written, text.size() - written);
    if (moved <= 0) break;
    written += size_t(moved);
  }
  bool ok = written == text.size() && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok && rename(temporary.c_str(), host.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

int copyValue(const std::string& value, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  size_t length = std::min(value.size(), size_t(size - 1));
  memcpy(buffer, value.data(), length);
  buffer[length] = '\0';
  return int(length);
}

// Names each followed by a NUL, then one more NUL; cut to the buffer as Windows does.
int copyList(const std::vector<std::string>& names, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::string list;
  for (const std::string& name : names) list += name + '\0';
  if (list.size() + 1 <= size_t(size)) {
    memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    if (list.size() + 2 <= size_t(size)) buffer[list.size() + 1] = '\0';
    return int(list.size());
  }
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  memcpy(buffer, list.data(), size_t(size - 2));
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

// Looks a key up; WIN.INI answers its standard values for keys it lacks.
bool lookUp(const Profile& profile, bool winIni, const std::string& section, const std::string& key,
            std::string& value) {
  long at = profile.keyAt(profile.sectionAt(section), key);
  if (at >= 0) {
    value = profile.parsed[size_t(at)].value;
    return true;
  }
  if (!winIni) return false;
  for (const StandardKey& standard : kWinIniDefaults) {
    if (equalNoCase(standard.section, section) && equalNoCase(standard.key, key)) {
      value = standard.value;
      return true;
    }
  }
  return false;
}

int getString(const char* fileName, bool winIni, LPCSTR section, LPCSTR key, LPCSTR defaultValue,
              LPSTR buffer, int size) {
  std::string host;
  Profile profile(profileHost(fileName, host) ? readWhole(host) : "");
  if (!section) {
    std::vector<std::string> names = profile.sections();
    if (winIni) {
      for (const StandardKey& standard : kWinIniDefaults) Profile::addOnce(names, standard.section);
    }
    return copyList(names, buffer, size);
  }
  if (!key) {
    std::vector<std::string> keys = profile.keysOf(profile.sectionAt(section));
    if (winIni) {
      for (const StandardKey& standard : kWinIniDefaults) {
        if (equalNoCase(standard.section, section)) Profile::addOnce(keys, standard.key);
      }
    }
    return copyList(keys, buffer, size);
  }
  std::string value;
  if (!lookUp(profile, winIni, section, key, value)) {
    value = defaultValue ? defaultValue : "";
    value.erase(value.find_last_not_of(' ') + 1);
  }
  return copyValue(value, buffer, size);
}

UINT getInt(const char* fileName, bool winIni, LPCSTR section, LPCSTR key, int defaultValue) {
  std::string host;
  if (!section || !key) return UINT(defaultValue);
  Profile profile(profileHost(fileName, host) ? readWhole(host) : "");
  std::string value;
  if (!lookUp(profile, winIni, section, key, value) || value.empty() || value[0] < '0' ||
      value[0] > '9') {
    return UINT(defaultValue);
  }
  UINT number = 0;
  for (size_t i = 0; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    number = UINT(number * 10 + UINT(value[i] - '0'));
  }
  return number;
}

// Holds an exclusive lock on the directory of a profile while it is read, changed and replaced,
// so that writers in several programs do not lose each other's changes.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& host) {
    std::string dir = host.substr(0, host.rfind('/'));
    fd_ = open(dir.empty() ? "/" : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~DirectoryLock() {
    if (fd_ >= 0) close(fd_);
  }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  int fd_ = -1;
};

BOOL writeString(const char* fileName, LPCSTR section, LPCSTR key, LPCSTR value) {
  std::string host;
  if (!section || !profileHost(fileName, host)) return FALSE;
  DirectoryLock lock(host);
  Profile profile(readWhole(host));
  std::string text = profile.text;
  long header = profile.sectionAt(section);
  if (!key) {
    if (header < 0) return TRUE;
    size_t end = profile.sectionEnd(header);
    size_t from = profile.lines[size_t(header)].start;
    size_t to = end < profile.lines.size() ? profile.lines[end].start : text.size();
    text.erase(from, to - from);
    return writeWhole(host, text) ? TRUE : FALSE;
  }
  long at = profile.keyAt(header, key);
  if (!value) {
    if (at < 0) return TRUE;
    const Line& line = profile.lines[size_t(at)];
    text.erase(line.start, line.next - line.start);
    return writeWhole(host, text) ? TRUE : FALSE;
  }
  std::string entry = std::string(at >= 0 ? profile.parsed[size_t(at)].name : key) + "=" + value;
  if (at >= 0) {
    const Line& line = profile.lines[size_t(at)];
    text.replace(line.start, line.end - line.start, entry);
  } else if (header >= 0) {
    // After the last line of the section that is not blank.
    size_t last = size_t(header);
    for (size_t i = last + 1; i < profile.sectionEnd(header); ++i) {
      if (profile.parsed[i].kind != Kind::kBlank) last = i;
    }
    const Line& line = profile.lines[last];
    std::string insert = (line.next == line.end ? "\r\n" : "") + entry + "\r\n";
    text.insert(line.next, insert);
  } else {
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += "\r\n";
    if (!text.empty()) text += "\r\n";
    text += std::string("[") + section + "]\r\n" + entry + "\r\n";
  }
  return writeWhole(host, text) ? TRUE : FALSE;
}

}  // namespace
}  // namespace platform::dos

using namespace platform::dos;

PLT_API int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                             int size) {
  return getString(kWinIni, true, section, key, defaultValue, buffer, size);
}

PLT_API UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
  return getInt(kWinIni, true, section, key, defaultValue);
}

PLT_API BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  return writeString(kWinIni, section, key, value);
}

PLT_API int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                    int size, LPCSTR fileName) {
  bool winIni = fileName && equalNoCase(fileName, kWinIni);
  return getString(fileName, winIni, section, key, defaultValue, buffer, size);
}

PLT_API UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
  return getInt(fileName, fileName && equalNoCase(fileName, kWinIni), section, key, defaultValue);
}

PLT_API BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value,
                                       LPCSTR fileName) {
  return writeString(fileName, section, key, value);
}

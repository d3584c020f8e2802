// DOS names: code page 1252 case folding of names, host name conversion, 8.3 short names and
// their aliases, and DOS wildcard matching on the 11-character (8 + 3) form.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <set>

#include "kernel/ansi.h"
#include "kernel/dos_internal.h"

namespace platform::dos {

char upper(char c) {
  char one[1] = {c};
  AnsiUpperBuff(one, 1);
  return one[0];
}

std::string upperString(const std::string& text) {
  std::string result = text;
  for (size_t start = 0; start < result.size(); start += 0xFFFF) {
    AnsiUpperBuff(result.data() + start, UINT(std::min<size_t>(0xFFFF, result.size() - start)));
  }
  return result;
}

bool equalNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

bool hostToAnsi(const std::string& host, std::string& ansi) {
  std::vector<char> buffer(host.size() + 1);
  PltUtf8ToAnsi(host.data(), int(host.size()), buffer.data(), int(buffer.size()));
  ansi = buffer.data();
  return ansiToHost(ansi) == host;
}

std::string ansiToHost(const std::string& ansi) {
  std::vector<char> buffer(ansi.size() * 3 + 1);
  PltAnsiToUtf8(ansi.data(), int(ansi.size()), buffer.data(), int(buffer.size()));
  return buffer.data();
}

// Characters DOS accepts in a name besides letters and digits (and every byte from 0x80 up).
static bool isNameChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 0x80) return true;
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool isShortName(const std::string& name) {
  if (name == "." || name == "..") return true;
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string::npos && ext.empty()) return false;
  for (char c : base + ext) {
    if (!isNameChar(c)) return false;
  }
  return true;
}

// The stem and extension an alias is made of: upper case, blanks and inner dots dropped, other
// characters DOS refuses turned into '_'.
static void aliasParts(const std::string& ansi, std::string& base, std::string& ext) {
  std::string name = upperString(ansi);
  size_t first = name.find_first_not_of('.');
  name = first == std::string::npos ? "" : name.substr(first);
  size_t dot = name.rfind('.');
  auto clean = [](const std::string& part, size_t limit) {
    std::string out;
    for (char c : part) {
      if (out.size() == limit) break;
      if (c == ' ' || c == '.') continue;
      out += isNameChar(c) ? c : '_';
    }
    return out;
  };
  base = clean(name.substr(0, dot), 6);
  ext = dot == std::string::npos ? "" : clean(name.substr(dot + 1), 3);
  if (base.empty()) base = "_";
}

static void assignShortNames(std::vector<DirEntry>& entries) {
  std::set<std::string> taken;
  std::map<std::string, int> spellings;  // upper-cased names and how many entries have them
  std::vector<DirEntry*> pending;
  for (DirEntry& entry : entries) ++spellings[upperString(entry.ansi)];
  for (DirEntry& entry : entries) {
    std::string candidate = upperString(entry.ansi);
    bool convertible = ansiToHost(entry.ansi) == entry.host;
    if (convertible && spellings[candidate] == 1) entry.pathName = candidate;
    if (convertible && isShortName(candidate) && taken.insert(candidate).second) {
      entry.shortName = candidate;
      if (entry.pathName.empty()) entry.pathName = candidate;
    } else {
      pending.push_back(&entry);
    }
  }
  // The first number each stem and extension may still have free: the numbers below it are taken
  // already, so a folder of many names alike is given its aliases without trying them all again.
  std::map<std::string, unsigned> firstFree;
  for (DirEntry* entry : pending) {
    std::string base, ext;
    aliasParts(entry->ansi, base, ext);
    unsigned& next = firstFree.try_emplace(base + "." + ext, 1).first->second;
    for (unsigned number = next;; ++number) {
      std::string tail = "~" + std::to_string(number);
      std::string candidate = base.substr(0, 8 - std::min<size_t>(8, tail.size())) + tail;
      if (!ext.empty()) candidate += "." + ext;
      if (taken.insert(candidate).second) {
        entry->shortName = candidate;
        if (entry->pathName.empty()) entry->pathName = candidate;
        next = number + 1;
        break;
      }
    }
  }
}

static bool readDirectory(const std::string& hostDir, std::vector<DirEntry>& entries) {
  DIR* dir = opendir(hostDir.c_str());
  if (!dir) return false;
  entries.clear();
  while (dirent* item = readdir(dir)) {
    std::string host = item->d_name;
    if (host == "." || host == "..") continue;
    DirEntry entry;
    entry.host = host;
    // A name without a code page 1252 form keeps its lossy form ('?' for what is missing), which
    // no DOS name can equal and which gives an alias of DOS characters only.
    hostToAnsi(host, entry.ansi);
    entries.push_back(std::move(entry));
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.host < b.host; });
  assignShortNames(entries);
  return true;
}

// Listings of directories whose modification time is at least this old are kept: a directory
// changed more recently may change again within the file system's time granularity unseen.
static constexpr int64_t kStableNanoseconds = 2'000'000'000;
static constexpr size_t kCachedDirectories = 64;

struct CachedListing {
  ino_t inode;
  int64_t modified;
  std::vector<DirEntry> entries;
};

bool listDirectory(const std::string& hostDir, std::vector<DirEntry>& entries) {
  static std::mutex mutex;
  static std::map<std::string, CachedListing> cache;
  struct stat info;
  if (stat(hostDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  int64_t modified = int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  bool stable = now - modified >= kStableNanoseconds;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = cache.find(hostDir);
    if (found != cache.end()) {
      if (stable && found->second.inode == info.st_ino && found->second.modified == modified) {
        entries = found->second.entries;
        return true;
      }
      cache.erase(found);
    }
  }
  if (!readDirectory(hostDir, entries)) return false;
  if (stable) {
    std::lock_guard<std::mutex> lock(mutex);
    if (cache.size() >= kCachedDirectories) cache.clear();
    cache[hostDir] = CachedListing{info.st_ino, modified, entries};
  }
  return true;
}

const DirEntry* findEntry(const std::vector<DirEntry>& entries, const std::string& name) {
  std::string host = ansiToHost(name);
  for (const DirEntry& entry : entries) {
    if (entry.host == host) return &entry;
  }
  for (const DirEntry& entry : entries) {
    if (equalNoCase(entry.ansi, name)) return &entry;
  }
  for (const DirEntry& entry : entries) {
    if (equalNoCase(entry.shortName, name) || equalNoCase(entry.pathName, name)) return &entry;
  }
  return nullptr;
}

std::string fcbForm(const std::string& name) {
  std::string form(11, ' ');
  if (name == "." || name == "..") {
    form.replace(0, name.size(), name);
    return form;
  }
  size_t dot = name.rfind('.');
  auto fill = [&form](const std::string& part, size_t at, size_t width) {
    for (size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        std::fill(form.begin() + at + i, form.begin() + at + width, '?');
        return;
      }
      form[at + i] = upper(part[i]);
    }
  };
  fill(name.substr(0, dot), 0, 8);
  if (dot != std::string::npos) fill(name.substr(dot + 1), 8, 3);
  return form;
}

bool matchFcb(const std::string& patternFcb, const std::string& nameFcb) {
  for (size_t i = 0; i < 11; ++i) {
    if (patternFcb[i] != '?' && patternFcb[i] != nameFcb[i]) return false;
  }
  return true;
}

bool hasWildcards(const std::string& name) {
  return name.find_first_of("*?") != std::string::npos;
}

UINT copyOut(const std::string& text, char* buffer, UINT size) {
  if (!buffer || text.size() + 1 > size) return fail(ERROR_BUFFER_OVERFLOW);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = '\0';
  return 0;
}

}  // namespace platform::dos

PLT_API BOOL DosMatchPattern(LPCSTR pattern, LPCSTR name) {
  if (!pattern || !name) return FALSE;
  return platform::dos::matchFcb(platform::dos::fcbForm(pattern), platform::dos::fcbForm(name)) ? TRUE : FALSE;
}

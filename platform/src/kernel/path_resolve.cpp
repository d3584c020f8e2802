// DOS paths: parsing against the current drive and directory, resolution of every component on the
// host without regard to case, and the DOS name of a host path.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "kernel/dos_internal.h"

namespace platform::dos {
namespace {

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

// A component DOS refuses: control characters, the reserved punctuation, wildcards unless allowed.
bool validComponent(const std::string& component, bool wildcards) {
  for (char c : component) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
    // letters would be refused as control characters.
    if (static_cast<unsigned char>(c) < 0x20) return false;
    // The two separators need no mention, as parseDosPath has already split the path at them.
    if (std::string_view("\"<>|:").find(c) != std::string_view::npos) return false;
    if (!wildcards && (c == '*' || c == '?')) return false;
  }
  return true;
}

bool isDirectory(const std::string& host) {
  struct stat info;
  return stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Splits an absolute host path into its components, folding "." and "..".
std::vector<std::string> hostComponents(const std::string& path) {
  // "/a/./b//../c" gives "a", "c": empty parts and "." are dropped and ".." removes "b". A ".."
  // with nothing before it is ignored, so the result never climbs above the root.
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  return parts;
}

// The canonical absolute form of a host path: symbolic links resolved for the part that exists.
std::string canonicalHost(const std::string& path) {
  std::string absolute = path;
  if (absolute.empty() || absolute[0] != '/') {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return "";
    absolute = std::string(cwd) + "/" + absolute;
  }
  std::vector<std::string> parts = hostComponents(absolute);
  // Resolve the longest prefix that exists, keep the rest as written.
  for (size_t keep = parts.size() + 1; keep-- > 0;) {
    std::string prefix = "/";
    for (size_t i = 0; i < keep; ++i) prefix = joinHost(prefix, parts[i]);
    char resolved[PATH_MAX];
    if (!realpath(prefix.c_str(), resolved)) continue;
    std::string result = resolved;
    for (size_t i = keep; i < parts.size(); ++i) result = joinHost(result, parts[i]);
    return result;
  }
  return absolute;
}

// True when `root` is `path` or a directory above it; `rest` then holds what follows.
bool underRoot(const std::string& path, const std::string& root, std::string& rest) {
  // The root "/" already ends in the separator that the last check looks for after the prefix, so
  // it is handled apart.
  if (root == "/") {
    rest = path.substr(1);
    return true;
  }
  if (path.compare(0, root.size(), root) != 0) return false;
  if (path.size() == root.size()) {
    rest.clear();
    return true;
  }
  // The prefix must end at a component boundary: "/data" is not above "/database/x".
  if (path[root.size()] != '/') return false;
  rest = path.substr(root.size() + 1);
  return true;
}

}  // namespace

// Avoids a doubled slash when `dir` is the root.
std::string joinHost(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

// Works on the text alone, apart from requiring that the drive has a root; whether the components
// exist is left to resolvePath. `out` may be partly filled when an error is returned.
UINT parseDosPath(const char* path, bool wildcardsInLast, DosPath& out) {
  if (!path || !*path) return fail(ERROR_PATH_NOT_FOUND);
  const char* p = path;
  if (((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':') {
    out.drive = upper(p[0]) - 'A';
    p += 2;
  } else {
    out.drive = currentDrive();
  }
  if (driveRoot(out.drive).empty()) return fail(ERROR_INVALID_DRIVE);
  out.components.clear();
  // Without a leading separator the path continues from that drive's own current directory:
  // "D:FOO" depends on the directory of D:, "D:\FOO" does not.
  if (!isSeparator(*p)) out.components = currentDirOf(out.drive);
  std::vector<std::string> tokens;
  std::string token;
  // The terminating zero is treated as a separator so that the last token is stored too. Empty
  // tokens are dropped, so doubled and trailing separators make no difference.
  for (const char* c = p;; ++c) {
    if (*c == '\0' || isSeparator(*c)) {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
      if (*c == '\0') break;
    } else {
      token += *c;
    }
  }
  for (size_t i = 0; i < tokens.size(); ++i) {
    std::string& part = tokens[i];
    bool last = i + 1 == tokens.size();
    if (part == ".") continue;
    if (part == "..") {
      // At the root, ".." stays at the root and is no error.
      if (!out.components.empty()) out.components.pop_back();
      continue;
    }
    if (!validComponent(part, wildcardsInLast && last)) return fail(ERROR_PATH_NOT_FOUND);
    // DOS ignores trailing dots of a name: "FILE." is "FILE".
    if (!hasWildcards(part)) {
      while (!part.empty() && part.back() == '.') part.pop_back();
      // A name made of three or more dots has nothing left and is refused; "." and ".." were dealt
      // with above.
      if (part.empty()) return fail(ERROR_PATH_NOT_FOUND);
    }
    out.components.push_back(part);
  }
  return 0;
}

// With no components the result keeps its backslash, as in "C:\".
std::string dosText(const DosPath& path) {
  std::string text = std::string(1, char('A' + path.drive)) + ":\\";
  for (size_t i = 0; i < path.components.size(); ++i) {
    if (i) text += '\\';
    text += upperString(path.components[i]);
  }
  return text;
}

// Walks down from the drive's root, building the host path, the DOS path and the 8.3 path side by
// side. Only the last component may be missing: that still returns 0, with `exists` false. After
// an error `out` holds a half-built path and `exists` may be true, so callers must check the
// return value first.
UINT resolvePath(const DosPath& path, ResolvedPath& out) {
  std::string root = driveRoot(path.drive);
  if (root.empty()) return fail(ERROR_INVALID_DRIVE);
  out.host = root;
  out.dos = std::string(1, char('A' + path.drive)) + ":";
  out.shortDos = out.dos;
  out.exists = true;
  std::vector<DirEntry> entries;
  for (size_t i = 0; i < path.components.size(); ++i) {
    const std::string& component = path.components[i];
    bool last = i + 1 == path.components.size();
    const DirEntry* entry = nullptr;
    // `entry` comes from the listing in `entries`, which the next round refills, so it must not be
    // kept beyond this one.
    if (listDirectory(out.host, entries)) entry = findEntry(entries, component);
    if (entry) {
      // The host's own spelling is used from here on, because the next listing needs the real name
      // on a host that distinguishes case.
      out.host = joinHost(out.host, entry->host);
      out.dos += "\\" + entry->pathName;
      out.shortDos += "\\" + entry->shortName;
      if (!last && !isDirectory(out.host)) return fail(ERROR_PATH_NOT_FOUND);
    } else if (last) {
      // The host name of a file yet to be created keeps the case the caller typed; the two DOS
      // forms are upper-cased.
      out.host = joinHost(out.host, ansiToHost(component));
      out.dos += "\\" + upperString(component);
      out.shortDos += "\\" + upperString(component);
      out.exists = false;
    } else {
      return fail(ERROR_PATH_NOT_FOUND);
    }
  }
  // A bare "C:" would mean the current directory of the drive, so the root gets its backslash.
  if (path.components.empty()) {
    out.dos += "\\";
    out.shortDos += "\\";
  }
  return 0;
}

UINT resolveDosPath(const char* path, ResolvedPath& out) {
  DosPath parsed;
  if (UINT error = parseDosPath(path, false, parsed)) return error;
  return resolvePath(parsed, out);
}

// The parent of the root is the root itself.
UINT resolveParent(const DosPath& path, std::string& hostDir) {
  DosPath parent = path;
  if (!parent.components.empty()) parent.components.pop_back();
  ResolvedPath resolved;
  if (UINT error = resolvePath(parent, resolved)) return error;
  // resolvePath accepts a missing last component, so for "C:\NODIR\A.TXT" it succeeds on
  // "C:\NODIR" with `exists` false; this test turns that into an error.
  if (!resolved.exists || !isDirectory(resolved.host)) return fail(ERROR_PATH_NOT_FOUND);
  hostDir = resolved.host;
  return 0;
}

}  // namespace platform::dos

using namespace platform::dos;

// Also succeeds for a file that does not exist yet, provided its directory does. Wildcards are
// refused.
PLT_API UINT DosToHostPath(LPCSTR dosPath, LPSTR hostPath, UINT size) {
  ResolvedPath resolved;
  if (UINT error = resolveDosPath(dosPath, resolved)) return error;
  return copyOut(resolved.host, hostPath, size);
}

// Consults no directory entries: "C:\A\..\B*.TXT" becomes "C:\B*.TXT" whether or not A exists.
PLT_API UINT DosQualifyPath(LPCSTR dosPath, LPSTR fullPath, UINT size) {
  DosPath parsed;
  if (UINT error = parseDosPath(dosPath, true, parsed)) return error;
  return copyOut(dosText(parsed), fullPath, size);
}

PLT_API UINT HostToDosPath(LPCSTR hostPath, LPSTR dosPath, UINT size) {
  if (!hostPath || !*hostPath) return fail(ERROR_PATH_NOT_FOUND);
  std::string path = canonicalHost(hostPath);
  int bestDrive = -1;
  std::string bestRoot, rest;
  for (int drive = 0; drive < 26; ++drive) {
    std::string root = driveRoot(drive);
    std::string candidateRest;
    if (root.empty() || !underRoot(path, root, candidateRest)) continue;
    // The deepest root wins: with C: at "/data" and D: at "/data/work", "/data/work/a" belongs to
    // D:. Of two equal roots the lower letter is kept.
    if (bestDrive < 0 || root.size() > bestRoot.size()) {
      bestDrive = drive;
      bestRoot = root;
      rest = candidateRest;
    }
  }
  if (bestDrive < 0) return fail(ERROR_INVALID_DRIVE);
  std::string dos = std::string(1, char('A' + bestDrive)) + ":";
  std::string shortDos = dos;
  std::string dir = bestRoot;
  std::vector<DirEntry> entries;
  std::vector<std::string> parts = hostComponents("/" + rest);
  for (const std::string& part : parts) {
    const DirEntry* entry = nullptr;
    if (listDirectory(dir, entries)) {
      for (const DirEntry& candidate : entries) {
        // Compared exactly, unlike DOS names, since a host directory may hold names that differ
        // only in case.
        if (candidate.host == part) entry = &candidate;
      }
    }
    std::string ansi;
    // A name that cannot be converted goes on with its host bytes. Parts without a directory entry
    // are upper-cased, so a path that does not exist still gets a DOS name.
    if (!hostToAnsi(part, ansi)) ansi = part;
    dos += "\\" + (entry ? entry->pathName : upperString(ansi));
    shortDos += "\\" + (entry ? entry->shortName : upperString(ansi));
    dir = joinHost(dir, part);
  }
  if (parts.empty()) {
    dos += "\\";
    shortDos += "\\";
  }
  // The names as they are when they fit, else the 8.3 aliases, which are shorter.
  if (dosPath && dos.size() + 1 <= size) return copyOut(dos, dosPath, size);
  // A null `dosPath` also ends up here, so copyOut decides the outcome for it and for aliases that
  // are still too long.
  return copyOut(shortDos, dosPath, size);
}

// The player's start-file rules.
#include "start_file.h"

#include <cctype>

namespace view {
namespace {
std::string upper(std::string text) {
  // The cast matters for characters above 127: toupper is undefined for the negative values a
  // signed char would give.
  for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return text;
}
}  // namespace

// Works from the end: "FORM /D /X" loses "/X", then "/D", and leaves "FORM" with true. It returns
// at the first "D" switch met, so switches further left stay in the line.
bool HASDEBUGSWITCH(std::string& line) {
  line = upper(line);
  for (size_t i = line.size(); i > 0; --i) {
    char c = line[i - 1];
    if (c == '\\' || c == ':') return false;
    if (c != '/') continue;
    size_t slash = i - 1;
    size_t after = slash + 1;
    while (after < line.size() && line[after] == ' ') ++after;
    bool isDebug = after < line.size() && line[after] == 'D';
    size_t end = slash;
    while (end > 0 && line[end - 1] == ' ') --end;
    line.resize(end);
    if (isDebug) return true;
    // The loop's own decrement then resumes at the last character kept.
    i = end + 1;
  }
  return false;
}

bool namesStartFile(const std::string& line, bool helperModule) {
  return !helperModule && !line.empty() && line[0] != '-';
}

std::string chooseStartName(const std::string& line, bool helperModule) {
  std::string name;
  if (namesStartFile(line, helperModule)) {
    name = line;
  } else if (helperModule || line.empty()) {
    name = "PLMAIN";
  } else {
    // The blank makes the cut below drop the line again: "-X" ends as "PLMAIN.PLR".
    name = "PLMAIN " + line;
  }
  size_t blank = name.find(' ');
  if (blank != std::string::npos) name.resize(blank);
  // Leaves 75 characters, so that ".PLR" and the terminator still fit in 80.
  if (name.size() > kStartNameWidth - 5) name.resize(kStartNameWidth - 5);
  for (size_t i = name.size(); i > 0; --i) {
    char c = name[i - 1];
    if (c == '.') return name;
    // A dot in a folder name is no extension: "A.B\FORM" still gets ".PLR".
    if (c == '\\' || c == ':') break;
  }
  return name + ".PLR";
}

std::string checkStartFile(const std::string& given, const StartFileSystem& system) {
  std::string name = upper(given);
  if (name.empty()) return "";
  // A missing "MAIN.PLR" is tried as "MAIN.PLT".
  if (!system.exists(name) && name.back() == 'R') name.back() = 'T';
  if (name.back() != 'T') {
    std::string first = system.firstFormOfPack(name);
    if (first.empty()) return "";
    // The pack's first entry is answered under its form name, ending in "T".
    first.back() = 'T';
    return first;
  }
  if (!system.exists(name)) return "";
  return system.fullPath(name);
}

bool isHelperModuleName(const std::string& moduleFileName) {
  size_t slash = moduleFileName.find_last_of("\\/");
  std::string base = upper(slash == std::string::npos ? moduleFileName : moduleFileName.substr(slash + 1));
  return base == "QRYMENU.EXE" || base == "PLTJOIN.EXE";
}

}  // namespace view

// SHELL's ExtractIcon: the icons of icon files and of the programs and libraries of this system,
// whose resource tables are built into their files as the resource compiler wrote them.
#include <cstring>
#include <vector>

#include "kernel.h"
#include "user/icon_file.h"
#include "user/resource.h"
#include "user/resource_table.h"

namespace {

constexpr HICON kNotAnIconSource = 1;
constexpr LONG kLargestFileRead = 64L * 1024 * 1024;

// The whole file through the layer's file names; empty when it cannot be read.
std::vector<uint8_t> readWholeFile(LPCSTR file) {
  OFSTRUCT ofs{};
  HFILE handle = OpenFile(file, &ofs, OF_READ);
  if (handle == HFILE_ERROR) return {};
  LONG size = _llseek(handle, 0, 2);
  std::vector<uint8_t> bytes;
  if (size > 0 && size <= kLargestFileRead && _llseek(handle, 0, 0) == 0) {
    bytes.resize(static_cast<size_t>(size));
    if (_hread(handle, bytes.data(), size) != size) bytes.clear();
  }
  _lclose(handle);
  return bytes;
}

bool isIconFile(const std::vector<uint8_t>& b) {
  return b.size() >= 6 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0;
}

bool isProgramOrLibrary(const std::vector<uint8_t>& b) {
  return b.size() >= 4 && std::memcmp(b.data(), "\x7F" "ELF", 4) == 0;
}

// The index-th icon of the first resource table in the file that reads whole and holds icons.
HICON iconOfResourceTable(const std::vector<uint8_t>& b, UINT index) {
  const user::ResourceKey iconType = user::keyOf(RT_ICON);
  for (size_t at = 0; at + 8 <= b.size(); ++at) {
    if (std::memcmp(b.data() + at, "PRES", 4) != 0) continue;
    std::vector<user::ResourceEntry> entries;
    if (!user::parseResourceTable(b.data() + at, b.size() - at, &entries)) continue;
    std::vector<const user::ResourceEntry*> icons;
    for (const auto& e : entries)
      if (user::keyMatches(e.type, iconType)) icons.push_back(&e);
    if (icons.empty()) continue;
    if (index >= icons.size()) return 0;
    const user::ResourceEntry& icon = *icons[index];
    return user::iconFromFileBytes(b.data() + at + icon.offset, icon.size, false);
  }
  return 0;
}

}  // namespace

PLT_API HICON ExtractIcon(HINSTANCE, LPCSTR file, UINT index) {
  if (file == nullptr) return 0;
  std::vector<uint8_t> bytes = readWholeFile(file);
  if (isIconFile(bytes)) return index == 0 ? user::iconFromFileBytes(bytes.data(), bytes.size(), false) : 0;
  if (isProgramOrLibrary(bytes)) return iconOfResourceTable(bytes, index);
  return bytes.empty() ? 0 : kNotAnIconSource;
}

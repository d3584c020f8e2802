// Fuzz target for the profile reader and writer: the input is an .INI file of any bytes. Every
// section and key it lists is read back, then a key is written, one deleted and a section removed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "win16.h"

namespace {

const std::string& scratchDir() { return peltra_fuzz::windowsScratchFolder("peltra-profile-fuzz"); }

std::vector<std::string> names(const std::vector<char>& list, int length) {
  std::vector<std::string> out;
  for (int at = 0; at < length && list[size_t(at)];) {
    std::string name(&list[size_t(at)]);
    out.push_back(name);
    at += int(name.size()) + 1;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (scratchDir().empty()) return 0;
  std::string path = scratchDir() + "/FUZZ.INI";
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return 0;
  if (size > 0) fwrite(data, 1, size, file);
  fclose(file);

  std::vector<char> buffer(4096);
  int length = GetPrivateProfileString(nullptr, nullptr, "", buffer.data(), int(buffer.size()), "FUZZ.INI");
  std::vector<std::string> sections = names(buffer, length);
  for (const std::string& section : sections) {
    length = GetPrivateProfileString(section.c_str(), nullptr, "", buffer.data(), int(buffer.size()), "FUZZ.INI");
    for (const std::string& key : names(buffer, length)) {
      char value[16];
      GetPrivateProfileString(section.c_str(), key.c_str(), "", value, sizeof value, "FUZZ.INI");
      GetPrivateProfileInt(section.c_str(), key.c_str(), -1, "FUZZ.INI");
    }
  }
  if (!sections.empty()) {
    WritePrivateProfileString(sections[0].c_str(), "FuzzKey", "value", "FUZZ.INI");
    WritePrivateProfileString(sections.back().c_str(), "FuzzKey", nullptr, "FUZZ.INI");
    WritePrivateProfileString(sections.back().c_str(), nullptr, nullptr, "FUZZ.INI");
  }
  WritePrivateProfileString("New", "k", "v", "FUZZ.INI");
  return 0;
}

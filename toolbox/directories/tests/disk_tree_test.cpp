// The scan of a generated tree on a mapped drive: the drive entry, the nodes with their links,
// names, positions, depths, states and totals, the file tables (hidden files in, dot entries out,
// 25 files in exactly 600 bytes), a symbolic-link loop that does not recurse, paths and freeing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/tests/drive_fixture.h"
#include "directories/disk_tree.h"
#include "kernel.h"
#include "pltdll/dos.h"

namespace {

using namespace pltdll::disk;

class DiskTree : public MappedDrive {
 protected:
  static std::string nameOf(const BYTE* node) {
    std::string name(reinterpret_cast<const char*>(node + dirnode::kName));
    const char* extension = reinterpret_cast<const char*>(node + dirnode::kExtension);
    return extension[0] != '\0' ? name + "." + extension : name;
  }
  // The subdirectories of a node by name, in their sibling order, as "NAME/depth/position".
  static std::string children(HGLOBAL node) {
    std::string all;
    BYTE* n = static_cast<BYTE*>(GlobalLock(node));
    HGLOBAL child = get16(n, dirnode::kFirstChild), previous = 0;
    GlobalUnlock(node);
    while (child != 0) {
      BYTE* c = static_cast<BYTE*>(GlobalLock(child));
      EXPECT_EQ(get16(c, dirnode::kParent), node);
      EXPECT_EQ(get16(c, dirnode::kPrevious), previous);
      all += (all.empty() ? "" : " ") + nameOf(c) + "/" + std::to_string(c[dirnode::kDepth]) + "/" +
             std::to_string(get16(c, dirnode::kPosition));
      previous = child;
      child = get16(c, dirnode::kNext);
      GlobalUnlock(previous);
    }
    return all;
  }
  static HGLOBAL childNamed(HGLOBAL node, const std::string& name) {
    BYTE* n = static_cast<BYTE*>(GlobalLock(node));
    HGLOBAL child = get16(n, dirnode::kFirstChild);
    GlobalUnlock(node);
    while (child != 0) {
      BYTE* c = static_cast<BYTE*>(GlobalLock(child));
      bool match = nameOf(c) == name;
      HGLOBAL next = get16(c, dirnode::kNext);
      GlobalUnlock(child);
      if (match) return child;
      child = next;
    }
    return 0;
  }
};

TEST_F(DiskTree, ScansTheGeneratedTree) {
  for (int i = 0; i < 25; ++i) write("DATA/F" + std::to_string(i) + ".TXT", std::string(size_t(i), 'x'));
  write("DATA/SUB.DIR/DEEP/LAST.DAT", "12345");
  write("DOCS/README", "abc");
  write(".hid/inside.txt", "a hidden folder (a dot name on the host) is not in the tree");
  std::filesystem::create_directories(root_ / "EMPTY");
  std::filesystem::create_directory_symlink(root_ / "DATA", root_ / "DATA" / "SUB.DIR" / "LOOP");
  ASSERT_EQ(SYSSETFILEATTR((std::string(1, kLetter) + ":\\DOCS\\README").c_str(), 0x02), 0);  // hidden

  HGLOBAL drive = SCANDRIVE(char(kLetter - 'A' + 'a'), nullptr);
  ASSERT_NE(drive, 0);
  BYTE* d = static_cast<BYTE*>(GlobalLock(drive));
  EXPECT_EQ(GlobalSize(drive), 17u);
  EXPECT_STREQ(reinterpret_cast<const char*>(d), (std::string(1, kLetter) + ":").c_str());
  EXPECT_EQ(get16(d, driveentry::kKind), kDriveFixed);
  EXPECT_EQ(get16(d, driveentry::kDirectories), 5);  // DATA, SUB.DIR, DEEP, DOCS, EMPTY; not the loop
  HGLOBAL root = get16(d, driveentry::kRoot);
  GlobalUnlock(drive);

  std::string top = children(root);
  for (const char* name : {"DATA/1/", "DOCS/1/", "EMPTY/1/"}) EXPECT_NE(top.find(name), std::string::npos) << top;
  EXPECT_EQ(top.find("HID"), std::string::npos) << top;
  HGLOBAL data = childNamed(root, "DATA"), sub = childNamed(data, "SUB.DIR");
  ASSERT_NE(sub, 0);
  EXPECT_EQ(children(sub), "DEEP/3/0");
  BYTE* s = static_cast<BYTE*>(GlobalLock(sub));
  EXPECT_STREQ(reinterpret_cast<const char*>(s + dirnode::kExtension), "DIR");
  EXPECT_EQ(s[dirnode::kState], 2);
  GlobalUnlock(sub);
  BYTE* e = static_cast<BYTE*>(GlobalLock(childNamed(root, "EMPTY")));
  EXPECT_EQ(e[dirnode::kState], 0);
  GlobalUnlock(childNamed(root, "EMPTY"));

  char path[DOS_MAX_PATH];
  HGLOBAL deep = childNamed(sub, "DEEP");
  EXPECT_STREQ(DIRNODEPATH(path, deep), (std::string(1, kLetter) + ":\\DATA\\SUB.DIR\\DEEP").c_str());

  // Files: 25 of them in exactly 600 bytes, with their sizes; a hidden file is listed.
  BYTE* n = static_cast<BYTE*>(GlobalLock(data));
  ASSERT_TRUE(SCANDIRFILES(DIRNODEPATH(path, data), n));
  EXPECT_EQ(get16(n, dirnode::kFiles), 25);
  EXPECT_EQ(get32(n, dirnode::kSize), 300u);  // 0 + 1 + ... + 24
  HGLOBAL table = get16(n, dirnode::kFileTable);
  EXPECT_EQ(GlobalSize(table), 600u);
  GlobalUnlock(data);
  HGLOBAL docs = childNamed(root, "DOCS");
  n = static_cast<BYTE*>(GlobalLock(docs));
  ASSERT_TRUE(SCANDIRFILES(DIRNODEPATH(path, docs), n));
  ASSERT_EQ(get16(n, dirnode::kFiles), 1);
  BYTE* f = static_cast<BYTE*>(GlobalLock(get16(n, dirnode::kFileTable)));
  EXPECT_STREQ(reinterpret_cast<const char*>(f + fileentry::kName), "README");
  EXPECT_EQ(f[fileentry::kAttribute] & 0x02, 0x02);
  EXPECT_EQ(get32(f, fileentry::kSize), 3u);
  GlobalUnlock(get16(n, dirnode::kFileTable));
  GlobalUnlock(docs);

  UINT before = GlobalLiveBlocks(0, nullptr, 0);
  FREEDRIVEENTRY(drive);
  EXPECT_EQ(GlobalLiveBlocks(0, nullptr, 0), before - 9);  // entry, 6 nodes, 2 file tables
  EXPECT_EQ(SCANDRIVE('#', nullptr), 0);
}

TEST_F(DiskTree, ADriveWithoutFolders) {
  write("ONLY.TXT", "1");
  HGLOBAL drive = SCANDRIVE(kLetter, nullptr);
  ASSERT_NE(drive, 0);
  BYTE* d = static_cast<BYTE*>(GlobalLock(drive));
  EXPECT_EQ(get16(d, driveentry::kDirectories), 0);
  BYTE* root = static_cast<BYTE*>(GlobalLock(get16(d, driveentry::kRoot)));
  EXPECT_EQ(root[dirnode::kState], 0);
  EXPECT_EQ(root[dirnode::kAttribute], 0x10);
  GlobalUnlock(get16(d, driveentry::kRoot));
  GlobalUnlock(drive);
  FREEDRIVEENTRY(drive);
}

}  // namespace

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
#include "kernel/locked_block.h"
#include "pltdll/dos.h"

namespace {

using namespace pltdll::disk;

// Builds a directory tree on the host behind a mapped drive letter, scans it and checks the memory
// blocks that come back. The drive entry, directory nodes and file tables are global blocks that
// refer to one another by 16-bit handles, so a block is locked before its bytes are read. The
// directory scan comes first; a node gets its file table from a separate scan. Freeing the drive
// entry also frees the nodes and tables reached from it.
class DiskTree : public MappedDrive {
 protected:
  // Takes the bytes of a locked node. Name and extension are separate strings, so "SUB" and "DIR"
  // give "SUB.DIR", and an empty extension adds no dot.
  static std::string nameOf(const BYTE* node) {
    std::string name(reinterpret_cast<const char*>(node + dirnode::kName));
    const char* extension = reinterpret_cast<const char*>(node + dirnode::kExtension);
    return extension[0] != '\0' ? name + "." + extension : name;
  }
  // The subdirectories of a node by name, in their sibling order, as "NAME/depth/position".
  static std::string children(HGLOBAL node) {
    std::string all;
    platform::LockedBlock<BYTE> nodeLock(node);
    BYTE* n = nodeLock.get();
    HGLOBAL child = get16(n, dirnode::kFirstChild), previous = 0;
    nodeLock.unlock();
    while (child != 0) {
      platform::LockedBlock<BYTE> childLock(child);
      BYTE* c = childLock.get();
      // The walk also checks the links: the parent handle must be the node asked about, and the
      // back link must be the sibling just visited, 0 for the first.
      EXPECT_EQ(get16(c, dirnode::kParent), node);
      EXPECT_EQ(get16(c, dirnode::kPrevious), previous);
      all += (all.empty() ? "" : " ") + nameOf(c) + "/" + std::to_string(c[dirnode::kDepth]) + "/" +
             std::to_string(get16(c, dirnode::kPosition));
      previous = child;
      child = get16(c, dirnode::kNext);
    }
    return all;
  }
  // Returns the handle of the first child with this name, or 0 when there is none.
  static HGLOBAL childNamed(HGLOBAL node, const std::string& name) {
    platform::LockedBlock<BYTE> nodeLock(node);
    BYTE* n = nodeLock.get();
    HGLOBAL child = get16(n, dirnode::kFirstChild);
    nodeLock.unlock();
    while (child != 0) {
      platform::LockedBlock<BYTE> childLock(child);
      BYTE* c = childLock.get();
      bool match = nameOf(c) == name;
      // The next handle is read before the unlock, because c may not be used after it.
      HGLOBAL next = get16(c, dirnode::kNext);
      childLock.unlock();
      if (match) return child;
      child = next;
    }
    return 0;
  }
};

TEST_F(DiskTree, ScansTheGeneratedTree) {
  // File i holds i bytes, so the sizes run from 0 to 24 and their total is known.
  for (int i = 0; i < 25; ++i) write("DATA/F" + std::to_string(i) + ".TXT", std::string(size_t(i), 'x'));
  write("DATA/SUB.DIR/DEEP/LAST.DAT", "12345");
  write("DOCS/README", "abc");
  write(".hid/inside.txt", "a hidden folder (a dot name on the host) is not in the tree");
  std::filesystem::create_directories(root_ / "EMPTY");
  // LOOP points back to its own ancestor DATA. A scan that followed it would raise the directory
  // count above 5 and give SUB.DIR a second child.
  std::filesystem::create_directory_symlink(root_ / "DATA", root_ / "DATA" / "SUB.DIR" / "LOOP");
  ASSERT_EQ(SYSSETFILEATTR((std::string(1, kLetter) + ":\\DOCS\\README").c_str(), 0x02), 0);  // hidden

  // The letter is passed in lower case, while the entry must hold it in upper case.
  HGLOBAL drive = SCANDRIVE(char(kLetter - 'A' + 'a'), nullptr);
  ASSERT_NE(drive, 0);
  platform::LockedBlock<BYTE> driveLock(drive);
  BYTE* d = driveLock.get();
  EXPECT_EQ(GlobalSize(drive), 17u);
  EXPECT_STREQ(reinterpret_cast<const char*>(d), (std::string(1, kLetter) + ":").c_str());
  EXPECT_EQ(get16(d, driveentry::kKind), kDriveFixed);
  EXPECT_EQ(get16(d, driveentry::kDirectories), 5);  // DATA, SUB.DIR, DEEP, DOCS, EMPTY; not the loop
  HGLOBAL root = get16(d, driveentry::kRoot);
  driveLock.unlock();

  std::string top = children(root);
  // The strings stop after the depth, which leaves the siblings' positions open: the test does not
  // rely on the order in which the host lists them.
  for (const char* name : {"DATA/1/", "DOCS/1/", "EMPTY/1/"}) EXPECT_NE(top.find(name), std::string::npos) << top;
  EXPECT_EQ(top.find("HID"), std::string::npos) << top;
  HGLOBAL data = childNamed(root, "DATA"), sub = childNamed(data, "SUB.DIR");
  ASSERT_NE(sub, 0);
  // DEEP lies three levels below the root (DATA 1, SUB.DIR 2, DEEP 3) and, as the only child, has
  // position 0.
  EXPECT_EQ(children(sub), "DEEP/3/0");
  platform::LockedBlock<BYTE> subLock(sub);
  BYTE* s = subLock.get();
  EXPECT_STREQ(reinterpret_cast<const char*>(s + dirnode::kExtension), "DIR");
  // SUB.DIR has a subdirectory and gets state 2; EMPTY has none and gets 0.
  EXPECT_EQ(s[dirnode::kState], 2);
  subLock.unlock();
  EXPECT_EQ(platform::LockedBlock<BYTE>(childNamed(root, "EMPTY"))[dirnode::kState], 0);

  char path[DOS_MAX_PATH];
  HGLOBAL deep = childNamed(sub, "DEEP");
  EXPECT_STREQ(DIRNODEPATH(path, deep), (std::string(1, kLetter) + ":\\DATA\\SUB.DIR\\DEEP").c_str());

  // Files: 25 of them in exactly 600 bytes, with their sizes; a hidden file is listed.
  platform::LockedBlock<BYTE> dataLock(data);
  BYTE* n = dataLock.get();
  // The file scan writes into the node through the locked pointer, so the lock is held until the
  // results are read. SUB.DIR is not counted among the 25 files, and 600 bytes make 24 for each
  // entry.
  ASSERT_TRUE(SCANDIRFILES(DIRNODEPATH(path, data), n));
  EXPECT_EQ(get16(n, dirnode::kFiles), 25);
  EXPECT_EQ(get32(n, dirnode::kSize), 300u);  // 0 + 1 + ... + 24
  HGLOBAL table = get16(n, dirnode::kFileTable);
  EXPECT_EQ(GlobalSize(table), 600u);
  dataLock.unlock();
  HGLOBAL docs = childNamed(root, "DOCS");
  {
    platform::LockedBlock<BYTE> docsLock(docs);
    n = docsLock.get();
    ASSERT_TRUE(SCANDIRFILES(DIRNODEPATH(path, docs), n));
    ASSERT_EQ(get16(n, dirnode::kFiles), 1);
    platform::LockedBlock<BYTE> f(get16(n, dirnode::kFileTable));
    EXPECT_STREQ(reinterpret_cast<const char*>(f.get() + fileentry::kName), "README");
    EXPECT_EQ(f[fileentry::kAttribute] & 0x02, 0x02);
    EXPECT_EQ(get32(f.get(), fileentry::kSize), 3u);
  }

  // Counted after both file scans, so that the two tables are part of what must be freed.
  UINT before = GlobalLiveBlocks(0, nullptr, 0);
  FREEDRIVEENTRY(drive);
  EXPECT_EQ(GlobalLiveBlocks(0, nullptr, 0), before - 9);  // entry, 6 nodes, 2 file tables
  EXPECT_EQ(SCANDRIVE('#', nullptr), 0);
}

// The root node exists even when the drive has only a file, but it is not counted as a directory:
// the count is 0, the root's state is 0 and its attribute is 0x10, the DOS directory bit.
TEST_F(DiskTree, ADriveWithoutFolders) {
  write("ONLY.TXT", "1");
  HGLOBAL drive = SCANDRIVE(kLetter, nullptr);
  ASSERT_NE(drive, 0);
  platform::LockedBlock<BYTE> driveLock(drive);
  BYTE* d = driveLock.get();
  EXPECT_EQ(get16(d, driveentry::kDirectories), 0);
  {
    platform::LockedBlock<BYTE> root(get16(d, driveentry::kRoot));
    EXPECT_EQ(root[dirnode::kState], 0);
    EXPECT_EQ(root[dirnode::kAttribute], 0x10);
  }
  driveLock.unlock();
  FREEDRIVEENTRY(drive);
}

}  // namespace

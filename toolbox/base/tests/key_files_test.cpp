// Key files: key=value lines read and written through a temporary copy.

#include "base/files.h"
#include "drive_fixture.h"
#include "user.h"
#include "user/dialog.h"

namespace {

class KeyFiles : public MappedDrive {};

// Keys match without regard to case and must be followed by the equals sign, so sizeless is no
// match. The value keeps its line end, hence the length 4 for 12; a buffer of 3 holds two
// characters and the terminator. A default is copied but the result is still 0.
TEST_F(KeyFiles, ReadsTheFirstMatchingLine) {
  write("SET.INI", "other=1\r\nsize=12\r\nSize=99\r\nsizeless\r\n");
  char out[32];
  EXPECT_EQ(GETFILESTRING("Size", "none", out, sizeof out, "X:\\SET.INI"), 4);
  EXPECT_STREQ(out, "12\r\n");
  EXPECT_EQ(GETFILESTRING("Size", "none", out, 3, "X:\\SET.INI"), 2);
  EXPECT_STREQ(out, "12");
  EXPECT_EQ(GETFILESTRING("missing", "none", out, sizeof out, "X:\\SET.INI"), 0);
  EXPECT_STREQ(out, "none");
  EXPECT_EQ(GETFILESTRING("missing", nullptr, out, sizeof out, "X:\\SET.INI"), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(GETFILESTRING("size", "dflt", out, sizeof out, "X:\\NOFILE.INI"), 0);
  EXPECT_STREQ(out, "dflt");
}

// Each matching line is replaced, in the spelling of the call, and a null value removes them all.
// Removing a key from a file that does not exist still creates it empty.
TEST_F(KeyFiles, WritesThroughATemporaryCopy) {
  write("SET.INI", "a=1\r\nkey=old\r\nb=2\r\nKEY=older\r\n");
  EXPECT_TRUE(WRITEFILESTRING("key", "new", "X:\\SET.INI"));
  EXPECT_EQ(read("SET.INI"), "a=1\r\nkey=new\r\nb=2\r\nkey=new\r\n");
  EXPECT_TRUE(WRITEFILESTRING("Key", nullptr, "X:\\SET.INI"));
  EXPECT_EQ(read("SET.INI"), "a=1\r\nb=2\r\n");
  EXPECT_TRUE(WRITEFILESTRING("c", "3", "X:\\SET.INI"));
  EXPECT_EQ(read("SET.INI"), "a=1\r\nb=2\r\nc=3\r\n");
  EXPECT_TRUE(WRITEFILESTRING("first", "x", "X:\\NEW.INI"));
  EXPECT_EQ(read("NEW.INI"), "first=x\r\n");
  EXPECT_TRUE(WRITEFILESTRING("gone", nullptr, "X:\\EMPTY.INI"));
  EXPECT_EQ(read("EMPTY.INI"), "");
  EXPECT_FALSE(exists("dt1.tmp"));
  // Just SET.INI, NEW.INI and EMPTY.INI may remain.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_), {}), 3);
}

TEST_F(KeyFiles, AFileThatCannotBeCreatedChangesNothing) {
  // The answer is queued before the call; finding it gone afterwards proves that the box took it.
  PltTestAnswerMessageBox("File Error", IDOK);
  EXPECT_FALSE(WRITEFILESTRING("k", "v", "X:\\NODIR\\SET.INI"));
  int id = 0;
  EXPECT_FALSE(PltTestTakeAnswer("File Error", &id));  // the box was shown
  EXPECT_FALSE(exists("NODIR"));
}

}  // namespace

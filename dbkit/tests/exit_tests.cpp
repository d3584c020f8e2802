// A program that ends with its tables still open (no DBFCLOSE): the library's clean-up at exit
// releases their buffers in the layer's heap, which must still be there.
#include <gmock/gmock.h>

#include "dbkit_test_support.h"

using namespace dbkit_test;

namespace {

class DbkitExitTest : public DbkitTest {};

TEST_F(DbkitExitTest, ProgramEndingWithATableOpenEndsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: its clean-ups run in its own order
  DbfFieldDef fields[] = {field("NAME", 'C', 20)};
  ASSERT_EQ(DBFCREAT(dos("OPEN.DBF").c_str(), 1, fields), 0u);
  EXPECT_EXIT(
      {
        WORD h = 0;
        if (DBFOPEN(dos("OPEN.DBF").c_str(), 0, &h) != 0) std::exit(2);
        std::string record = padded("Left open", 20);
        DBPUTR(h, DBKIT_APPEND, record.data());
        std::filesystem::remove_all(dir_);  // this process's own folder: no TearDown runs here
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("Sanitizer")));
}

}  // namespace

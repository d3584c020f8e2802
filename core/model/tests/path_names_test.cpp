// The parts of DOS paths: the directory ends at the last "\", "/" or ":", and a "." in it is no
// extension.
#include <gtest/gtest.h>

#include "model/path_names.h"

namespace {

TEST(PathNamesTest, TheDirectoryEndsAtAnySeparatorAndKeepsItsDots) {
  struct Case {
    const char* path;
    const char* fileName;
    const char* withoutExtension;
  };
  const Case cases[] = {
      {"R:\\FORMS.OLD\\ORDERS.PLT", "ORDERS.PLT", "R:\\FORMS.OLD\\ORDERS"},
      {"R:/forms.old/orders", "orders", "R:/forms.old/orders"},
      {"A:NAME.TAR.GZ", "NAME.TAR.GZ", "A:NAME.TAR"},
      {"NAME", "NAME", "NAME"},
      {"DIR\\", "", "DIR\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(plt::fileNameOf(c.path), c.fileName);
    EXPECT_EQ(plt::withoutExtension(c.path), c.withoutExtension);
  }
}

}  // namespace

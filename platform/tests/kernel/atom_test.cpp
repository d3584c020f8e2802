/*
 * Checks the global and the local atom tables: reference counts, lookup without regard to case,
 * integer atoms written as "#n", and the limits on names. Tests delete the string atoms they add,
 * so that no entry or count is left over for a later test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win16.h"

namespace {

// Gives "" when the call reports length 0, and otherwise checks that the reported length leaves
// out the NUL. The size must not exceed the 256 bytes of the buffer; a smaller one tests the cut.
std::string globalName(ATOM atom, int size = 256) {
  char buffer[256] = "unchanged";
  UINT length = GlobalGetAtomName(atom, buffer, size);
  if (length == 0) return "";
  EXPECT_EQ(length, std::strlen(buffer));
  return buffer;
}

TEST(GlobalAtoms, StringAtomsCountReferencesWithoutRegardToCase) {
  ATOM atom = GlobalAddAtom("PltFormat");
  ASSERT_GE(atom, 0xC000);
  // Another spelling adds a second reference to the same atom, which is why the name is still
  // found after one delete and gone after two.
  EXPECT_EQ(GlobalAddAtom("PLTFORMAT"), atom);
  EXPECT_EQ(GlobalFindAtom("pltformat"), atom);
  EXPECT_EQ(globalName(atom), "PltFormat");  // the first spelling stays
  // Size 4 includes the NUL, so three characters remain.
  EXPECT_EQ(globalName(atom, 4), "Plt");
  EXPECT_EQ(GlobalDeleteAtom(atom), 0);
  EXPECT_EQ(GlobalFindAtom("PltFormat"), atom);  // one reference left
  EXPECT_EQ(GlobalDeleteAtom(atom), 0);
  EXPECT_EQ(GlobalFindAtom("PltFormat"), 0);
  EXPECT_EQ(GlobalDeleteAtom(atom), atom);  // gone
  EXPECT_EQ(globalName(atom), "");
}

TEST(GlobalAtoms, CaseFoldingFollowsCodePage1252) {
  ATOM atom = GlobalAddAtom("\xE9t\xE9");  // été
  EXPECT_EQ(GlobalFindAtom("\xC9T\xC9"), atom);
  GlobalDeleteAtom(atom);
}

TEST(GlobalAtoms, IntegerAtoms) {
  EXPECT_EQ(GlobalAddAtom("#123"), 123);
  EXPECT_EQ(GlobalFindAtom("#123"), 123);
  EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(7)), 7);
  EXPECT_EQ(globalName(123), "#123");
  EXPECT_EQ(GlobalDeleteAtom(123), 0);
  EXPECT_EQ(GlobalFindAtom("#123"), 123);  // integer atoms are no table entries
  EXPECT_EQ(globalName(MAXINTATOM - 1), "#49151");
  // "#abc" is an ordinary name; numbers outside 1..0xBFFF and empty or long names are refused.
  ATOM named = GlobalAddAtom("#abc");
  EXPECT_GE(named, 0xC000);
  GlobalDeleteAtom(named);
  for (const char* invalid : {"#0", "#49152", "#99999999", ""}) EXPECT_EQ(GlobalAddAtom(invalid), 0) << invalid;
  EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(0)), 0);
  // 256 characters are one too many; the 255 tried next are accepted.
  EXPECT_EQ(GlobalAddAtom(std::string(256, 'a').c_str()), 0);
  ATOM longest = GlobalAddAtom(std::string(255, 'a').c_str());
  EXPECT_NE(longest, 0);
  GlobalDeleteAtom(longest);
}

TEST(LocalAtoms, AreATableOfTheirOwn) {
  EXPECT_TRUE(InitAtomTable(37));
  ATOM local = AddAtom("OnlyLocal");
  ASSERT_GE(local, 0xC000);
  EXPECT_EQ(GlobalFindAtom("OnlyLocal"), 0);
  EXPECT_EQ(FindAtom("ONLYLOCAL"), local);
  char buffer[32];
  EXPECT_EQ(GetAtomName(local, buffer, sizeof buffer), 9u);
  EXPECT_STREQ(buffer, "OnlyLocal");
  EXPECT_EQ(DeleteAtom(local), 0);
  EXPECT_EQ(FindAtom("OnlyLocal"), 0);
  EXPECT_EQ(AddAtom("#5"), 5);
}

}  // namespace

// Action keywords and shared library names of object actions.
#include <gtest/gtest.h>

#include <string>

#include "model/task_state.h"
#include "forms/builtins/actions_executor.h"

using namespace plt::forms;

namespace plt {
namespace {

// Checks how object actions read their texts: keywords become codes, arguments name shared
// libraries, and a pending event text is cut to its field. The keyword cases show that letter case
// and trailing blanks do not matter and that an unknown word counts as a procedure name.
TEST(ActionKeywords, MapToTheirCodes) {
  struct Case {
    const char* keyword;
    WORD code;
  } const cases[] = {
      {"CHAIN", 2001}, {"chain", 2001}, {"SetTitle   ", 2038}, {"MDIARRANGE", 2068}, {"script", kActionScript},
      {"CSCRIPT", kActionHost}, {"Shared", kActionShared}, {"MyProc", kActionNamedProcedure}, {"$EOT$", kActionNamedProcedure},
  };
  for (const Case& c : cases) EXPECT_EQ(ACTIONKEYWORDCODE(c.keyword), c.code) << c.keyword;
}

// For a named procedure only text between two tildes names a library; for a shared action the
// argument itself does, even without them. The extension is added unless it already follows a
// name, so ".PLX" becomes ".PLX.PLX".
TEST(ActionKeywords, SharedLibraryNamesFollowTheTildeRules) {
  struct Case {
    const char* argument;
    WORD code;
    const char* library;  // nullptr: no library
  } const cases[] = {
      {"~TOOLS~", kActionNamedProcedure, "TOOLS.PLX"},
      {"~tools.plx~", kActionNamedProcedure, "tools.plx"},
      {"TOOLS", kActionNamedProcedure, nullptr},
      {"~~", kActionNamedProcedure, nullptr},
      {"", kActionShared, nullptr},
      {"COMMON", kActionShared, "COMMON.PLX"},
      {"~COMMON", kActionShared, "COMMON.PLX"},
      {".PLX", kActionShared, ".PLX.PLX"},
  };
  for (const Case& c : cases) {
    char out[128] = {};
    bool named = SHAREDLIBRARYNAME(c.argument, c.code, out, sizeof out);
    EXPECT_EQ(named, c.library != nullptr) << c.argument;
    if (c.library != nullptr) EXPECT_STREQ(out, c.library) << c.argument;
  }
}

TEST(ActionKeywords, PendingEventTextIsCutToItsField) {
  TaskScope scope;
  EXPECT_EQ(SETEVENTTEXT(""), 0);
  EXPECT_EQ(SETEVENTTEXT(nullptr), 0);
  std::string longText(300, 'x');
  EXPECT_EQ(SETEVENTTEXT(longText.c_str()), 1);
  // One byte of the field is kept for the closing zero.
  EXPECT_EQ(std::string(actionState().pendingEventText).size(), sizeof actionState().pendingEventText - 1);
  actionState().hasPendingText = false;
}

}  // namespace
}  // namespace plt

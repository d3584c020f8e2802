// Both editions of PLDDE, loaded side by side from their files.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "wintypes.h"

namespace {

using GetDdeString = SHORT (*)(SHORT, LPSTR);

// Owns one loaded library for its lifetime; `get` points into that library and must not be called
// after the object is gone. If loading or lookup fails, `get` stays null, which the test checks
// before use.
struct Edition {
  void* library = nullptr;
  GetDdeString get = nullptr;
  explicit Edition(const char* path) {
    // Both editions export the same name. RTLD_LOCAL and the lookup through each handle keep the
    // two functions apart.
    library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library) get = reinterpret_cast<GetDdeString>(dlsym(library, "GETDDESTRING"));
  }
  ~Edition() {
    if (library) dlclose(library);
  }
};

TEST(DdeStrings, EachEditionHasItsTexts) {
  Edition english(PLDDE_ENGLISH), german(PLDDE_GERMAN_EDITION);
  ASSERT_NE(english.get, nullptr) << dlerror();
  ASSERT_NE(german.get, nullptr) << dlerror();
  // Row kind - 1 holds the English text, then the German one. The literals are split after \xD6
  // because the following "ff" would otherwise be read as more hex digits.
  const char* expected[][2] = {{"r1c1:r100c100", "z1s1:z100s100"},
                               {"\\Doc", "\\Doc"},
                               {"[FileOpen \"%s\"]", "[Datei\xD6" "ffnen \"%s\"]"},
                               {"[OPEN(\"%s\"", "[\xD6" "ffnen(\"%s\""}};
  for (SHORT kind = 1; kind <= 4; ++kind) {
    char text[32];
    EXPECT_EQ(english.get(kind, text), 1);
    EXPECT_STREQ(text, expected[kind - 1][0]);
    EXPECT_EQ(german.get(kind, text), 1);
    EXPECT_STREQ(text, expected[kind - 1][1]);
  }
  for (SHORT kind : {0, 5, -1}) {
    char text[32] = "unchanged";
    EXPECT_EQ(english.get(kind, text), 0);
    EXPECT_EQ(german.get(kind, text), 0);
    EXPECT_STREQ(text, "unchanged");
  }
  EXPECT_EQ(english.get(1, nullptr), 0);

  // The German word-processor command is the longest text: 18 characters.
  char longest[32];
  german.get(3, longest);
  EXPECT_EQ(std::strlen(longest), 18u);

  char format[32], command[64];
  english.get(3, format);
  // Kind 3 is itself a printf format with one %s for the document's path.
  std::snprintf(command, sizeof command, format, "C:\\DOCS\\LETTER.DOC");
  EXPECT_STREQ(command, "[FileOpen \"C:\\DOCS\\LETTER.DOC\"]");
}

}  // namespace

// LANGREF: the rows the language fixes, the optional-argument defaults, names, bounds and the
// agreement with the script engine's own table.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "langref.h"
#include "script/builtin_dispatch.h"
#include "script/builtins.h"
#include "win16.h"

namespace {

// Checks the language tables from three sides: against a hand-written list of rows, against the
// dispatcher's argument strings, and against the names, descriptions and reference texts built for
// the same ids. Function ids run from 1001 to 1324 and command ids from 2001 to 2068, and the
// tests that walk them all jump the gap between the two. The calls for counts and types take an
// index counted from zero, while the calls for defaults, names and descriptions take the id
// itself. The tests share only constant data, so they can run in any order.
struct Row {
  WORD id;
  // Both limits are inclusive; equal values mean that no argument is optional.
  int16_t minimum, maximum;
  // One type code per argument up to the maximum. Positions past the end must read as -1, so {2,
  // 1, 1} expects 2, 1, 1, -1, -1, -1.
  std::vector<int16_t> types;
};

// Rows whose counts and types the language fixes (functions indexed from 1001, commands from 2001).
const Row kFixedRows[] = {
    {1001, 1, 1, {2}}, {1002, 1, 3, {2, 1, 1}}, {1010, 2, 2, {1, 0}}, {1013, 2, 3, {2, 1, 1}},
    {1018, 0, 0, {}}, {1019, 0, 0, {}}, {1020, 2, 3, {1, 2, 1}}, {1027, 2, 3, {2, 2, 1}},
    {1029, 2, 3, {2, 2, 1}}, {1032, 2, 4, {2, 2, 1, 1}}, {1037, 1, 3, {2, 1, 1}}, {1039, 2, 3, {2, 2, 1}},
    {1040, 1, 2, {2, 1}}, {1057, 1, 2, {2, 1}}, {1060, 1, 3, {2, 2, 1}}, {1064, 1, 2, {1, 2}},
    {1065, 3, 4, {1, 1, 2, 1}}, {1066, 1, 2, {1, 1}}, {1075, 2, 4, {2, 2, 1, 1}}, {1078, 0, 1, {2}},
    {1079, 3, 4, {2, 2, 2, 1}}, {1084, 2, 3, {2, 1, 2}}, {1085, 3, 4, {2, 2, 1, 2}}, {1090, 1, 2, {1, 2}},
    {1095, 2, 4, {2, 2, 1, 1}}, {1096, 2, 4, {2, 2, 1, 1}}, {1099, 2, 3, {2, 2, 1}}, {1100, 1, 2, {2, 1}},
    {1110, 2, 2, {2, 9}}, {1111, 2, 2, {2, 9}}, {1112, 0, 1, {2}}, {1113, 3, 4, {2, 1, 2, 1}},
    {1114, 1, 2, {1, 1}}, {1115, 1, 2, {1, 1}}, {1117, 1, 2, {2, 1}}, {1123, 2, 2, {1, 9}},
    {1126, 2, 2, {1, 9}}, {1127, 1, 1, {0}}, {1132, 0, 1, {2}}, {1133, 0, 1, {2}}, {1134, 0, 1, {2}},
    {1135, 0, 1, {2}}, {1138, 3, 4, {1, 2, 2, 1}}, {1139, 2, 3, {2, 2, 1}}, {1158, 0, 1, {1}},
    {1160, 0, 1, {1}}, {1172, 1, 2, {2, 2}}, {1178, 2, 3, {2, 2, 2}}, {1179, 2, 3, {2, 2, 2}},
    {1182, 0, 1, {2}}, {1203, 0, 1, {1}}, {1204, 2, 4, {2, 1, 1, 1}}, {1209, 2, 3, {2, 1, 1}},
    {1210, 1, 3, {1, 1, 1}}, {1212, 1, 2, {1, 1}}, {1218, 1, 2, {2, 1}}, {1250, 6, 6, {2, 2, 2, 1, 2, 2}},
    {1251, 6, 6, {1, 1, 2, 1, 2, 2}}, {1279, 6, 6, {1, 2, 1, 2, 1, 1}}, {1306, 6, 6, {1, 1, 2, 2, 1, 2}},
    {1314, 3, 4, {1, 2, 2, 1}}, {1315, 4, 5, {1, 2, 2, 2, 1}}, {1316, 1, 2, {1, 2}},
    {1321, 4, 5, {1, 2, 1, 2, 1}}, {1324, 1, 1, {2}}, {2028, 1, 2, {2, 2}}, {2033, 0, 1, {1}},
    {2052, 0, 3, {1, 2, 2}}, {2053, 0, 3, {1, 2, 2}}, {2060, 0, 3, {1, 2, 2}}, {2068, 0, 0, {}},
};

TEST(LangrefTable, FixedRowsHaveTheirCountsAndTypes) {
  for (const Row& row : kFixedRows) {
    SCOPED_TRACE(row.id);
    bool command = row.id >= 2001;
    // The count and type calls want a place within their own table: function 1013 becomes index 12
    // and command 2052 becomes index 51.
    int16_t index = static_cast<int16_t>(row.id - (command ? 2001 : 1001));
    EXPECT_EQ(command ? SYSDLL_COMMIN(index) : SYSDLL_FUNCMIN(index), row.minimum);
    EXPECT_EQ(command ? SYSDLL_COMMAX(index) : SYSDLL_FUNCMAX(index), row.maximum);
    // All six positions are read, not just those in use, so a stray type after the last argument
    // fails too.
    for (int16_t position = 0; position < 6; ++position) {
      int16_t expected = position < static_cast<int16_t>(row.types.size()) ? row.types[position] : -1;
      EXPECT_EQ(command ? SYSDLL_COMTYPE(index, position) : SYSDLL_FUNCTYPE(index, position), expected) << position;
    }
  }
}

// Each function's maximum is what the dispatcher pops for it; its minimum never exceeds it, and
// every argument between the two has a default.
TEST(LangrefTable, EveryRowAgreesWithTheDispatcherAndHasItsDefaults) {
  // After 1324 the walk goes on at 2001, which gives 324 functions and 68 commands. An id added at
  // either end needs these limits changed, here and in the other walks.
  for (WORD id = 1001; id <= 2068; id = id == 1324 ? 2001 : id + 1) {
    SCOPED_TRACE(id);
    langref::SyntaxRecord r;
    // The checks below read the record, so a failed lookup ends the test here.
    ASSERT_TRUE(langref::syntaxOf(id, &r));
    if (id <= 1324) {
      const char* popped = plt::script::builtinFunction(id)->arguments;
      // The dispatcher's string has one character per argument it pops, so its length is the
      // count. The single "*" is compared as a maximum of 1.
      EXPECT_EQ(r.maximum, std::strcmp(popped, "*") == 0 ? 1 : static_cast<int16_t>(std::strlen(popped)));
    }
    EXPECT_LE(r.maximum, 6);
    EXPECT_LE(r.minimum, r.maximum);
    // Arguments are counted from 1 here, so the first optional one is minimum + 1. For 1075, with
    // limits 2 and 4, arguments 3 and 4 are asked for.
    for (int16_t argument = r.minimum + 1; argument <= r.maximum; ++argument) {
      int32_t number = 0;
      char text[256];
      // The kind has to match the id: 7 asks about commands and 8 about functions. Any result but
      // 0 counts as a default, be it a number or a text.
      EXPECT_NE(SYSDLL_OPTPARAM(id >= 2001 ? 7 : 8, id, argument, &number, text), 0) << argument;
    }
  }
}

TEST(LangrefTable, OptionalDefaults) {
  struct Case {
    int16_t kind;
    WORD id;
    int16_t argument;
    // 1 means the default is a number, 2 that it is a text, and 0 that there is none; it decides
    // which of the next two fields is compared.
    int16_t result;
    int32_t number;
    const char* text;
  };
  // The last three rows expect no default: the argument of 1001 is required, 9 is not a kind in
  // use, and 1013 is a function asked for with the command kind.
  const Case cases[] = {
      {8, 1075, 3, 1, 10, nullptr}, {8, 1075, 4, 1, 0, nullptr}, {8, 1060, 2, 2, 0, ""},
      {8, 1060, 3, 1, 0, nullptr},  {7, 2033, 1, 1, 1, nullptr}, {8, 1084, 3, 2, 0, " "},
      {7, 2052, 1, 1, 0, nullptr},  {7, 2052, 2, 2, 0, ""},      {8, 1013, 3, 1, 255, nullptr},
      {8, 1001, 1, 0, 0, nullptr},  {9, 1013, 3, 0, 0, nullptr}, {7, 1013, 3, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.id) + "/" + std::to_string(c.argument));
    // Both outputs start with marker values, so the checks below also show that a call writes only
    // the output its result names and leaves both alone when it gives 0.
    int32_t number = -7;
    char text[256] = "untouched";
    EXPECT_EQ(SYSDLL_OPTPARAM(c.kind, c.id, c.argument, &number, text), c.result);
    EXPECT_EQ(number, c.result == 1 ? c.number : -7);
    EXPECT_STREQ(text, c.result == 2 ? c.text : "untouched");
  }
}

TEST(LangrefTable, BoundsAndIndexesOutsideTheTables) {
  WORD below = 0, above = 0;
  // The bounds lie just outside the ids in use: 1000 and 1325 enclose 1001 to 1324, and 2000 and
  // 2069 enclose 2001 to 2068.
  EXPECT_EQ(SYSDLL_FUNC(&below, &above), 1);
  EXPECT_EQ(below, 1000);
  EXPECT_EQ(above, 1325);
  EXPECT_EQ(SYSDLL_COM(&below, &above), 1);
  EXPECT_EQ(below, 2000);
  EXPECT_EQ(above, 2069);
  // Valid function indexes are 0 to 323, so 324 is the first one too high; -32768 is the lowest
  // value the parameter can hold.
  for (int16_t index : {int16_t(-1), int16_t(324), int16_t(-32768)}) {
    EXPECT_EQ(SYSDLL_FUNCMIN(index), -1);
    EXPECT_EQ(SYSDLL_FUNCMAX(index), -1);
    EXPECT_EQ(SYSDLL_FUNCTYPE(index, 0), -1);
  }
  EXPECT_EQ(SYSDLL_COMMIN(68), -1);
  EXPECT_EQ(SYSDLL_COMTYPE(0, 6), -1);
  EXPECT_EQ(SYSDLL_COMTYPE(0, -1), -1);
  // A valid index next to the refused ones: index 1 is function 1002, whose types are 2, 1, 1, so
  // position 2 gives 1.
  EXPECT_EQ(SYSDLL_FUNCTYPE(1, 2), 1);
  EXPECT_EQ(WEP(0), 1);
}

TEST(LangrefNames, EveryNameOnceAndFoundAgain) {
  std::set<std::string> seen;
  for (WORD id = 1001; id <= 2068; id = id == 1324 ? 2001 : id + 1) {
    std::string name = langref::nameOf(id);
    ASSERT_FALSE(name.empty()) << id;
    // Names are folded to capitals before they are compared, so two that differ only in case count
    // as duplicates. The cast to unsigned char is needed because toupper is undefined for negative
    // values.
    for (char& c : name) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(seen.insert(name).second) << name;
    // The name goes back in its own spelling, not the folded copy.
    EXPECT_EQ(langref::idOf(langref::nameOf(id)), id);
  }
  // 324 functions and 68 commands make 392 different names.
  EXPECT_EQ(seen.size(), 392u);
  EXPECT_STREQ(langref::nameOf(1001), "GetCurText$");
  EXPECT_STREQ(langref::nameOf(2068), "MDIArrange");
  // Lookup ignores case; an unknown name gives 0, which is no valid id.
  EXPECT_EQ(langref::idOf("getcurtext$"), 1001);
  EXPECT_EQ(langref::idOf("NoSuchThing"), 0);
  EXPECT_STREQ(langref::nameOf(1000), "");
}

}  // namespace

namespace {

// The four reference texts: framed, one entry per name in the right text, and the type lines
// stating the table's counts.
TEST(LangrefTexts, EveryNameHasOneEntryInItsText) {
  HGLOBAL (*const loaders[4])() = {SYSDLL_LOADSYNTAX1, SYSDLL_LOADSYNTAX2, SYSDLL_LOADSYNTAX3, SYSDLL_LOADSYNTAX4};
  // The four counts add up to 392, the same total as the names.
  const size_t expectedEntries[4] = {78, 103, 93, 118};
  for (int group = 0; group < 4; ++group) {
    SCOPED_TRACE(group);
    HGLOBAL block = loaders[group]();
    ASSERT_NE(block, 0);
    platform::LockedBlock<const char> blockLock(block);
    const char* text = blockLock.get();
    // The text is copied up to its terminating zero while the block is locked, so the checks after
    // the unlock and free work on the copy.
    std::string whole(text);
    EXPECT_EQ(GlobalSize(block) % 16, 0u);
    blockLock.unlock();
    GlobalFree(block);
    ASSERT_EQ(whole.rfind("@beg of file@\r\n\r\n", 0), 0u);
    // Without this, a text shorter than the 15 characters of the end line would make the
    // subtraction wrap and substr throw.
    ASSERT_GE(whole.size(), 15u);
    EXPECT_EQ(whole.substr(whole.size() - 15), "@end of file@\r\n");
    size_t entries = 0;
    // An entry starts with "@" right after a line break. The opening line has no break before it
    // and is not counted, so a text with 78 entries gives 79 matches.
    for (size_t at = whole.find("\r\n@", 0); at != std::string::npos; at = whole.find("\r\n@", at + 1)) ++entries;
    EXPECT_EQ(entries - 1, expectedEntries[group]);  // the end line starts with "@" too
  }
  EXPECT_EQ(langref::referenceText(2).find("@beg of file@\r\n\r\n@OBJCOPYDATA@\r\n"), 0u);
  std::string af = langref::referenceText(1);
  EXPECT_NE(af.find("@MID$@\r\nresult$ = MID$(text$, count, index)\r\n"
                    "String = MID$(<String>, <Long> or <Real>[, <Long> or <Real>])\r\n"),
            std::string::npos);
  EXPECT_NE(af.find("argument 3 255."), std::string::npos);
  EXPECT_NE(langref::referenceText(3).find("@SETRECORD@\r\nresult = SetRecord(text$, record)\r\n"
                                           "Long = SETRECORD(<String>, <Type_Rec>)\r\n"),
            std::string::npos);
}

// Every name carries its own description line, plain ASCII, placed right after its type line;
// the generic sentences used for a name without one appear nowhere.
TEST(LangrefTexts, EveryNameHasItsOwnDescription) {
  // The texts are joined so that a description can be looked for without knowing which of the four
  // holds its name.
  std::string all;
  for (int group = 0; group < 4; ++group) all += langref::referenceText(group);
  EXPECT_EQ(all.find("computed from its arguments."), std::string::npos);
  EXPECT_EQ(all.find("Command: it acts on"), std::string::npos);
  std::set<std::string> seen;
  for (WORD id = 1001; id <= 2068; id = id == 1324 ? 2001 : id + 1) {
    SCOPED_TRACE(langref::nameOf(id));
    const char* description = langref::descriptionOf(id);
    // Must come before the conversion below, since a std::string cannot be made from a null
    // pointer.
    ASSERT_NE(description, nullptr);
    std::string line = description;
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '.');
    for (char c : line) EXPECT_TRUE(c >= ' ' && c <= '~') << static_cast<int>(c);
    EXPECT_TRUE(seen.insert(line).second) << "shared by two names";
    // The line breaks on both sides require the description to fill a whole line, not just to
    // occur inside a longer one.
    EXPECT_NE(all.find("\r\n" + line + "\r\n"), std::string::npos);
  }
  // An id outside the tables gives a null pointer here, while nameOf gives an empty string.
  EXPECT_EQ(langref::descriptionOf(0), nullptr);
  EXPECT_EQ(langref::descriptionOf(1325), nullptr);
  EXPECT_EQ(langref::descriptionOf(2069), nullptr);
}

// The transaction built-ins give what both server drivers answer: 1 when the server took the
// request, 0 when it refused it.
TEST(LangrefTexts, TransactionBuiltinsGiveOneOnSuccess) {
  for (WORD id : {1200, 1201, 1249}) {
    SCOPED_TRACE(langref::nameOf(id));
    std::string line = langref::descriptionOf(id);
    EXPECT_NE(line.find("gives 1 on success, 0 on failure"), std::string::npos) << line;
  }
}

TEST(LangrefTexts, EntriesReadBackWhole) {
  struct Case {
    int group;
    const char* entry;
  };
  const Case cases[] = {
      {1, "\r\n@MID$@\r\nresult$ = MID$(text$, count, index)\r\n"
          "String = MID$(<String>, <Long> or <Real>[, <Long> or <Real>])\r\n"
          "Gives the part of the text that begins at the position given (1 for the first character) and has the "
          "length given.\r\n"
          "Arguments in square brackets may be left out; they then take argument 3 255.\r\n\r\n"},
      {0, "\r\n@BEEP@\r\nBeep n\r\nBEEP [<Long> or <Real>]\r\nSounds the beep of the type given.\r\n"
          "Arguments in square brackets may be left out; they then take argument 1 1.\r\n\r\n"},
  };
  // Each expected entry runs from the break before its heading to the blank line after it, so a
  // line added, lost or moved inside it fails the match.
  for (const Case& c : cases) EXPECT_NE(langref::referenceText(c.group).find(c.entry), std::string::npos) << c.entry;
}

}  // namespace

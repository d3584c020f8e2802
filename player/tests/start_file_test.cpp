// The player's start-file rules: debug switch, start name and the check of the file, as one table.
#include <gtest/gtest.h>

#include <set>

#include "../start_file.h"

namespace {

// One row of the table: the first three fields are the input, the last four what the rules must
// give for it. The expected line is in upper case even when no switch was cut off: "sales" becomes
// "SALES".
struct StartCase {
  const char* commandLine;
  bool helper;
  std::set<std::string> files;  // files that exist (upper case)
  bool debug;
  const char* lineAfterSwitches;
  bool named;             // the line names the start file (not the built-in "PLMAIN")
  const char* startFile;  // "" when none
};

// A pack names its first form like itself (the player then runs it as a .PLT); full paths are the name under C:\RUN\.
view::StartFileSystem fakeSystem(const std::set<std::string>& files) {
  view::StartFileSystem system;
  // The lookups capture the set by value, so the returned system stays usable after the caller's
  // set is gone.
  system.exists = [files](const std::string& name) { return files.count(name) != 0; };
  system.firstFormOfPack = [files](const std::string& name) {
    // A bare ".PLR" is no pack: at least one character must stand before the extension.
    bool pack = name.size() > 4 && name.substr(name.size() - 4) == ".PLR";
    return pack && files.count(name) != 0 ? name : std::string();
  };
  // A name with a backslash anywhere counts as a full path and is returned unchanged; "SALES.PLT"
  // becomes "C:\RUN\SALES.PLT".
  system.fullPath = [](const std::string& name) { return name.find('\\') == std::string::npos ? "C:\\RUN\\" + name : name; };
  return system;
}

TEST(PlayerStartFile, CommandLinesChooseTheStartFile) {
  // The order of switches matters: "/D /X" after the name is cut from "/D" on, while "/X /D" loses
  // only "/D" and keeps "/X" in the line.
  const StartCase cases[] = {
      {"", false, {"PLMAIN.PLR"}, false, "", false, "PLMAIN.PLT"},
      {"", false, {"PLMAIN.PLT"}, false, "", false, "C:\\RUN\\PLMAIN.PLT"},
      {"sales", false, {"SALES.PLR"}, false, "SALES", true, "SALES.PLT"},
      {"SALES.PLT", false, {"SALES.PLT"}, false, "SALES.PLT", true, "C:\\RUN\\SALES.PLT"},
      {"SALES", false, {"SALES.PLT"}, false, "SALES", true, "C:\\RUN\\SALES.PLT"},
      {"SALES /D", false, {"SALES.PLR"}, true, "SALES", true, "SALES.PLT"},
      {"sales /d", false, {"SALES.PLR"}, true, "SALES", true, "SALES.PLT"},
      {"/D SALES", false, {"PLMAIN.PLR", "SALES.PLR"}, true, "", false, "PLMAIN.PLT"},
      {"/D C:\\APPS\\SALES.PLT", false, {"C:\\APPS\\SALES.PLT"}, false, "/D C:\\APPS\\SALES.PLT", true, ""},
      {"C:\\APPS\\SALES.PLT /D /X", false, {"C:\\APPS\\SALES.PLT"}, true, "C:\\APPS\\SALES.PLT", true, "C:\\APPS\\SALES.PLT"},
      {"C:\\APPS\\SALES.PLT /X /D", false, {"C:\\APPS\\SALES.PLT"}, true, "C:\\APPS\\SALES.PLT /X", true, "C:\\APPS\\SALES.PLT"},
      {"-x SALES", false, {"PLMAIN.PLR", "SALES.PLR"}, false, "-X SALES", false, "PLMAIN.PLT"},
      {"SALES", true, {"SALES.PLR"}, false, "SALES", false, ""},
      {"SALES", true, {"PLMAIN.PLT"}, false, "SALES", false, "C:\\RUN\\PLMAIN.PLT"},
      {"MISSING", false, {}, false, "MISSING", true, ""},
      {"DATA.DBF", false, {"DATA.DBF"}, false, "DATA.DBF", true, ""},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.commandLine);
    std::string line = c.commandLine;
    // This call must come first, because it rewrites the line that the later checks read. They
    // then run on its result in turn: line, named, start name, file.
    EXPECT_EQ(view::HASDEBUGSWITCH(line), c.debug);
    EXPECT_EQ(line, c.lineAfterSwitches);
    EXPECT_EQ(view::namesStartFile(line, c.helper), c.named);
    std::string name = view::chooseStartName(line, c.helper);
    EXPECT_EQ(view::checkStartFile(name, fakeSystem(c.files)), c.startFile);
  }
}

TEST(PlayerStartFile, LongNamesStayWithinTheField) {
  // The 200 letters must be cut before the extension is added, or ".PLR" would be lost at the end
  // of the field.
  std::string name = view::chooseStartName(std::string(200, 'A'), false);
  EXPECT_LT(name.size(), view::kStartNameWidth);
  EXPECT_EQ(name.substr(name.size() - 4), ".PLR");
}

TEST(PlayerStartFile, HelperModulesAreKnownByTheirFileName) {
  EXPECT_TRUE(view::isHelperModuleName("C:\\APPS\\qrymenu.exe"));
  EXPECT_TRUE(view::isHelperModuleName("PLTJOIN.EXE"));
  // Only the last part of the path decides: a folder called QRYMENU.EXE does not make VIEW.EXE a
  // helper.
  EXPECT_FALSE(view::isHelperModuleName("C:\\QRYMENU.EXE\\VIEW.EXE"));
  EXPECT_FALSE(view::isHelperModuleName("/usr/bin/view"));
}

}  // namespace

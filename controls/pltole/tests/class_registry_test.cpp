// The OLE classes read from a registration database in a test's own Windows directory.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "class_registry.h"
#include "win16.h"

namespace {

namespace fs = std::filesystem;

// Reads OLE classes, extensions and file filters from a small registration database written for
// the test. SetUp writes REG.DAT into a directory of its own and points PELTRA_WINDIR there, and
// TearDown puts the variable back and removes the directory. The entries cover a class with two
// extensions, a class without a server, and an extension whose class is spelled in another case.
class ClassRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* previous = std::getenv("PELTRA_WINDIR");
    previous_ = previous != nullptr ? previous : "";
    // The process id keeps test processes running at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("pltole_windir_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(dir_ / "REG.DAT", std::ios::binary)
        << "REGEDIT\r\n"
           "HKEY_CLASSES_ROOT\\PeltraText = Peltra Text\r\n"
           "HKEY_CLASSES_ROOT\\PeltraText\\protocol\\StdFileEditing\\server = PLTTXTSV.EXE\r\n"
           "HKEY_CLASSES_ROOT\\.txt = peltratext\r\n"
           "HKEY_CLASSES_ROOT\\NoServer = Without a server\r\n"
           "HKEY_CLASSES_ROOT\\.pic = PeltraPicture\r\n"
           "HKEY_CLASSES_ROOT\\PeltraPicture = Peltra Picture\r\n"
           "HKEY_CLASSES_ROOT\\PeltraPicture\\protocol\\StdFileEditing\\server = PLTPICSV.EXE\r\n"
           "HKEY_CLASSES_ROOT\\.pcx = PeltraPicture\r\n";
    setenv("PELTRA_WINDIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    setenv("PELTRA_WINDIR", previous_.c_str(), 1);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::string previous_;
};

TEST_F(ClassRegistry, ServerClassesNamesExtensionsAndFilters) {
  // The names come in the database's order, not sorted, and NoServer is left out for want of a
  // server line.
  EXPECT_EQ(pltole::serverClassNames(), (std::vector<std::string>{"Peltra Text", "Peltra Picture"}));
  EXPECT_EQ(pltole::DESCRIPTIONCLASS("Peltra Picture"), "PeltraPicture");
  EXPECT_EQ(pltole::DESCRIPTIONCLASS("peltra picture"), "");  // case counts here
  EXPECT_EQ(pltole::keyValue(".pcx"), "PeltraPicture");
  EXPECT_EQ(pltole::keyValue(pltole::keyValue(".pic")), "Peltra Picture");
  EXPECT_EQ(pltole::keyValue(".none"), "");
  // The length is given because the text contains NULs: twice 11 characters and 3 NULs make 25.
  EXPECT_EQ(pltole::CLASSFILTER("PeltraPicture"), std::string("*.pic;*.pcx\0*.pic;*.pcx\0\0", 25));
  EXPECT_EQ(pltole::CLASSFILTER("PELTRATEXT"), std::string("*.txt\0*.txt\0\0", 13));  // without regard to case
  EXPECT_EQ(pltole::CLASSFILTER("NoServer"), "");
  HWND list = CreateWindow("LISTBOX", "", WS_POPUP | LBS_SORT, 0, 0, 100, 100, 0, 0, 0, nullptr);
  // This line must be gone after the fill, which is why the count below is 2 and not 3.
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("old line"));
  pltole::FILLCLASSLIST(list);
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 2);
  char line[64] = {};
  SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
  EXPECT_STREQ(line, "Peltra Picture");  // the list box sorts
  DestroyWindow(list);
}

}  // namespace

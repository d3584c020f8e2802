// The tests' fixture: an owner window that answers PLTSQL's message boxes and connect dialogs, and
// helpers to build request blocks and read answers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_driver.h"

struct ShownBox {
  std::string caption;
  std::string text;
};

// Texts typed into the connect dialog when it goes idle, and the button then pressed (0: none,
// the dialog goes on with the input queued for it).
struct DialogAnswer {
  std::string server, user, password, database;
  int button = IDOK;
};

class SqlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A connection window, destroyed at the end of the test.
  HWND newConnection();
  // WM_USER+1 with the four texts.
  LRESULT connectTexts(HWND window, const std::string& server, const std::string& user = "",
                       const std::string& password = "", const std::string& database = "");
  // The error text as WM_USER+35 copies it (up to 255 characters).
  static std::string errorText(HWND window);
  // The test driver's record; null when the driver is not loaded.
  static TestDriverRecord* driver();
  // A request block holding the SQL text, and one freed with its text.
  static HGLOBAL requestBlock(const std::string& sql);
  static void freeRequestBlock(HGLOBAL block);
  // The text of a global block, which is then freed; "" for handle 0.
  static std::string takeText(WORD handle);
  // Sets (or with null removes) a key of WIN.INI's [Peltra] section for this test.
  void setting(const char* key, const char* value);

  HWND owner = 0;
  std::vector<HWND> connections;
  std::vector<const char*> settings;
  UINT blocksAtStart = 0;
};

// Boxes shown to the owner since the test began, and the dialog answer in use.
extern std::vector<ShownBox> shownBoxes;
extern DialogAnswer dialogAnswer;
extern bool passwordFieldHidesText;
// The ids of the connect dialog's items that were visible when it went idle.
extern std::vector<int> visibleDialogItems;

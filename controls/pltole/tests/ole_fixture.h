// A parent window for PLTOLE controls, a Windows directory of its own whose registration database
// names the example note server (and a class whose server refuses it), and the current directory
// there, so that the error log and the documents land in it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "kernel/registry.h"
#include "pltole_internal.h"

namespace pltole_testing {

namespace fs = std::filesystem;

inline LRESULT CALLBACK parentProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

// SetUp changes state of the whole process (environment, current drive and directory) and keeps
// the old values in members for TearDown, so tests in one process may follow each other but not
// overlap.
class OleControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter separates the tests of one process and the process id separates processes, so no
    // test finds the registrations or logs of another.
    static int serial = 0;
    dir_ = fs::temp_directory_path() / ("pltole_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    fs::create_directories(dir_);
    if (const char* old = std::getenv("PELTRA_WINDIR")) oldWindir_ = old;
    // This has to come before the RegSetValue calls, which are meant to write to the database in
    // this directory.
    setenv("PELTRA_WINDIR", dir_.c_str(), 1);
    const char* lines[][2] = {{"PltNote", "Peltra Note"},
                              {"PltNote\\protocol\\StdFileEditing\\server", "NOTESRV.EXE"},
                              {".NOT", "PltNote"},
                              {"PltBroken", "Broken Note"},
                              {"PltBroken\\protocol\\StdFileEditing\\server", "NOTESRV.EXE"}};
    for (const auto& line : lines) ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, line[0], REG_SZ, line[1], 0), ERROR_SUCCESS);
    oldDrive_ = DosGetDrive();
    DosGetCurrentDir(0, oldDir_, sizeof oldDir_);
    const std::string dos = dosPath(dir_);
    DosSetDrive(static_cast<UINT>(dos[0] - 'A'));
    DosSetCurrentDir(dos.c_str());
    // Later tests of the process register the same class again, so the result is not checked; the
    // window check below shows whether the class can be used.
    WNDCLASS wc{};
    wc.lpfnWndProc = parentProc;
    wc.hInstance = PltProgramInstance();
    wc.lpszClassName = "OleTestParent";
    RegisterClass(&wc);
    parent_ = CreateWindow("OleTestParent", "OLE test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, 0, 0,
                           PltProgramInstance(), nullptr);
    ASSERT_NE(parent_, 0);
    // Servers left open end on their own a while after they started.
    setenv("PELTRA_EXIT_AFTER", "5000", 1);
  }

  void TearDown() override {
    // The parent goes first, taking its child controls with it, and the pump handles what is still
    // queued while the directory exists.
    DestroyWindow(parent_);
    PltPumpUntilIdle();
    unsetenv("PELTRA_EXIT_AFTER");
    DosSetDrive(oldDrive_);
    // The saved path lacks the drive and the leading backslash, so both are put in front: drive 2
    // becomes "C:\" before the path.
    DosSetCurrentDir((std::string(1, static_cast<char>('A' + oldDrive_)) + ":\\" + oldDir_).c_str());
    if (oldWindir_.empty()) unsetenv("PELTRA_WINDIR");
    else setenv("PELTRA_WINDIR", oldWindir_.c_str(), 1);
    // With an error code, a directory that cannot be removed does not throw out of TearDown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  static std::string dosPath(const fs::path& host) {
    char dos[260] = {};
    HostToDosPath(host.c_str(), dos, sizeof dos);
    return dos;
  }

  HWND makeControl(DWORD style = 0, int id = 7) {
    return CreateWindow("PLTOLE", "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, 300, 100, parent_,
                        static_cast<HMENU>(id), PltProgramInstance(), nullptr);
  }

  // The message result carries a plain pointer, so the control must live in this process.
  static pltole::ObjectNode* nodeOf(HWND control) {
    return reinterpret_cast<pltole::ObjectNode*>(SendMessage(control, pltole::OLEM_GETOBJECT, 0, 0));
  }

  static bool holdsObject(HWND control) {
    pltole::ControlRecord* record = pltole::controlRecord(control);
    return record != nullptr && record->hasObject;
  }

  static std::string nativeOf(HWND control) {
    pltole::ObjectNode* node = nodeOf(control);
    if (node == nullptr) return "";
    // The first call, without a buffer, asks for the size; the second fills a string of that size.
    std::string bytes(PltOleNativeData(node->object, nullptr, 0), '\0');
    PltOleNativeData(node->object, bytes.data(), static_cast<DWORD>(bytes.size()));
    return bytes;
  }

  // A note document beside the test; answers its DOS name.
  std::string writeNote(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // its name is handed out.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dosPath(dir_ / name);
  }

  std::string fileText(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path dir_;
  HWND parent_ = 0;
  // Empty stands for a variable that was not set; TearDown then removes it instead of restoring
  // it.
  std::string oldWindir_;
  UINT oldDrive_ = 0;
  char oldDir_[DOS_MAX_CURDIR] = {};
};

}  // namespace pltole_testing

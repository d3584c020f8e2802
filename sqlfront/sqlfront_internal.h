// What PLTSQL's source files share among themselves.
#pragma once

#include <cstddef>
#include <string>

#include "pltsql.h"

namespace sqlfront {

// The library's instance (its resources: strings and the CONNECT dialog).
HINSTANCE libraryInstance();
// A string of the library's table; empty when it has none.
std::string loadText(UINT id);

// String numbers.
constexpr UINT kTextNotConnected = 516;
constexpr UINT kTextNoMemory = 518;
constexpr UINT kTextCouldNotLoad = 519;
constexpr UINT kCatalogBase = 600;

// Message boxes are owned by the parent of the connection window being served.
HWND boxOwner();
// The window that the connect dialog connects.
HWND connectionBeingMade();

// Task slots (task_errors.cpp).
void countWindow(int delta);     // counts a connection window on or off the current task's slot
int openWindowCount();           // windows of the current task
void freeTaskSlot();             // frees the current task's slot and its error text
WORD displayFlag();
WORD setDisplayFlag(WORD flag);  // answers the old flag
LONG firstErrorCode();
// Copies at most `most` characters of the current task's error text into buffer (most + 1 bytes);
// answers the number copied.
int copyErrorText(char* buffer, size_t most);

// The connection being made (driver_binding.cpp). Field limits in characters.
constexpr size_t kServerChars = 80;
constexpr size_t kDatabaseChars = 80;
constexpr size_t kUserChars = 31;
constexpr size_t kPasswordChars = 31;
constexpr size_t kTypeReadChars = 249;
constexpr size_t kTypeChars = 49;

struct ConnectionTexts {
  std::string server, database, user, password;
};
// Splits a server text "[TYPE] name" into type and name (both trimmed); without a closing bracket
// the type is empty and the name is the text unchanged.
void splitServerText(const std::string& text, std::string& type, std::string& name);
// The driver library's file name for a server type in upper case.
std::string driverFileName(const std::string& type);
// Binds a driver to the window from the texts (the binding step); answers the connect result.
// The texts are wiped afterwards.
LRESULT bindDriver(HWND window, ConnectionTexts& texts);
// Disconnects and frees the window's driver, when it has one; answers TRUE when it had one.
BOOL unbindDriver(HWND window);
// Calls a driver entry; a library whose window went away during the call is freed afterwards.
SHORT invokeDriver(PLTSQLACCESSPROC entry, HWND window, UINT message, WPARAM wParam, WORD low,
                   LPARAM high, WORD* lowResult, WORD* highResult);
// The window's driver entry, null when none is bound.
PLTSQLACCESSPROC driverEntry(HWND window);

// Writes zeros over a text that held a secret, then empties it.
void wipe(std::string& secret);

}  // namespace sqlfront

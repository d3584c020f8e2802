// PLTSQL's start-up: the library registers its connection window class once, when the window
// manager first runs, and answers its own instance for its resources.
#include "sqlfront_internal.h"

namespace {

HINSTANCE instance = 0;

void registerClass() {
  instance = GetModuleHandle("PLTSQL");
  if (instance == 0) instance = PltProgramInstance();
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = SQLWNDPROC;
  wc.cbWndExtra = PLTSQL_WINDOW_BYTES;
  wc.hInstance = instance;
  wc.lpszClassName = "PlmSQL";
  RegisterClass(&wc);
}

__attribute__((constructor)) void arrangeStart() { PltAddSystemClassInit(registerClass); }

}  // namespace

namespace sqlfront {

HINSTANCE libraryInstance() { return instance; }

std::string loadText(UINT id) {
  char buffer[256];
  int length = LoadString(instance, id, buffer, sizeof buffer);
  return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

void wipe(std::string& secret) {
  volatile char* bytes = secret.data();
  for (size_t i = 0; i < secret.size(); ++i) bytes[i] = 0;
  secret.clear();
}

}  // namespace sqlfront

PLT_API SHORT WEP(SHORT) { return 1; }

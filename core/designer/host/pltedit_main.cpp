// PLTEDIT, the designer host: a frame window with the designer's menu, whose client area the core
// library fills with the design surface, rulers, status line and tool windows. The optional
// argument names the form file to open.
#include <filesystem>
#include <string>

#include "designer_host.h"
#include "plt.h"
#include "win16.h"

namespace {

// A host path given on the command line becomes its DOS name (the core library opens DOS names).
std::string formArgument(int argc, char** argv) {
  if (argc < 2) return "";
  char dosName[128];
  std::error_code error;
  if (std::filesystem::is_regular_file(argv[1], error) && HostToDosPath(argv[1], dosName, sizeof dosName) == 0)
    return dosName;
  return argv[1];
}

}  // namespace

int main(int argc, char** argv) {
  HWND frame = pltedit::startDesigner(PltProgramInstance(), formArgument(argc, argv).c_str());
  if (frame == 0) return 1;
  MSG message;
  while (GetMessage(&message, 0, 0, 0)) pltedit::handleMessage(frame, message);
  return static_cast<int>(message.wParam);
}

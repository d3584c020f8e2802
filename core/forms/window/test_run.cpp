// Starting a run: the player opens the task's input file; the designer's test run saves the
// designed form under the test name in the temporary folder, with a copy of its compiled library,
// and runs that copy. The test files go when the run's main form closes.
#include "forms/window/running_forms.h"
#include "model/form_file_writer.h"
#include "model/form_record.h"
#include "model/selection_export.h"
#include "model/shared_routines.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt::forms;

namespace plt::forms {

namespace {

constexpr char kTestPrefix[] = "~pl001";
constexpr const char* kTestExtensions[] = {".PLT", ".PLX", ".FID"};

// The test name with the extension, in the temporary folder.
void testFileName(const char* extension, char* out) {
  TEMPFILEPATH(0, kTestPrefix, out);
  lstrcat(out, extension);
}

}  // namespace

void DELETETESTFILES(HWND) {
  for (const char* extension : kTestExtensions) {
    char name[160];
    testFileName(extension, name);
    OFSTRUCT ofs{};
    OpenFile(name, &ofs, OF_DELETE);
  }
}

}  // namespace plt::forms

PLT_API HWND _TESTWINDOW(HWND window) {
  PLT_ENTRY(0);
  char name[160];
  if (plt::task().run.editMode != 0) {
    HGLOBAL record = plt::formOfWindow(window);
    plt::forms::testFileName(".PLT", name);
    if (record == 0 || PLSAVEPLT(record, name) == 0) return 0;
    COPYFORMLIBRARY(name);
  } else {
    lstrcpyn(name, plt::task().host.inFile, sizeof plt::task().host.inFile);
  }
  return plt::forms::OPENFORMWINDOW(window, name, 0);
}

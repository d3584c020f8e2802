// Support of the running form tests: forms built in memory, saved as form files in a scratch
// drive R:, opened headless as the player opens them, and a host hook that records the events
// that reach the objects' "CSCRIPT" actions.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/window/running_forms.h"
#include "kernel/locked_block.h"
#include "model/add_objects.h"
#include "model/form_file_writer.h"
#include "model/form_record.h"
#include "model/host_interface.h"
#include "model/task_state.h"
#include "pls_compiler.h"
#include "plx_assembler.h"
#include "win16.h"

namespace plt::testing {

// The event is whatever code reached the hook: a form event, an object event or, for scroll bars,
// the scroll code. The id is signed as in the hook, so tests cast what idOf returns.
struct RecordedEvent {
  int16_t id;
  WORD event;
  // Compares both members, which lets EXPECT_EQ compare whole lists and so check the order as
  // well.
  bool operator==(const RecordedEvent&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const RecordedEvent& e) { return os << "(" << e.id << "," << e.event << ")"; }

// The hook has no context argument, so the events go to this one list. Being static it outlives a
// test, and SetUp empties it.
inline std::vector<RecordedEvent>& recordedEvents() {
  static std::vector<RecordedEvent> events;
  return events;
}

// Stands in for the host's dispatch procedure, notes the id and the event and ignores the names.
// The 0 leaves the event to take its normal course.
inline int16_t recordingHook(HWND, int16_t id, WORD event, LPCSTR, LPCSTR, LPCSTR) {
  recordedEvents().push_back({id, event});
  return 0;
}

// One object of a form being built.
struct ObjectSpec {
  WORD kind;
  const char* name;
  RECT rect;
  // The bits of the events that may run the action; with 0 none does.
  WORD mask = 0;
  // When empty, the object gets no action block at all.
  const char* keyword = "";
  const char* first = "";
  const char* second = "";
  // Added to the flags that the new object already has, not put in their place.
  WORD flags = 0;
};

// A test writes its form files first, opens one with open() and then drives it through the static
// helpers. Forms are always read back from disk, so the tests cover saving and loading too.
class RunningFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parameterised tests name their cases "Test/Case": the folder takes one component.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test) c = c == '/' ? '_' : c;
    // The process id keeps test programs that run at the same time out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() / ("plt_run_" + std::to_string(getpid()) + "_" + test);
    std::filesystem::create_directories(dir_);
    ASSERT_EQ(DosMapDrive('R', dir_.c_str()), 0u);
    task().run.editMode = 0;
    task().host.instance = PltProgramInstance();
    recordedEvents().clear();
    using Hook = int16_t (*)(HWND, int16_t, WORD, LPCSTR, LPCSTR, LPCSTR);
    Hook hook = recordingHook;
    _SETLPDISPATCHPROC(reinterpret_cast<DISPATCHPROC>(reinterpret_cast<void (*)()>(hook)));
  }
  void TearDown() override {
    while (HWND main = task().run.testWindow) DestroyWindow(main);
    // The order counts: windows are destroyed and their last messages handled while the hook and
    // drive R: still exist. Only then are the hook, the drive and the folder taken away.
    PltPumpUntilIdle();
    _SETLPDISPATCHPROC(nullptr);
    DosMapDrive('R', nullptr);
    std::filesystem::remove_all(dir_);
  }

  // Writes a form file R:\<name>.PLT with the objects; `edit` may change the record before saving.
  void writeForm(const std::string& name, const char* caption, const std::vector<ObjectSpec>& objects,
                 const std::function<void(HGLOBAL)>& edit = nullptr) {
    // ADDNAMEDOBJECT gets the address of this handle and may change it. That is why a new FormView
    // is made for each object after the call.
    HGLOBAL record = PLINITPLTSTRUCT();
    ASSERT_NE(record, 0);
    for (const ObjectSpec& spec : objects) {
      // Stays -1 if the object is not added, which the assertion below catches.
      int16_t index = -1;
      ADDNAMEDOBJECT(&record, spec.kind, spec.name, POINT{spec.rect.left, spec.rect.top},
                     POINT{spec.rect.right, spec.rect.bottom}, 0, &index);
      ASSERT_GE(index, 0) << spec.name;
      FormView form(record);
      ObjectSlot object = form.object(index);
      object.setEventMask(spec.mask);
      object.setFlags(static_cast<WORD>(object.flags() | spec.flags));
      if (spec.keyword[0] != '\0') object.setActionBlock(actionBlock(spec.keyword, spec.first, spec.second));
    }
    {
      FormView form(record);
      form.setCaption(caption);
      form.setLeft(20);
      form.setTop(20);
      form.setWidth(400);
      form.setHeight(300);
      form.setStyle(WS_OVERLAPPEDWINDOW);
    }
    if (edit) edit(record);
    // lstrcpyn cuts the path to fit and always ends it with a null.
    char path[128];
    lstrcpyn(path, dosPath(name + ".PLT").c_str(), sizeof path);
    ASSERT_NE(PLSAVEPLT(record, path), 0);
    PLRELEASEPLTSTRUCT(record);
  }

  // Assembles the form's library R:\<name>.PLX.
  void writeLibrary(const std::string& name, const std::string& source) {
    plxasm::Assembly assembly = plxasm::assemble(source);
    ASSERT_TRUE(assembly.ok) << assembly.error;
    std::ofstream(dir_ / (name + ".PLX"), std::ios::binary)
        .write(reinterpret_cast<const char*>(assembly.bytes.data()), static_cast<std::streamsize>(assembly.bytes.size()));
  }

  // Compiles the script source with PLTCOMP into the form's library R:\<name>.PLX.
  void writeScript(const std::string& name, const std::string& source) {
    pltcomp::Compilation compiled = pltcomp::compileSource(source);
    ASSERT_TRUE(compiled.ok) << compiled.line << ":" << compiled.column << ": " << compiled.message;
    std::ofstream(dir_ / (name + ".PLX"), std::ios::binary)
        .write(reinterpret_cast<const char*>(compiled.library.data()), static_cast<std::streamsize>(compiled.library.size()));
  }

  // Opens R:\<name>.PLT as the player does and lets its first events run.
  HWND open(const std::string& name) {
    _SETINFILE(dosPath(name + ".PLT").c_str());
    // Without a designer window, and with editMode 0 from SetUp, the form comes from the file just
    // named. The result is 0 if it did not open, so tests assert on it.
    HWND window = _TESTWINDOW(0);
    PltPumpUntilIdle();
    return window;
  }

  static std::string dosPath(const std::string& file) { return "R:\\" + file; }

  static HGLOBAL actionBlock(const char* keyword, const char* first, const char* second) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, action::kSize);
    // Locked only while the texts are filled in. The lock ends with the function, so the caller
    // receives an unlocked handle.
    platform::LockedBlock<char> blockLock(block);
    char* bytes = blockLock.get();
    // The widths include the closing null, so a text that is too long loses its end and cannot run
    // into the next field.
    lstrcpyn(bytes + action::kKeyword, keyword, action::kKeywordWidth);
    lstrcpyn(bytes + action::kFirst, first, action::kArgumentWidth);
    lstrcpyn(bytes + action::kSecond, second, action::kArgumentWidth);
    return block;
  }

  // Negative if the form has no such object; tests use that to show that an object is gone.
  static int indexOf(HWND form, const char* name) { return _FINDOBJECT(form, name, nullptr, nullptr); }
  static WORD idOf(HWND form, const char* name) {
    return static_cast<WORD>(OBJECTIDATINDEX(formOfWindow(form), indexOf(form, name)));
  }
  static HWND windowOf(HWND form, const char* name) {
    // The index is used as found, so the name must belong to an object of the form.
    FormView view(formOfWindow(form));
    return view.object(indexOf(form, name)).window();
  }
  static std::string titleOf(HWND window) {
    char text[128] = {};
    GetWindowText(window, text, sizeof text);
    return text;
  }
  // Clicks the middle of the object (its window or its drawn rectangle) with the mouse.
  static void clickObject(HWND form, const char* name) {
    RECT r;
    {
      FormView view(formOfWindow(form));
      // Copied out so that the view is closed before the click, whose action may chain to another
      // form or close this one and so replace the record.
      r = view.object(indexOf(form, name)).rect();
    }
    // The casts are needed because the sums are computed as int and braces allow no narrowing. A
    // button at (20, 20, 120, 50) gives (70, 35).
    POINT middle{static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
    ClientToScreen(form, &middle);
    PltTestClick(middle.x, middle.y);
    PltPumpUntilIdle();
  }

  // Declared before dir_ and destroyed after TearDown, so the task state is still there while the
  // forms are being closed.
  TaskScope scope_;
  std::filesystem::path dir_;
};

}  // namespace plt::testing

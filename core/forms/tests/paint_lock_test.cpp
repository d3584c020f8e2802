// A form's paint locks its record once and draws everything from that one view: the missing object
// windows it makes, the objects the form draws itself, the client extent and the design surface's
// selection marks. The test program's own GlobalLock counts the times the record goes from unlocked
// to locked; the locks taken while the paint holds it (the messages of the windows it makes) nest
// inside the paint's one lock.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <vector>

#include "forms/window/running_forms.h"
#include "kinds_test_support.h"
#include "model/object_groups.h"

namespace {

struct CountedLocks {
  HGLOBAL block = 0;
  int locks = 0;
};

CountedLocks& countedLocks() {
  static CountedLocks counted;
  return counted;
}

}  // namespace

// The program's definition comes before the platform library's (the core's objects are linked into
// the program, which exports its entries), so every lock of the program passes here first: the
// counted block's first locks are counted, and every call goes on to the platform.
extern "C" LPVOID GlobalLock(HGLOBAL mem) {
  using Lock = LPVOID (*)(HGLOBAL);
  static const Lock platformLock = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "GlobalLock"));
  if (mem != 0 && mem == countedLocks().block && (GlobalFlags(mem) & GMEM_LOCKCOUNT) == 0) ++countedLocks().locks;
  return platformLock(mem);
}

namespace {

using namespace plt;
using plt::testing::KindsTest;

class PaintLockTest : public KindsTest {
 protected:
  void TearDown() override {
    if (surface_ != 0) DestroyWindow(surface_);
    KindsTest::TearDown();
  }

  // Objects of the kinds the form draws itself and of the kinds with a window, and a group
  // selection of two shapes.
  void buildForm() {
    int first = add(kKindRectangle, "Box", RECT{10, 10, 60, 40});
    int second = add(kKindEllipse, "Round", RECT{70, 10, 120, 40});
    add(kKindLine, "Line", RECT{130, 10, 180, 40});
    add(kKindPicture, "Picture", RECT{190, 10, 240, 40});
    add(kKindDataField, "Field", RECT{10, 50, 120, 80});
    group_ = add(kKindGroupSelect, "Group", RECT{10, 10, 120, 40});
    add(kKindButton, "Button", RECT{10, 90, 90, 110});
    add(kKindEditBox, "Edit", RECT{100, 90, 180, 110});
    add(kKindListBox, "List", RECT{190, 90, 270, 150});
    table_ = add(kKindTable, "Table", RECT{10, 160, 200, 240});
    FormView form(record());
    ASSERT_TRUE(storeMembers(form.object(group_), {form.object(first).id(), form.object(second).id()}, 2));
  }

  // The window of the design surface's class, showing the fixture's form with the group current.
  HWND designSurface() {
    static ATOM registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = plt::testing::kindsFormProc;
      wc.hInstance = PltProgramInstance();
      wc.cbWndExtra = 6;
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      wc.lpszClassName = "PlsForm";
      return RegisterClass(&wc);
    }();
    (void)registered;
    surface_ = CreateWindow("PlsForm", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, PltProgramInstance(), nullptr);
    SetWindowWord(surface_, kFormWindowWordRecord, record());
    SetWindowWord(surface_, kFormWindowWordCurrent, static_cast<WORD>(group_));
    return surface_;
  }

  // The first locks of the record while `call` runs.
  template <typename Call>
  int locksDuring(Call call) {
    countedLocks() = CountedLocks{record(), 0};
    call();
    int locks = countedLocks().locks;
    countedLocks() = CountedLocks{};
    return locks;
  }
  // The first locks of the record during one paint of the whole window (its children paint later).
  int locksInPaint(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
    int locks = locksDuring([&] { PAINTFORM(window); });
    PltPumpUntilIdle();
    return locks;
  }

  int group_ = -1;
  int table_ = -1;
  HWND surface_ = 0;
};

TEST_F(PaintLockTest, ARunningFormsPaintLocksTheRecordOnce) {
  buildForm();
  // A running form's paint ends with the form's paint event, which the script's handling locks
  // on its own, after the drawing.
  const int paintEvent = locksDuring([&] { forms::SETPAINTINFOS(window_, PAINTSTRUCT{}); });
  EXPECT_EQ(locksInPaint(window_), 1 + paintEvent) << "the paint that makes the object windows";
  ASSERT_NE(windowOf(table_), 0) << "the table's window is made by the paint";
  EXPECT_EQ(locksInPaint(window_), 1 + paintEvent) << "a paint of a form whose windows are made";
}

TEST_F(PaintLockTest, TheDesignSurfacesPaintLocksTheRecordOnce) {
  task().run.runMode = 0;
  task().run.editMode = 1;
  buildForm();
  HWND surface = designSurface();
  EXPECT_EQ(locksInPaint(surface), 1) << "client extent and the group's selection marks included";
}

}  // namespace

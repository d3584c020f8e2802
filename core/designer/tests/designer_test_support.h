// The designer's tests play its host: the host program's frame (designer_host.cpp) with the host's
// resources compiled into the test program, headless, over a scratch drive R:. Mouse gestures go
// through the layer's input as a user's would, in the surface's client coordinates.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "designer/designer_state.h"
#include "designer_host.h"
#include "model/file_commands.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

namespace plt::testing {

// A user at a modal dialog: each time a dialog waits for input it sends WM_ENTERIDLE to its owner;
// an owner taken over here then runs the next step on that dialog. Nested dialogs are owned by
// the dialog that opens them: a step that opens one takes that dialog over first (own).
class DialogSteps {
 public:
  using Step = std::function<void(HWND dialog)>;
  static DialogSteps& get() {
    static DialogSteps steps;
    return steps;
  }
  void own(HWND window) {
    if (window == 0 || old_.count(window) != 0) return;
    old_[window] = SetWindowLong(window, GWL_WNDPROC, WndProcToLong(ownerProc));
  }
  void add(Step step) { steps_.push_back(std::move(step)); }
  bool done() const { return steps_.empty(); }
  void clear() {
    steps_.clear();
    for (auto& [window, proc] : old_)
      if (IsWindow(window)) SetWindowLong(window, GWL_WNDPROC, proc);
    old_.clear();
  }

 private:
  static LRESULT ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogSteps& self = get();
    LONG old = self.old_[window];
    if (message == WM_ENTERIDLE && !self.steps_.empty()) {
      Step step = self.steps_.front();
      self.steps_.erase(self.steps_.begin());
      HWND dialog = static_cast<HWND>(lParam);
      step(dialog);
      if (IsWindow(dialog)) PostMessage(dialog, WM_NULL, 0, 0);
      return 0;
    }
    if (message == WM_NCDESTROY) self.old_.erase(window);
    return CallWindowProc(LongToWndProc(old), window, message, wParam, lParam);
  }
  std::vector<Step> steps_;
  std::map<HWND, LONG> old_;
};

// A button of a dialog pressed (its WM_COMMAND as a click gives it).
inline void press(HWND dialog, int id, WORD code = BN_CLICKED) {
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(GetDlgItem(dialog, id), code));
}
// A line of a dialog's combo box chosen (its selection and the notification a click gives).
inline void choose(HWND dialog, int id, int line) {
  SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(line), 0);
  press(dialog, id, CBN_SELCHANGE);
}
inline bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }
inline std::string itemText(HWND dialog, int id) {
  char text[300] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

class DesignerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test) c = c == '/' ? '_' : c;
    dir_ = std::filesystem::temp_directory_path() / ("plt_design_" + std::to_string(getpid()) + "_" + test);
    std::filesystem::create_directories(dir_);
    ASSERT_EQ(DosMapDrive('R', dir_.c_str()), 0u);
    frame_ = pltedit::startDesigner(PltProgramInstance(), "");
    ASSERT_NE(frame_, 0);
    PltPumpUntilIdle();
    surface_ = designer::state().surface;
    ASSERT_NE(surface_, 0);
    // The toolbox floats over the surface's left edge; the gestures go there, so it moves aside.
    if (HWND toolbox = designer::state().toolbox) {
      RECT frame;
      GetWindowRect(frame_, &frame);
      SetWindowPos(toolbox, 0, frame.right, frame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      PltPumpUntilIdle();
    }
  }
  void TearDown() override {
    DialogSteps::get().clear();
    if (IsWindow(frame_)) DestroyWindow(frame_);
    PltPumpUntilIdle();
    // The frame's end posted WM_QUIT, which ends a host's loop: take it, as that loop would.
    MSG message;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {}
    // The next test starts a designer of its own: only the registered classes stay known.
    designer::ToolboxState kept;
    kept.classRegistered = designer::state().toolboxState.classRegistered;
    kept.paletteClassRegistered = designer::state().toolboxState.paletteClassRegistered;
    designer::state() = designer::DesignerState{};
    designer::state().toolboxState = kept;
    task().designer = DesignerStyle{};
    task().host.statusWindow = 0;
    setFormModified(false);
    DosMapDrive('R', nullptr);
    std::filesystem::remove_all(dir_);
  }

  void command(WORD id) {
    _PROCESSMENU(frame_, id, 0);
    PltPumpUntilIdle();
  }
  // The Properties command on the current object; the dialog steps queued answer its dialog.
  void properties() {
    DialogSteps::get().own(surface_);
    command(kPropertiesCommand);
    EXPECT_TRUE(DialogSteps::get().done());
  }
  static constexpr WORD kPropertiesCommand = 1001;
  POINT screen(int x, int y) const {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(surface_, &p);
    return p;
  }
  // A left-button drag from (x0, y0) to (x1, y1) on the surface, with one move in between.
  void drag(int x0, int y0, int x1, int y1, bool shift = false) {
    if (shift) PltTestKey(VK_SHIFT, TRUE);
    POINT a = screen(x0, y0), m = screen((x0 + x1) / 2, (y0 + y1) / 2), b = screen(x1, y1);
    PltTestMouse(PLT_MOUSE_MOVE, a.x, a.y);
    PltTestMouse(PLT_MOUSE_LDOWN, a.x, a.y);
    PltTestMouse(PLT_MOUSE_MOVE, m.x, m.y);
    PltTestMouse(PLT_MOUSE_MOVE, b.x, b.y);
    PltTestMouse(PLT_MOUSE_LUP, b.x, b.y);
    if (shift) PltTestKey(VK_SHIFT, FALSE);
    PltPumpUntilIdle();
  }
  void click(int x, int y, bool shift = false) { drag(x, y, x, y, shift); }
  // Chooses the tool and drags out an object with it; answers the new current object.
  int16_t draw(WORD tool, int x0, int y0, int x1, int y1) {
    command(tool);
    drag(x0, y0, x1, y1);
    return designer::currentObject(surface_);
  }

  HGLOBAL form() const { return formOfWindow(surface_); }
  int count() const {
    FormView view(form());
    return view.count();
  }
  WORD kindAt(int index) const {
    FormView view(form());
    return view.inUse(index) ? view.object(index).kind() : 0;
  }
  RECT rectAt(int index) const {
    FormView view(form());
    return view.inUse(index) ? view.object(index).rect() : RECT{};
  }
  std::string dosPath(const std::string& name) const { return "R:\\" + name; }
  std::filesystem::path hostPath(const std::string& name) const { return dir_ / name; }

  TaskScope scope_;
  std::filesystem::path dir_;
  HWND frame_ = 0;
  HWND surface_ = 0;
};

}  // namespace plt::testing

inline void PrintTo(const RECT& r, std::ostream* out) {
  *out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The design surface driven by the mouse as a user drives it: objects drawn with the tools,
// selected, moved, resized and grouped; the hit tests of handles and objects; the selection marks
// drawn by inversion; and a drawn form saved, read back by an independent reader and opened by
// the player.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "child_process.h"
#include "designer/design_surface.h"
#include "designer/surface_hits.h"
#include "designer_test_support.h"
#include "model/add_objects.h"
#include "model/designer_link.h"
#include "model/far_heap.h"
#include "model/form_file_reader.h"
#include "model/object_groups.h"
#include "model/selection_marks.h"
#include "model/shared_routines.h"

namespace plt::testing {
namespace {

// Grid lines lie every 6 pixels at 96 dpi with inches (snap is on by default).
TEST_F(DesignerTest, ToolsDrawSnappedObjectsAndReturnToTheSelectionTool) {
  int16_t button = draw(kKindButton, 31, 29, 121, 61);
  ASSERT_GE(button, 0);
  EXPECT_EQ(kindAt(button), kKindButton);
  EXPECT_EQ(rectAt(button), (RECT{30, 30, 120, 60}));
  EXPECT_EQ(designer::state().tool, designer::kToolSelection);
  EXPECT_TRUE(formModified());

  // An input box is one line of the new objects' font high, whatever height was dragged.
  int16_t input = draw(kKindInputBox, 30, 90, 150, 200);
  ASSERT_GE(input, 0);
  LOGFONT font{};
  NEWOBJECTFONT(&font);
  RECT r = rectAt(input);
  EXPECT_EQ(r.bottom - r.top, FONTLINEHEIGHT(surface_, &font));

  // A drag that encloses nothing creates nothing and leaves the tool chosen.
  command(kKindListBox);
  click(300, 300);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(designer::state().tool, kKindListBox);
}

TEST_F(DesignerTest, LinesRememberWhetherTheyRiseAndAFlatDragStillMakesALine) {
  struct Case {
    const char* what;
    int x0, y0, x1, y1;
    WORD direction;
  } cases[] = {{"up to the right", 30, 120, 120, 30, 1}, {"down to the right", 30, 30, 120, 120, 0},
               {"straight across", 30, 60, 120, 60, 0}};
  for (const Case& c : cases) {
    int16_t line = draw(kKindLine, c.x0, c.y0, c.x1, c.y1);
    ASSERT_GE(line, 0) << c.what;
    FormView view(form());
    EXPECT_EQ(view.object(line).dataFormat(), c.direction) << c.what;
    RECT r = view.object(line).rect();
    EXPECT_FALSE(IsRectEmpty(&r)) << c.what;
  }
}

TEST_F(DesignerTest, DraggingAnObjectMovesItAndAHandleResizesIt) {
  int16_t rectangle = draw(kKindRectangle, 60, 60, 120, 120);
  ASSERT_GE(rectangle, 0);
  drag(90, 90, 120, 102);
  EXPECT_EQ(rectAt(rectangle), (RECT{90, 72, 150, 132}));
  // The bottom-right handle is at the corner; the top-left corner stays put.
  drag(150, 132, 180, 156);
  EXPECT_EQ(rectAt(rectangle), (RECT{90, 72, 180, 156}));
}

TEST_F(DesignerTest, HandlesAreFoundWithTheMiddlesFirstAndObjectsFromTheTop) {
  HGLOBAL record = form();
  ASSERT_GE(ADDOBJECTWITHDEFAULTS(&record, 0, kKindRectangle, POINT{20, 20}, POINT{80, 60}), 0);
  ASSERT_GE(ADDOBJECTWITHDEFAULTS(&record, 0, kKindEllipse, POINT{50, 40}, POINT{100, 90}), 0);
  ASSERT_GE(ADDOBJECTWITHDEFAULTS(&record, 0, kKindRectangle, POINT{200, 200}, POINT{204, 204}), 0);
  ASSERT_GE(ADDOBJECTWITHDEFAULTS(&record, 0, kKindMenuItem, POINT{300, 300}, POINT{300, 300}), 0);
  SetWindowWord(surface_, kFormWindowWordRecord, record);
  struct Hit {
    int x, y, object;
  } hits[] = {{30, 30, 0}, {60, 50, 1}, {79, 30, 0}, {80, 30, -1}, {30, 60, -1},
              {301, 301, 3}, {298, 298, 3}, {302, 300, -1}, {10, 10, -1}};
  for (const Hit& h : hits)
    EXPECT_EQ(OBJECTATPOINT(surface_, POINT{static_cast<int16_t>(h.x), static_cast<int16_t>(h.y)}), h.object)
        << h.x << "," << h.y;
  designer::setCurrentObject(surface_, 0);
  struct Handle {
    int x, y, code;
  } handles[] = {{20, 20, 1}, {83, 17, 2}, {16, 63, 3}, {80, 60, 4}, {50, 20, 5}, {50, 60, 6},
                 {20, 40, 7}, {80, 40, 8}, {24, 20, 0}, {50, 50, 0}};
  for (const Handle& h : handles)
    EXPECT_EQ(HITTESTHANDLES(surface_, POINT{static_cast<int16_t>(h.x), static_cast<int16_t>(h.y)}), h.code)
        << h.x << "," << h.y;
  // A 4-pixel object: its squares overlap, and the middle ones win.
  designer::setCurrentObject(surface_, 2);
  EXPECT_EQ(HITTESTHANDLES(surface_, POINT{202, 202}), 8);
  designer::setCurrentObject(surface_, -1);
  EXPECT_EQ(HITTESTHANDLES(surface_, POINT{20, 20}), 0);
}

TEST_F(DesignerTest, ShiftClicksBuildAGroupSelectionAndTakeMembersOutAgain) {
  int16_t first = draw(kKindRectangle, 30, 30, 90, 90);
  int16_t second = draw(kKindEllipse, 150, 30, 210, 90);
  ASSERT_GE(second, 0);
  click(60, 60);
  ASSERT_EQ(designer::currentObject(surface_), first);
  click(180, 60, true);
  int16_t group = designer::currentObject(surface_);
  ASSERT_EQ(kindAt(group), kKindGroupSelect);
  WORD firstId, secondId;
  {
    FormView view(form());
    firstId = view.object(first).id();
    secondId = view.object(second).id();
  }
  EXPECT_EQ(groupMembers(form(), group), (std::vector<WORD>{firstId, secondId}));
  EXPECT_EQ(rectAt(group), (RECT{30, 30, 210, 90}));
  click(60, 60, true);
  EXPECT_EQ(groupMembers(form(), group), (std::vector<WORD>{secondId}));
  click(180, 60, true);
  EXPECT_EQ(designer::currentObject(surface_), -1);
  EXPECT_EQ(count(), 2);
}

TEST_F(DesignerTest, DrawingTheSelectionMarksTwiceRestoresThePicture) {
  draw(kKindRectangle, 30, 30, 90, 90);
  int16_t second = draw(kKindEllipse, 150, 30, 210, 90);
  click(180, 60);
  click(60, 60, true);
  ASSERT_EQ(kindAt(designer::currentObject(surface_)), kKindGroupSelect);
  ASSERT_GE(second, 0);
  std::string before = hostPath("before.png").string(), once = hostPath("once.png").string(),
              twice = hostPath("twice.png").string();
  ASSERT_TRUE(PltWriteWindowPNG(surface_, before.c_str()));
  REDRAWSELECTION(surface_);
  ASSERT_TRUE(PltWriteWindowPNG(surface_, once.c_str()));
  REDRAWSELECTION(surface_);
  ASSERT_TRUE(PltWriteWindowPNG(surface_, twice.c_str()));
  EXPECT_GT(PltCompareImages(before.c_str(), once.c_str()), 0);
  EXPECT_EQ(PltCompareImages(before.c_str(), twice.c_str()), 0);
}

// The status line names the toolbox's tool under the pointer, and nothing once the pointer is on
// the surface.
TEST_F(DesignerTest, TheStatusLineNamesTheToolUnderThePointer) {
  HWND toolbox = designer::state().toolbox;
  ASSERT_NE(toolbox, 0);
  auto nameShown = [] {
    char text[40] = {};
    GetDlgItemText(task().host.statusWindow, 205, text, sizeof text);
    return std::string(text);
  };
  struct Case {
    int column, row;
    const char* name;
  };
  const Case cases[] = {{0, 0, "Selection"}, {1, 0, "Rectangle"}, {0, 3, "Table"},
                        {1, 3, "Input Box"}, {1, 4, "List Box"},  {1, 8, "Group Select"}};
  for (const Case& c : cases) {
    // Cells of 26 pixels and a line, below the toolbox's title.
    POINT p{static_cast<int16_t>(c.column * 27 + 13),
            static_cast<int16_t>(GetSystemMetrics(SM_CYCAPTION) / 3 + 2 + c.row * 27 + 13)};
    ClientToScreen(toolbox, &p);
    PltTestMouse(PLT_MOUSE_MOVE, p.x, p.y);
    PltPumpUntilIdle();
    EXPECT_EQ(nameShown(), c.name) << c.column << "," << c.row;
  }
  POINT onSurface = screen(300, 200);
  PltTestMouse(PLT_MOUSE_MOVE, onSurface.x, onSurface.y);
  PltPumpUntilIdle();
  EXPECT_EQ(nameShown(), "");
}

// A button, an input box, a list box and a table drawn, saved, read back by the model and by the
// independent reader, and opened by the player.
TEST_F(DesignerTest, ADrawnFormIsSavedAndOpensInThePlayer) {
  const WORD kinds[] = {kKindButton, kKindInputBox, kKindListBox, kKindTable};
  const RECT areas[] = {{30, 30, 120, 60}, {30, 90, 180, 120}, {210, 30, 330, 150}, {30, 180, 330, 300}};
  for (int i = 0; i < 4; ++i) ASSERT_GE(draw(kinds[i], areas[i].left, areas[i].top, areas[i].right, areas[i].bottom), 0);
  setCurrentFormFile(dosPath("DRAWN.PLT").c_str());
  ASSERT_NE(_PROCESSMENU(frame_, 12, 0), 0);
  char path[128];
  lstrcpyn(path, dosPath("DRAWN.PLT").c_str(), sizeof path);
  HGLOBAL read = PLREADPLT(path, 0);
  ASSERT_NE(read, 0);
  {
    FormView view(read);
    ASSERT_EQ(view.count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(view.object(i).kind(), kinds[i]) << i;
    EXPECT_EQ(view.object(0).rect(), areas[0]);
  }
  PLRELEASEPLTSTRUCT(read);

  std::string script = std::string(std::getenv("PELTRA_SOURCE_DIR")) + "/core/model/tests/form_file_reader.py";
  std::string command = "/usr/bin/python3 " + script + " " + hostPath("DRAWN.PLT").string();
  std::string printed;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) printed += buffer;
    pclose(pipe);
  }
  EXPECT_NE(printed.find("count=4"), std::string::npos) << printed;
  EXPECT_NE(printed.find("kind=551 rect=450,450,1800,900"), std::string::npos) << printed;
  EXPECT_NE(printed.find("kind=56 "), std::string::npos) << printed;

  std::string view = std::string(std::getenv("PELTRA_BUILD_DIR")) + "/bin/view";
  std::string shot = hostPath("player.png").string();
  std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  peltra_testing::ProgramRun run = peltra_testing::runToEnd(
      {view, "DRAWN.PLT"},
      {"PELTRA_DISPLAY=headless", "PELTRA_EXIT_AFTER=1500", "PELTRA_SCREENSHOT=" + shot, "PELTRA_DRIVE_C=" + dir_.string(),
       "PELTRA_WINDIR=" + (dir_ / "win").string()},
      hostPath("player-errors.txt").string(), 30000);
  std::filesystem::current_path(here);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace plt::testing

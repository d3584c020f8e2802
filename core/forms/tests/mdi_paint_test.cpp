// The bars around an MDI frame's client and the paint information of a running form, from C and
// from scripts compiled by PLTCOMP.
#include <cstdlib>

#include "kernel/locked_block.h"
#include "running_test_support.h"

using namespace plt::forms;

namespace plt::testing {
namespace {

// Opens forms with compiled scripts and checks two services from both sides, C and script. The
// first test places an MDI client between a top and a bottom bar and compares window rectangles
// with the sizes asked for. The second paints a form and compares the kept paint information with
// its client area. The scripts report their results through the window title, which the tests
// read.
constexpr RECT kButtonRect{20, 20, 120, 50};

class MdiPaintTest : public RunningFormTest {};

TEST_F(MdiPaintTest, BarsOfAnMdiFrameTakeTheirDefaultsAndTheScriptsSizes) {
  writeForm("FRAME", "Frame", {{kKindButton, "Go", kButtonRect, kEventClick, "SCRIPT"}},
            [](HGLOBAL record) {
              FormView form(record);
              form.setFlags(static_cast<WORD>(form.flags() | kFormMdiFrame));
            });
  writeScript("FRAME", R"(
SUB Go(event)
  previous& = MDISetBarsSize(30, 20)
  SetTitle STR$(LOWORD(previous&)) + ";" + STR$(HIWORD(previous&))
END SUB
)");
  HWND frame = open("FRAME");
  ASSERT_NE(frame, 0);
  HWND client = static_cast<HWND>(runField(frame, run::kMdiClient));
  ASSERT_NE(client, 0);
  int caption = GetSystemMetrics(SM_CYCAPTION);
  // -1 asks for the default sizes: one and a half caption heights on top and one below. The client
  // gets the height left over.
  SETMDIBARSIZES(frame, -1, -1);
  RECT area, placed;
  GetClientRect(frame, &area);
  GetWindowRect(client, &placed);
  POINT origin{0, 0};
  // GetWindowRect answers in screen coordinates, so the frame's client origin is subtracted to get
  // the top bar's height.
  ClientToScreen(frame, &origin);
  EXPECT_EQ(placed.top - origin.y, caption * 3 / 2);
  EXPECT_EQ(placed.bottom - placed.top, area.bottom - caption * 3 / 2 - caption);
  EXPECT_EQ(placed.right - placed.left, area.right);
  // Bars the client cannot hold go back to their defaults.
  DWORD previous = SETMDIBARSIZES(frame, 5000, 10);
  EXPECT_EQ(static_cast<int16_t>(LOWORD(previous)), caption * 3 / 2);
  // The call answers the former sizes, so this one shows what the oversized request left behind:
  // the bottom is back at one caption height, not at the 10 asked for.
  EXPECT_EQ(static_cast<int16_t>(HIWORD(SETMDIBARSIZES(frame, -1, -1))), caption);
  // From the script: the former sizes come back, the new ones lay the client out.
  SendMessage(frame, kMsgFormEvent, indexOf(frame, "Go"), kEventClick);
  EXPECT_EQ(titleOf(frame), std::to_string(caption * 3 / 2) + ";" + std::to_string(caption));
  GetWindowRect(client, &placed);
  EXPECT_EQ(placed.top - origin.y, 30);
  // The script set 30 on top and 20 below, so 50 are gone from the height.
  EXPECT_EQ(placed.bottom - placed.top, area.bottom - 50);
  EXPECT_EQ(SETMDIBARSIZES(0, 10, 10), 0u);
}

TEST_F(MdiPaintTest, APaintKeepsItsInformationForTheScriptsPaintEvent) {
  writeForm("PAINTED", "Painted", {{kKindMenuItem, "Main", RECT{}, kFormPainted, "SCRIPT"}});
  writeScript("PAINTED", R"(
SUB Main(event)
  IF event = 1024 THEN
    b& = BufAlloc(32)
    SetTitle STR$(GetPaintInfos(b&)) + ";" + STR$(b&)
  END IF
END SUB
)");
  HWND form = open("PAINTED");
  ASSERT_NE(form, 0);
  InvalidateRect(form, nullptr, TRUE);
  UpdateWindow(form);
  std::string title = titleOf(form);
  // The title holds the call's result and the buffer's address, as "1;" and a number; other text
  // means the paint event did not run as expected.
  ASSERT_EQ(title.rfind("1;", 0), 0u) << title;
  long address = std::atol(title.c_str() + 2);
  // The block's handle is the high word of the script's address.
  auto block = static_cast<HGLOBAL>(HIWORD(address));
  platform::LockedBlock<const uint8_t> blockLock(block);
  const uint8_t* bytes = blockLock.get();
  ASSERT_NE(bytes, nullptr);
  RECT client;
  GetClientRect(form, &client);
  // In the 16-bit PAINTSTRUCT the paint rectangle starts at byte 4, after the device context and
  // the erase flag, so its right edge is at 8 and its bottom at 10.
  EXPECT_EQ(getI16(bytes, 8), client.right) << "the whole client area was painted";
  EXPECT_EQ(getI16(bytes, 10), client.bottom);
  blockLock.unlock();
  uint8_t kept[32] = {};
  // The information outlasts the painting: it can still be read here, after UpdateWindow has
  // returned.
  EXPECT_EQ(GETPAINTINFOS(kept), 1);
  EXPECT_EQ(getI16(kept, 8), client.right);
}

}  // namespace
}  // namespace plt::testing

// MDI frames with three children tiled and cascaded, and a DDE conversation with a test server
// window that requests, pokes, executes and advises.
#include <map>

#include "controls_test_util.h"

using namespace ctltest;

namespace {

// Builds an MDI frame, client and three documents afresh for each MDI test, then drives them with
// messages and reads back activation, geometry and the window menu. The DDE half plays both ends
// of one conversation in this process: the server window answers what the client window asks, and
// each end writes what it received to a global log that the test compares at the end. Sent
// messages take effect at once, while posted ones wait for PltPumpUntilIdle, so the pumps decide
// what a check can see.
HWND g_client = 0;

LRESULT FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefFrameProc(h, g_client, m, w, l); }
LRESULT DocProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefMDIChildProc(h, m, w, l); }

class MdiTest : public ControlsTest {
 protected:
  // The order matters: the client needs the popup menu for its window list and takes its size from
  // the finished frame, and the documents are made by a message to the client.
  void SetUp() override {
    ControlsTest::SetUp();
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc{};
      wc.lpfnWndProc = FrameProc;
      wc.lpszClassName = "MdiFrame";
      RegisterClass(&wc);
      wc.lpfnWndProc = DocProc;
      wc.hbrBackground = COLOR_WINDOW + 1;
      wc.lpszClassName = "MdiDoc";
      RegisterClass(&wc);
      registered = true;
    }
    HMENU bar = CreateMenu();
    windowMenu_ = CreatePopupMenu();
    AppendMenu(windowMenu_, MF_STRING, 300, "&Tile");
    AppendMenu(bar, MF_POPUP, windowMenu_, "&Window");
    frame_ = CreateWindow("MdiFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, 0, bar, 0, nullptr);
    // 500 is the ID of the first child and later ones count up from it, so One, Two and Three get
    // 500, 501 and 502. The same numbers are their command IDs in the window menu.
    CLIENTCREATESTRUCT ccs{windowMenu_, 500};
    RECT rc;
    GetClientRect(frame_, &rc);
    g_client = CreateWindow("MDICLIENT", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, rc.right, rc.bottom, frame_, 1, 0, &ccs);
    for (const char* title : {"One", "Two", "Three"}) {
      MDICREATESTRUCT mcs{"MdiDoc", title, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
      // Children go in by creation order, so docs_[2] is the last one made and the active one when
      // a test starts.
      docs_.push_back(static_cast<HWND>(SendMessage(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs))));
    }
    PltPumpUntilIdle();
  }
  RECT InClient(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    POINT p{r.left, r.top}, q{r.right, r.bottom};
    ScreenToClient(g_client, &p);
    ScreenToClient(g_client, &q);
    return RECT{p.x, p.y, q.x, q.y};
  }
  HWND frame_ = 0;
  HMENU windowMenu_ = 0;
  std::vector<HWND> docs_;
};

TEST_F(MdiTest, ChildrenAreCreatedActivatedAndListedInTheWindowMenu) {
  ASSERT_EQ(docs_.size(), 3u);
  for (HWND d : docs_) ASSERT_TRUE(d);
  EXPECT_EQ(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)), docs_[2]);
  EXPECT_EQ(GetMenuItemCount(windowMenu_), 5);  // Tile, separator, three children
  char text[32];
  GetMenuString(windowMenu_, 501, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&2 Two");
  EXPECT_EQ(GetMenuState(windowMenu_, 502, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  SendMessage(frame_, WM_COMMAND, 500, 0);  // choosing "1 One" activates it
  EXPECT_EQ(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)), docs_[0]);
  // Removing Two closes the gap in the numbering: Three moves from 502 to 501 and its menu text
  // from 3 to 2.
  SendMessage(g_client, WM_MDIDESTROY, docs_[1], 0);
  EXPECT_FALSE(IsWindow(docs_[1]));
  GetMenuString(windowMenu_, 501, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&2 Three");
}

TEST_F(MdiTest, AChildDestroyedDirectlyLeavesTheListAndTheWindowMenu) {
  DestroyWindow(docs_[2]);  // the active child, not through WM_MDIDESTROY
  HWND active = static_cast<HWND>(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)));
  EXPECT_EQ(active, docs_[1]);
  EXPECT_EQ(GetMenuItemCount(windowMenu_), 4);  // Tile, separator, the two left
  EXPECT_EQ(GetMenuState(windowMenu_, 501, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  // Now the first child goes, so Two slides from 501 to 500. Its control ID has to change with the
  // menu item, since a command is matched to a child by that ID.
  DestroyWindow(docs_[0]);
  char text[32];
  GetMenuString(windowMenu_, 500, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&1 Two");
  EXPECT_EQ(GetDlgCtrlID(docs_[1]), 500);
}

TEST_F(MdiTest, TileAndCascadeThreeChildren) {
  RECT rc;
  GetClientRect(g_client, &rc);
  SendMessage(g_client, WM_MDITILE, MDITILE_VERTICAL, 0);
  std::vector<RECT> tiles;
  for (HWND d : docs_) tiles.push_back(InClient(d));
  // Side by side, covering the client area without overlapping.
  EXPECT_EQ(tiles[0].left, 0);
  EXPECT_EQ(tiles[0].right, tiles[1].left);
  EXPECT_EQ(tiles[1].right, tiles[2].left);
  EXPECT_EQ(tiles[2].right, rc.right);
  for (const RECT& t : tiles) EXPECT_EQ(t.bottom - t.top, rc.bottom);
  SendMessage(g_client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
  EXPECT_EQ(InClient(docs_[0]).bottom, InClient(docs_[1]).top);
  EXPECT_EQ(InClient(docs_[0]).right - InClient(docs_[0]).left, rc.right);

  SendMessage(g_client, WM_MDICASCADE, 0, 0);
  // Each cascade step moves right and down by one caption plus one frame, which leaves the title
  // bar of the window below in view. The third child is two steps from the corner, the first at 0.
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // The active child (the last created) lies on top at the last step.
  RECT top = InClient(docs_[2]);
  EXPECT_EQ(top.left, 2 * step);
  EXPECT_EQ(top.top, 2 * step);
  EXPECT_EQ(GetWindow(g_client, GW_CHILD), docs_[2]);
  EXPECT_EQ(InClient(docs_[0]).left, 0);
}

TEST_F(MdiTest, SetMenuMovesTheWindowList) {
  HMENU bar = CreateMenu();
  HMENU windows = CreatePopupMenu();
  AppendMenu(windows, MF_STRING, 301, "&Cascade");
  AppendMenu(bar, MF_POPUP, windows, "&Window");
  // The low word is the new frame menu and the high word the popup that receives the list; the
  // reply is the frame menu that was replaced.
  HMENU old = static_cast<HMENU>(SendMessage(g_client, WM_MDISETMENU, TRUE, MAKELPARAM(bar, windows)));
  EXPECT_TRUE(IsMenu(old));
  EXPECT_NE(old, bar);
  EXPECT_EQ(GetMenu(frame_), bar);
  EXPECT_EQ(GetMenuItemCount(windows), 5);   // Cascade, separator, three children
  EXPECT_EQ(GetMenuItemCount(windowMenu_), 1);  // the old menu keeps only its own item
  // The replaced bar no longer belongs to a window, so destroying the frame would not free it. Its
  // popup windowMenu_ is destroyed along with it, so this comes after the last look at that menu.
  DestroyMenu(old);
}

TEST_F(MdiTest, MaximizeNextAndCtrlF4) {
  SendMessage(g_client, WM_MDIMAXIMIZE, docs_[2], 0);
  EXPECT_TRUE(IsZoomed(docs_[2]));
  EXPECT_EQ(HIWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)), 1);
  SendMessage(g_client, WM_MDINEXT, 0, 0);
  HWND now = static_cast<HWND>(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)));
  EXPECT_NE(now, docs_[2]);
  EXPECT_TRUE(IsZoomed(now));  // the maximised state moves to the next child
  SendMessage(g_client, WM_MDIRESTORE, now, 0);
  EXPECT_FALSE(IsZoomed(now));
  // The message is built by hand and names only F4. Ctrl is read from the keyboard state, so the
  // key press has to be pumped through before the call and released after it.
  MSG m{now, WM_KEYDOWN, VK_F4, 0, 0, {0, 0}};
  PltTestKey(VK_CONTROL, TRUE);
  PltPumpUntilIdle();
  EXPECT_TRUE(TranslateMDISysAccel(g_client, &m));
  PltTestKey(VK_CONTROL, FALSE);
  PltPumpUntilIdle();
  EXPECT_FALSE(IsWindow(now));
}

// ---- DDE ----

struct ServerLog {
  std::string poked, executed;
  HWND client = 0;
  // Item atom of the running advise link, 0 when there is none.
  ATOM advised = 0;
};
ServerLog g_server;

ATOM g_app = 0, g_topic = 0;

// Builds a DDE data block: two flag bytes, low byte first, two format bytes, then the text with
// its terminating null. For "42" that is 4 + 3 = 7 bytes. The block is returned unlocked, and with
// DDE_FRELEASE among the flags the receiver has to free it.
HGLOBAL DataBlock(WORD flags, const char* value) {
  size_t n = strlen(value) + 1;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(4 + n));
  uint8_t* p = static_cast<uint8_t*>(GlobalLock(h));
  p[0] = static_cast<uint8_t>(flags & 0xFF), p[1] = static_cast<uint8_t>(flags >> 8);
  p[2] = CF_TEXT, p[3] = 0;
  std::copy(value, value + n, p + 4);
  GlobalUnlock(h);
  return h;
}

void Ack(HWND to, HWND from, bool ok, WORD high) {
  PostMessage(to, WM_DDE_ACK, from, MAKELPARAM(ok ? DDE_FACK : 0, high));
}

LRESULT ServerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  HWND client = static_cast<HWND>(w);
  switch (m) {
    case WM_DDE_INITIATE:
      if (LOWORD(l) == g_app && HIWORD(l) == g_topic) {
        g_server.client = client;
        // The answer to an INITIATE is sent, not posted, so it arrives before the test's
        // SendMessage returns. It adds references of its own to both atoms, and the client deletes
        // them on receipt.
        SendMessage(client, WM_DDE_ACK, h, MAKELPARAM(GlobalAddAtom("PELTRA"), GlobalAddAtom("DATA")));
      }
      return 0;
    case WM_DDE_REQUEST:
      // The item atom from the request goes back with the value. The data asks for no
      // acknowledgement, as DDE_FACKREQ is not set, so clientProc posts none.
      PostMessage(client, WM_DDE_DATA, h, MAKELPARAM(DataBlock(DDE_FRELEASE | DDE_FREQUESTED, "42"), HIWORD(l)));
      return 0;
    case WM_DDE_POKE: {
      HGLOBAL block = static_cast<HGLOBAL>(LOWORD(l));
      const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(block));
      g_server.poked = reinterpret_cast<const char*>(p + 4);
      bool release = (p[0] | (p[1] << 8)) & DDE_FRELEASE;
      GlobalUnlock(block);
      if (release) GlobalFree(block);
      Ack(client, h, true, HIWORD(l));
      return 0;
    }
    case WM_DDE_EXECUTE: {
      HGLOBAL commands = static_cast<HGLOBAL>(HIWORD(l));
      g_server.executed = static_cast<const char*>(GlobalLock(commands));
      GlobalUnlock(commands);
      // The command block isn't freed here: its handle returns with the acknowledgement and the
      // client side remains its owner.
      Ack(client, h, true, commands);
      return 0;
    }
    case WM_DDE_ADVISE: {
      HGLOBAL options = static_cast<HGLOBAL>(LOWORD(l));
      // By accepting the link the server takes over the options block and frees it.
      GlobalFree(options);
      g_server.advised = static_cast<ATOM>(HIWORD(l));
      Ack(client, h, true, HIWORD(l));
      return 0;
    }
    case WM_DDE_UNADVISE:
      g_server.advised = 0;
      Ack(client, h, true, HIWORD(l));
      return 0;
    case WM_DDE_TERMINATE:
      PostMessage(client, WM_DDE_TERMINATE, h, 0);
      return 0;
    case WM_USER:  // the served value changed
      if (g_server.advised)
        PostMessage(g_server.client, WM_DDE_DATA, h, MAKELPARAM(DataBlock(DDE_FRELEASE, "43"), g_server.advised));
      return 0;
    default:
      return DefWindowProc(h, m, w, l);
  }
}

struct ClientLog {
  HWND server = 0;
  std::vector<std::string> data;
  int acks = 0;
  bool terminated = false;
};
ClientLog g_clientLog;

LRESULT clientProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_DDE_ACK:
      // An unset server marks the first acknowledgement, the one for the INITIATE, whose words are
      // two atoms. Later ones carry status flags in the low word, so the two kinds must be told
      // apart before lParam is read.
      if (!g_clientLog.server) {
        g_clientLog.server = static_cast<HWND>(w);
        GlobalDeleteAtom(LOWORD(l));
        GlobalDeleteAtom(HIWORD(l));
      } else {
        g_clientLog.acks += (LOWORD(l) & DDE_FACK) ? 1 : 0;
      }
      return 0;
    case WM_DDE_DATA: {
      HGLOBAL block = static_cast<HGLOBAL>(LOWORD(l));
      const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(block));
      g_clientLog.data.push_back(reinterpret_cast<const char*>(p + 4));
      bool release = (p[0] | (p[1] << 8)) & DDE_FRELEASE;
      GlobalUnlock(block);
      if (release) GlobalFree(block);
      return 0;
    }
    case WM_DDE_TERMINATE:
      g_clientLog.terminated = true;
      return 0;
    default:
      return DefWindowProc(h, m, w, l);
  }
}

class DdeTest : public ControlsTest {};

TEST_F(DdeTest, ConversationRequestsPokesExecutesAndAdvises) {
  g_server = ServerLog{};
  g_clientLog = ClientLog{};
  WNDCLASS wc{};
  wc.lpfnWndProc = ServerProc;
  wc.lpszClassName = "DdeServer";
  RegisterClass(&wc);
  wc.lpfnWndProc = clientProc;
  wc.lpszClassName = "DdeClient";
  RegisterClass(&wc);
  HWND server = CreateWindow("DdeServer", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  HWND client = CreateWindow("DdeClient", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  g_app = GlobalAddAtom("PELTRA");
  g_topic = GlobalAddAtom("DATA");
  // The INITIATE goes to every top-level window.
  SendMessage(0xFFFF, WM_DDE_INITIATE, client, MAKELPARAM(g_app, g_topic));
  ASSERT_EQ(g_clientLog.server, server);

  ATOM item = GlobalAddAtom("TOTAL");
  PostMessage(server, WM_DDE_REQUEST, client, MAKELPARAM(CF_TEXT, item));
  PostMessage(server, WM_DDE_POKE, client, MAKELPARAM(DataBlock(DDE_FRELEASE, "7"), item));
  HGLOBAL commands = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 16);
  lstrcpy(static_cast<char*>(GlobalLock(commands)), "[Run(1)]");
  GlobalUnlock(commands);
  PostMessage(server, WM_DDE_EXECUTE, client, MAKELPARAM(0, commands));
  HGLOBAL options = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 4);
  uint8_t* o = static_cast<uint8_t*>(GlobalLock(options));
  o[0] = 0, o[1] = 0, o[2] = CF_TEXT, o[3] = 0;
  GlobalUnlock(options);
  PostMessage(server, WM_DDE_ADVISE, client, MAKELPARAM(options, item));
  // The server has to take in the ADVISE first; a change announced before that would find no link
  // and send nothing.
  PltPumpUntilIdle();
  SendMessage(server, WM_USER, 0, 0);  // the value changes: an advise sends it
  PltPumpUntilIdle();
  PostMessage(server, WM_DDE_UNADVISE, client, MAKELPARAM(CF_TEXT, item));
  PostMessage(server, WM_DDE_TERMINATE, client, 0);
  PltPumpUntilIdle();
  SendMessage(server, WM_USER, 0, 0);  // no longer advised
  PltPumpUntilIdle();

  EXPECT_EQ(g_clientLog.data, (std::vector<std::string>{"42", "43"}));
  EXPECT_EQ(g_server.poked, "7");
  EXPECT_EQ(g_server.executed, "[Run(1)]");
  // The REQUEST is answered by data and the INITIATE acknowledgement only sets the server handle,
  // so neither counts.
  EXPECT_EQ(g_clientLog.acks, 4);  // poke, execute, advise, unadvise
  EXPECT_TRUE(g_clientLog.terminated);
  GlobalFree(commands);
  for (ATOM a : {g_app, g_topic, item}) GlobalDeleteAtom(a);
}

}  // namespace

// DDE: the messages of the dynamic data exchange protocol between windows, their lParam packings
// and the global blocks they carry, as Windows 3.x defines them.
//
//   WM_DDE_INITIATE  wParam client window, lParam MAKELONG(application atom, topic atom); sent to
//                    every top-level window (hwnd 0xFFFF). A server answers with a sent WM_DDE_ACK
//                    whose lParam is MAKELONG(application atom, topic atom) (new atoms it adds).
//   WM_DDE_ACK       wParam sender, lParam MAKELONG(DDEACK status word, item atom), or for an
//                    EXECUTE MAKELONG(status, the command block)
//   WM_DDE_REQUEST   lParam MAKELONG(clipboard format, item atom)
//   WM_DDE_DATA      lParam MAKELONG(DDEDATA block, item atom)
//   WM_DDE_POKE      lParam MAKELONG(DDEPOKE block, item atom)
//   WM_DDE_ADVISE    lParam MAKELONG(DDEADVISE block, item atom)
//   WM_DDE_UNADVISE  lParam MAKELONG(format, item atom)
//   WM_DDE_EXECUTE   lParam MAKELONG(0, block holding the command string)
//   WM_DDE_TERMINATE lParam 0
// All but INITIATE (and the ACK answering it) are posted. The blocks are global blocks allocated with
// GMEM_DDESHARE; fRelease tells the receiver to free a DATA or POKE block.
#pragma once

#include "wintypes.h"

#define WM_DDE_FIRST 0x03E0
#define WM_DDE_INITIATE (WM_DDE_FIRST)
#define WM_DDE_TERMINATE (WM_DDE_FIRST + 1)
#define WM_DDE_ADVISE (WM_DDE_FIRST + 2)
#define WM_DDE_UNADVISE (WM_DDE_FIRST + 3)
#define WM_DDE_ACK (WM_DDE_FIRST + 4)
#define WM_DDE_DATA (WM_DDE_FIRST + 5)
#define WM_DDE_REQUEST (WM_DDE_FIRST + 6)
#define WM_DDE_POKE (WM_DDE_FIRST + 7)
#define WM_DDE_EXECUTE (WM_DDE_FIRST + 8)
#define WM_DDE_LAST (WM_DDE_FIRST + 8)

// The status word of WM_DDE_ACK.
struct DDEACK {
  uint16_t bAppReturnCode : 8;
  uint16_t reserved : 6;
  uint16_t fBusy : 1;
  uint16_t fAck : 1;
};

// The blocks' first word holds these flags, then the clipboard format; DATA and POKE blocks hold
// the value from byte 4 on. Read and write the first word with the DDE_F masks.
#define DDE_FACK 0x8000
#define DDE_FBUSY 0x4000
#define DDE_FDEFERUPD 0x4000
#define DDE_FACKREQ 0x8000
#define DDE_FRELEASE 0x2000
#define DDE_FREQUESTED 0x1000
#define DDE_FAPPSTATUS 0x00FF

struct DDEADVISE {
  uint16_t reserved : 14;
  uint16_t fDeferUpd : 1;
  uint16_t fAckReq : 1;
  int16_t cfFormat;
};

struct DDEDATA {
  uint16_t unused : 12;
  uint16_t fResponse : 1;
  uint16_t fRelease : 1;
  uint16_t reserved : 1;
  uint16_t fAckReq : 1;
  int16_t cfFormat;
  BYTE Value[1];
};

struct DDEPOKE {
  uint16_t unused : 13;
  uint16_t fRelease : 1;
  uint16_t fReserved : 2;
  int16_t cfFormat;
  BYTE Value[1];
};

static_assert(sizeof(DDEACK) == 2, "DDEACK is one word");
static_assert(sizeof(DDEADVISE) == 4, "DDEADVISE is two words");

// Drives every edit class of the library with random input: the first bytes choose the class and
// its style bits, the rest become typed characters, keys (with Shift or Ctrl), pastes of random
// text, set texts and selections. The fields must keep their texts within 160 characters and
// never touch memory they do not own.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/edit_engine.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "user.h"
#include "user/clipboard.h"
#include "user/testapi.h"

namespace {

const char* const kClasses[] = {"KXEdit", "KXDate", "KXTime", "KXInteger", "KXFloat", "KXPic"};
const char* const kNames[] = {"", "99-99\t__-__", "15-03-94", "12:30", "9999.99", "(999) AAA-XXXX", "0"};
const int kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_BACK, VK_DELETE, VK_INSERT, VK_F2, VK_F3};

LRESULT parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND parentWindow() {
  static HWND parent = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = parentProc;
    wc.lpszClassName = "TypedEditFuzzParent";
    RegisterClass(&wc);
    return CreateWindow("TypedEditFuzzParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 200, 0, 0, 0, nullptr);
  }();
  return parent;
}

void putOnClipboard(HWND owner, const uint8_t* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size + 1));
  platform::LockedBlock<char> blockLock(block);
  char* text = blockLock.get();
  memcpy(text, bytes, size);
  text[size] = 0;
  blockLock.unlock();
  if (!OpenClipboard(owner)) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  HWND parent = parentWindow();
  const char* className = kClasses[data[0] % 6];
  LONG style = (LONG(data[1]) << 8 | data[2]) & 0xFFFF & ~0x0080;  // display-only fields take no input
  HWND edit = CreateWindow(className, kNames[data[1] % 7], WS_CHILD | WS_VISIBLE | style, 5, 5, 300, 24, parent, 0, 0,
                           nullptr);
  if (edit == 0) return 0;
  SetFocus(edit);
  for (size_t i = 3; i < size && IsWindow(edit); ++i) {
    uint8_t b = data[i];
    switch (b >> 5) {
      case 0:
      case 1:
      case 2:
        SendMessage(edit, WM_CHAR, 32 + (b % 95), 0);
        break;
      case 3:
        SendMessage(edit, WM_KEYDOWN, kKeys[b % 11], 0);
        break;
      case 4:
      case 5: {
        // A length byte and that many bytes of text, as far as the input goes.
        size_t start = i + 2 <= size ? i + 2 : size;
        size_t wanted = i + 1 < size ? data[i + 1] % 200 : 0;
        size_t length = wanted < size - start ? wanted : size - start;
        if ((b >> 5) == 4) {
          putOnClipboard(edit, data + start, length);
          SendMessage(edit, WM_PASTE, 0, 0);
        } else {
          std::string text(reinterpret_cast<const char*>(data) + start, length);
          SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        i = start + length - 1;
        break;
      }
      case 6:
        SendMessage(edit, kEditSetSel, 0, MAKELONG(b & 7, (b >> 2) & 7));
        break;
      default:
        SendMessage(edit, (b & 1) ? WM_CUT : WM_COPY, 0, 0);
        break;
    }
  }
  char text[200];
  if (IsWindow(edit) && SendMessage(edit, WM_GETTEXTLENGTH, 0, 0) > 160) __builtin_trap();
  if (IsWindow(edit)) GetWindowText(edit, text, sizeof text);
  PltPumpUntilIdle();
  DestroyWindow(edit);
  return 0;
}

// PLTDLL message texts, message boxes and the hourglass.
#include "base/messages.h"

#include <cstdarg>
#include <cstring>

#include "base/format.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "user.h"
#include "user/dialog.h"

namespace {

// Fetches numbered messages from "BNCMSG" resources, formats them, shows them in message boxes,
// and keeps the nested wait cursor. _MSGDISP loads an entry through loadMessage, fills in its
// arguments and passes the result to MSGDODISP, which ends in MSGBOX. MSGBOX reads the shared
// nesting count, takes the hourglass down while the box is open and puts it back afterwards.
// HOURGLASSON and HOURGLASSOFF must be called in pairs, since mouse capture and cursor change only
// when the count leaves or reaches zero.
WORD hourglassCount = 0;  // library-wide nesting count
HWND hourglassWindow = 0;  // the focus window when the count went from 0 to 1

constexpr int kLoadedTextSize = 200;
constexpr int kFormattedTextSize = 300;
constexpr int kDebugTextSize = 204;

void loadFailure(LPCSTR text) { MessageBox(0, text, "LoadMsg", MB_SYSTEMMODAL | MB_ICONSTOP | MB_OK); }

// MSGLOAD with a limit on the text copied (size bytes with the terminator).
LPSTR loadMessage(HINSTANCE instance, WORD number, LPSTR text, size_t size, LPSTR caption, LPWORD type,
                  LPWORD flags) {
  char name[16];
  // The quotient picks the resource that holds the message, so quotient 3 gives "msg0003".
  wsprintf(name, "msg%04d", number / kMessagesPerResource);
  HRSRC found = FindResource(instance, name, "BNCMSG");
  HGLOBAL loaded = found == 0 ? 0 : LoadResource(instance, found);
  if (loaded == 0) {
    char message[64];
    wsprintf(message, "Unable to find message number %d", number);
    loadFailure(message);
    return nullptr;
  }
  platform::LockedBlock<const uint8_t> locked(loaded);
  const uint8_t* bytes = locked.get();
  if (bytes == nullptr) {
    FreeResource(loaded);
    loadFailure("Unable to lock message resource");
    return nullptr;
  }
  pltdll::MessageEntry entry;
  bool present = pltdll::findMessageEntry(bytes, SizeofResource(instance, found), number, entry);
  if (present) {
    // The entry's text has no terminator, so one byte is kept back for it: a 200-byte buffer takes
    // at most 199 characters.
    size_t length = entry.textLength < size - 1 ? entry.textLength : size - 1;
    std::memcpy(text, entry.text, length);
    text[length] = '\0';
    size_t captionLength = kMessageCaptionSize - 1;
    // The stored caption is padded with blanks. They are trimmed from the end, and a caption of
    // blanks alone becomes an empty string.
    std::memcpy(caption, entry.caption, captionLength);
    while (captionLength > 0 && caption[captionLength - 1] == ' ') --captionLength;
    caption[captionLength] = '\0';
    *type = entry.type;
    *flags = entry.flags;
  }
  // The entry points into the locked bytes, so the block may be unlocked only after text and
  // caption are copied.
  locked.unlock();
  FreeResource(loaded);
  // A number that is not in a loaded resource gives null without a box, and the caller's buffers
  // stay as they were.
  return present ? text : nullptr;
}

void hourglassLimit(LPCSTR text) { MessageBox(GetFocus(), text, nullptr, MB_ICONEXCLAMATION | MB_OK); }

}  // namespace

namespace pltdll {
SHORT showDebugBox(LPCSTR text) {
  return static_cast<SHORT>(MessageBox(0, text, "Debug", MB_SYSTEMMODAL | MB_ICONEXCLAMATION | MB_OK));
}
}  // namespace pltdll

PLT_API LPSTR MSGLOAD(HINSTANCE instance, WORD number, LPSTR text, LPSTR caption, LPWORD type, LPWORD flags) {
  return loadMessage(instance, number, text, 65536, caption, type, flags);
}

PLT_API SHORT MSGDODISP(LPCSTR text, LPCSTR caption, WORD type, WORD flags) {
  if (flags & kMessageBeepFlag) MessageBeep(0);
  return MSGBOX(text, caption, type);
}

PLT_API SHORT _MSGDISP(HINSTANCE instance, WORD number, ...) {
  char text[kLoadedTextSize];
  char caption[kMessageCaptionSize];
  WORD type = 0, flags = 0;
  if (loadMessage(instance, number, text, sizeof text, caption, &type, &flags) == nullptr) return 0;
  char formatted[kFormattedTextSize];
  va_list arguments;
  va_start(arguments, number);
  pltdll::formatBounded(formatted, sizeof formatted, text, arguments);
  va_end(arguments);
  return MSGDODISP(formatted, caption, type, flags & 0xFF);
}

PLT_API SHORT MSGBOX(LPCSTR text, LPCSTR caption, WORD type) {
  // The count is saved first because each HOURGLASSOFF lowers it. With 2 levels there are two
  // calls down and, after the box, two calls up.
  WORD levels = hourglassCount;
  for (WORD i = 0; i < levels; ++i) HOURGLASSOFF();
  int answer = MessageBox(GetFocus(), text, caption, type);
  // The first of these calls reads the focus again, so the capture goes to the window that has it
  // after the box has closed.
  for (WORD i = 0; i < levels; ++i) HOURGLASSON();
  return static_cast<SHORT>(answer);
}

PLT_API void HOURGLASSON() {
  // One more step would wrap the 16-bit count to 0 and lose every open level.
  if (hourglassCount == 0xFFFF) {
    hourglassLimit("HourGlassOn Overflow Count");
    return;
  }
  if (++hourglassCount == 1) {
    hourglassWindow = GetFocus();
    if (hourglassWindow != 0) SetCapture(hourglassWindow);
    SetCursor(LoadCursor(0, IDC_WAIT));
  }
}

PLT_API void HOURGLASSOFF() {
  if (hourglassCount == 0) {
    hourglassLimit("HourGlassOff Underflow Count");
    return;
  }
  if (--hourglassCount == 0) {
    // The capture is given back only if there was a focus window to take it.
    if (hourglassWindow != 0) ReleaseCapture();
    hourglassWindow = 0;
    SetCursor(LoadCursor(0, IDC_ARROW));
  }
}

PLT_API WORD HOURGLASSCOUNT() { return hourglassCount; }

PLT_API SHORT _DEBUG(LPCSTR format, ...) {
  char text[kDebugTextSize];
  va_list arguments;
  va_start(arguments, format);
  pltdll::formatBounded(text, sizeof text, format, arguments);
  va_end(arguments);
  return pltdll::showDebugBox(text);
}

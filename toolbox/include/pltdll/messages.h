// PLTDLL talking to the user: numbered message texts in "BNCMSG" resources, message boxes that
// never show the hourglass, and the nesting hourglass.
//
// A "BNCMSG" resource named "msg%04d" (message number / 20) holds 20 entries, all words 16-bit
// little-endian: at 2 the 20 message numbers, at 42 their box types (MB_ values), at 82 their
// flag words (bit 0: beep first), at 122 their text offsets counted from 202, at 162 their
// lengths (text length + 60). Entry i's text lies at 202 + offset, then one separator byte, then
// its caption of 60 characters padded with blanks.
#pragma once

#include "wintypes.h"

constexpr int kMessagesPerResource = 20;
constexpr int kMessageCaptionSize = 61;  // the caption buffer of MSGLOAD
constexpr WORD kMessageBeepFlag = 0x0001;

// Loads message `number` of module `instance`: the text (terminated) into `text`, the caption
// (terminated, trailing blanks removed) into `caption` (61 bytes), the box type and the flags.
// Returns text, or null: a missing resource shows "Unable to find message number %d" (and one
// that cannot be locked "Unable to lock message resource") in a system-modal box captioned
// "LoadMsg"; a number that is not among the resource's entries, or a damaged resource, answers
// null without a box. `text` must hold the entry's text length + 1 bytes.
PLT_API LPSTR MSGLOAD(HINSTANCE instance, WORD number, LPSTR text, LPSTR caption, LPWORD type, LPWORD flags);
// Beeps when bit 0 of flags is set, then shows the box through MSGBOX; the box's answer.
PLT_API SHORT MSGDODISP(LPCSTR text, LPCSTR caption, WORD type, WORD flags);
// Loads the message (up to 199 characters), formats it with the arguments (up to 299 characters)
// and shows it with MSGDODISP; the box's answer, or 0 when the message could not be loaded.
PLT_API SHORT _MSGDISP(HINSTANCE instance, WORD number, ...);
// Switches the hourglass off as often as its count says, shows a box owned by the focus window,
// switches it on again as often; the box's answer.
PLT_API SHORT MSGBOX(LPCSTR text, LPCSTR caption, WORD type);
// One level up: the first remembers the focus window, captures the mouse for it and shows the
// wait cursor. At the count 0xFFFF it shows "HourGlassOn Overflow Count" and changes nothing.
PLT_API void HOURGLASSON();
// One level down: at zero the capture is released and the arrow shown. At 0 it shows
// "HourGlassOff Underflow Count" and changes nothing.
PLT_API void HOURGLASSOFF();
PLT_API WORD HOURGLASSCOUNT();
// Formats into a text of at most 203 characters and shows it in a system-modal box captioned
// "Debug" with the exclamation icon; the box's answer.
PLT_API SHORT _DEBUG(LPCSTR format, ...);

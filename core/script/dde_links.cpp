// Objects of a form linked to, requested from and poked to a DDE server by a link string (DDELink,
// DDERequest, DDEPoke), hot-link updates, and the clipboard's paste link (see dde_client.h).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dde.h"
#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "script/dde_client.h"
#include "script/dde_data_block.h"
#include "script/value_stack.h"
#include "win16.h"

namespace plt::script {

namespace {

// With the closing NUL, pasteLinkText writes at most 128 bytes, so its caller's buffer must hold
// that many.
constexpr size_t kPasteLinkBytes = 127;
constexpr char kFailureCaption[] = "DDE failure";

// Appends from `at` up to a blank or `end` (or the text's end) to `out`; returns where the part
// ended, past `end`.
const char* takePart(const char* at, char end, std::string* out) {
  while (*at != '\0' && *at != ' ' && *at != end) out->push_back(*at++);
  // The separator is stepped over, but a blank or the text's end is not. The test for a NUL `end`
  // keeps the last part from moving past the terminator.
  return *at == end && end != '\0' ? at + 1 : at;
}

// The clipboard format of an object's link: text; a picture box's bitmap or metafile picture;
// Csv for any object; always text for the whole form.
WORD linkFormat(int16_t index, WORD kind, int format) {
  // The whole form is settled first, so no `format` value can give it anything but text.
  if (index < 0) return CF_TEXT;
  if (format == 3) return static_cast<WORD>(ddeFormat(kDdeCsv));
  // Formats 1 and 2 count only for a picture box; with another kind of object they fall through to
  // text.
  if (kind == kKindPicture && format == 1) return CF_BITMAP;
  if (kind == kKindPicture && format == 2) return CF_METAFILEPICT;
  return CF_TEXT;
}

// Data arrived for the form (index -1: its edit boxes, as TAB-separated text) or an object (with
// the data-arrived event).
void deliver(HWND formWindow, int16_t index, HANDLE data, WORD dataFormat) {
  // Callers may pass a failed result straight in. Otherwise the handle is given away here, and
  // they must not use its contents afterwards.
  if (data == 0) return;
  if (index < 0) {
    if (dataFormat == kDataText) {
      SETFORMDATAFROMTEXT(formOfWindow(formWindow), data);
    } else {
      // A form takes only text, so a picture that arrives for it is freed here.
      FREEOBJECTDATA(data, 0, dataFormat);
    }
    return;
  }
  _SETDATA(formWindow, index, data, dataFormat, 1);
}

// The conversation of the task's hot link with these parts, 0 when there is none.
HWND existingLink(HWND formWindow, int16_t index, WORD format, const DdeLinkParts& link) {
  for (auto& [window, c] : ddeState().conversations) {
    // Conversations without an active advise are passed over. The names are compared without
    // regard to case, so "excel" finds a link made as "Excel".
    if (c.adviseActive && c.formWindow == formWindow && c.objectIndex == index && c.format == format &&
        lstrcmpi(c.application, link.application.c_str()) == 0 && lstrcmpi(c.topic, link.topic.c_str()) == 0 &&
        lstrcmpi(c.item, link.item.c_str()) == 0) {
      return window;
    }
  }
  return 0;
}

// Posts a request whose answer arrives as a hot-link update.
void askForUpdate(HWND conversation, const char* item) {
  DdeConversation* record = ddeConversation(conversation);
  ATOM atom = GlobalAddAtom(item);
  if (record == nullptr || !PostMessage(record->server, WM_DDE_REQUEST, conversation, MAKELONG(record->format, atom))) {
    // A posted request hands the atom to the server's side of the exchange; only when nothing was
    // posted must it be deleted here.
    GlobalDeleteAtom(atom);
  }
}

// Answers the conversation's window as the link's number, or 0. Linking the same parts twice
// reuses the first conversation and only asks for fresh data.
int32_t link(HWND formWindow, int16_t index, WORD format, const DdeLinkParts& parts) {
  if (HWND existing = existingLink(formWindow, index, format, parts)) {
    askForUpdate(existing, parts.item.c_str());
    return static_cast<int32_t>(existing);
  }
  HWND conversation = DDEINITIATE(formWindow, parts.application.c_str(), parts.topic.c_str());
  if (conversation == 0) return 0;
  if (!ddeAdvise(conversation, parts.item.c_str(), format)) {
    // Without an accepted advise the conversation would bring no updates, so it is ended at once.
    DDETERMINATE(conversation);
    return 0;
  }
  DdeConversation* record = ddeConversation(conversation);
  // ddeHotLinkData finds its target through these two fields, so they are set before the first
  // update is asked for.
  record->formWindow = formWindow;
  record->objectIndex = index;
  askForUpdate(conversation, parts.item.c_str());
  return static_cast<int32_t>(conversation);
}

// Uses a conversation for a single answer and ends it before delivering, so it is over when the
// object's event runs. A result of 1 means that data came, not that the object took it.
int32_t request(HWND formWindow, int16_t index, WORD format, const DdeLinkParts& parts) {
  HWND conversation = DDEINITIATE(formWindow, parts.application.c_str(), parts.topic.c_str());
  if (conversation == 0) return 0;
  WORD dataFormat = 0;
  HANDLE data = ddeRequestObjectData(conversation, parts.item.c_str(), format, &dataFormat);
  DDETERMINATE(conversation);
  deliver(formWindow, index, data, dataFormat);
  return data != 0 ? 1 : 0;
}

int32_t poke(HWND formWindow, int16_t index, const DdeLinkParts& parts) {
  HGLOBAL record = formOfWindow(formWindow);
  HGLOBAL text = index < 0 ? GETFORMDATATEXT(record) : GETOBJECTDATATEXT(record, index, '\t');
  // An object without text pokes the empty text instead of failing.
  if (text == 0) text = NEWTEXTHANDLE("");
  platform::LockedBlock<const char> bytes(text);
  if (!bytes) return 0;
  int32_t ack = 0;
  if (HWND conversation = DDEINITIATE(formWindow, parts.application.c_str(), parts.topic.c_str())) {
    ack = DDEPOKETEXT(conversation, parts.item.c_str(), bytes.get());
    DDETERMINATE(conversation);
  }
  // The lock must go before the block is freed; `bytes` would otherwise hold it until the function
  // returns.
  bytes.unlock();
  GlobalFree(text);
  return ack;
}

// The box has no owner window, so MB_TASKMODAL is what disables the task's windows while it is up.
void failure(const char* text) { MessageBox(0, text, kFailureCaption, MB_OK | MB_ICONSTOP | MB_TASKMODAL); }

}  // namespace

// "Excel|Sheet1!R1C1" gives "Excel", "Sheet1" and "R1C1"; "Excel|Sheet1" leaves the item empty,
// and "Excel" alone leaves topic and item empty.
DdeLinkParts splitDdeLink(const char* text) {
  DdeLinkParts parts;
  const char* at = takePart(text, '|', &parts.application);
  at = takePart(at, '!', &parts.topic);
  takePart(at, '\0', &parts.item);
  return parts;
}

int32_t ddeObjectLink(HWND formWindow, const char* object, const char* linkText, int format, DdeObjectMode mode) {
  int16_t index = -1;
  WORD kind = 0;
  // isObjectIdPointer is asked first, so a value it accepts is not read as a string here. A null
  // or empty name means the whole form, index -1.
  if (object != nullptr && (isObjectIdPointer(object) || object[0] != '\0')) {
    index = _FINDOBJECT(formWindow, object, &kind, nullptr);
    // An unknown object must stop here, since a negative index would be taken for the whole form
    // further on.
    if (index < 0) return 0;
  }
  WORD clipboardFormat = linkFormat(index, kind, format);
  DdeLinkParts parts = splitDdeLink(linkText != nullptr ? linkText : "");
  DdeState& state = ddeState();
  // A call that arrives while another is in progress is refused, not nested. An empty item is let
  // through; only application and topic are required.
  if (parts.application.empty() || parts.topic.empty() || state.busy) return 0;
  state.busy = true;
  int32_t result = 0;
  switch (mode) {
    case DdeObjectMode::kLink: result = link(formWindow, index, clipboardFormat, parts); break;
    case DdeObjectMode::kRequest: result = request(formWindow, index, clipboardFormat, parts); break;
    case DdeObjectMode::kPoke: result = poke(formWindow, index, parts); break;
  }
  // The workers return to this point on failure too. If the flag stayed set, every later call
  // would answer 0.
  ddeState().busy = false;
  return result;
}

void ddeHotLinkData(HWND conversation, HGLOBAL block, WORD itemAtom) {
  // The acknowledgement comes first because takeDdeObjectData frees the block when its release bit
  // is set.
  acknowledgeDdeData(conversation, block, itemAtom);
  DdeConversation* record = ddeConversation(conversation);
  if (record == nullptr) return;
  HWND formWindow = record->formWindow;
  int16_t index = record->objectIndex;
  WORD dataFormat = 0;
  HANDLE data = takeDdeObjectData(block, record->format, &dataFormat);
  if (formWindow == 0 || !IsWindow(formWindow)) {
    // The form has closed since the link was made, so nobody else will take the converted data.
    if (data != 0) FREEOBJECTDATA(data, 0, dataFormat);
    return;
  }
  deliver(formWindow, index, data, dataFormat);
}

void endFormDdeLinks(HWND formWindow) {
  // The windows are collected first, so the table is not being walked while its conversations are
  // ended.
  std::vector<HWND> linked;
  for (auto& [window, c] : ddeState().conversations) {
    if (c.adviseActive && c.formWindow == formWindow) linked.push_back(window);
  }
  for (HWND window : linked) {
    DDETERMINATE(window);
    // Ending the conversation may already have destroyed its window, hence the test.
    if (IsWindow(window)) DestroyWindow(window);
  }
}

int pasteLinkText(char* text) {
  text[0] = '\0';
  if (!OpenClipboard(GetFocus())) {
    failure("Cannot open clipboard");
    return 0;
  }
  HANDLE data = GetClipboardData(ddeFormat(kDdeLink));
  size_t length = 0;
  {
    platform::LockedBlock<const char> bytes(data);
    if (!bytes) {
      // Closed before the message box, so other programs can use the clipboard while the box
      // waits.
      CloseClipboard();
      failure("Cannot render clipboard in Link format");
      return 0;
    }
    DWORD size = GlobalSize(data);
    // The last byte is left out as the terminator: a 20-byte block gives 19 characters, a 500-byte
    // block 127. Size 0 is handled apart because `size - 1` would wrap round.
    length = size == 0 ? 0 : std::min<size_t>(kPasteLinkBytes, size - 1);
    std::memcpy(text, bytes.get(), length);
    text[length] = '\0';
  }
  CloseClipboard();
  // "application\0topic\0item": the first two NULs become blanks.
  for (size_t i = 0, blanks = 0; i < length && blanks < 2; ++i) {
    if (text[i] == '\0') {
      text[i] = ' ';
      ++blanks;
    }
  }
  return 1;
}

}  // namespace plt::script

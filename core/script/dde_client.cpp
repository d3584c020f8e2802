// The DDE client of scripts (see dde_client.h).
#include "script/dde_client.h"

#include <cstring>

#include "dde.h"
#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "model/task_state.h"
#include "script/dde_data_block.h"
#include "script/value_stack.h"
#include "win16.h"

namespace plt::script {

namespace {

// Runs DDE conversations as synchronous calls over posted messages. DDEINITIATE broadcasts an
// initiate, and the server's answer creates the conversation record that the other calls look up
// by window. Each exchange posts to the recorded server and then pumps the task's messages in
// awaitServer, so other windows keep working and the conversation itself may vanish during the
// wait. Messages that no wait claims reach ddeWindowProc, which feeds hot links and answers a
// server's terminate. Atoms and memory blocks change owner with a successful post or
// acknowledgement, and the failure branches follow from that.
constexpr char kClassName[] = "PltDDE";
constexpr UINT kWaitTimer = 0x7DDE;
constexpr HWND kBroadcast = 0xFFFF;
// Bit 15 of the status word in an acknowledgement: 0x8000 is positive, 0x0000 negative, and the
// other bits are ignored.
constexpr WORD kStatusAck = 0x8000;

LRESULT ddeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool registerClass() {
  // A class can be registered only once per instance, so an existing registration counts as
  // success.
  WNDCLASS existing;
  HINSTANCE instance = task().host.instance;
  if (GetClassInfo(instance, kClassName, &existing)) return true;
  WNDCLASS wc{};
  wc.style = CS_VREDRAW | CS_HREDRAW;
  wc.lpfnWndProc = ddeWindowProc;
  wc.cbWndExtra = 2;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(0, IDI_APPLICATION);
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kClassName;
  return RegisterClass(&wc) != 0;
}

HWND makeWindow(HWND parent, const char* title) {
  if (!registerClass()) return 0;
  ddeFormat(kDdeLink);  // the task's DDE clipboard formats
  return CreateWindow(kClassName, title, WS_CHILD, 0, 0, 20, 20, parent, 1, task().host.instance, nullptr);
}

// Copies at most 60 characters and the NUL; atom 0 gives an empty name.
void atomName(ATOM atom, char* name) {
  name[0] = '\0';
  if (atom != 0) GlobalGetAtomName(atom, name, static_cast<int>(kDdeNameRoom));
}

// Global string atoms start at 0xC000 and are reference counted. Lower values, 0 included, are
// integer atoms or no atom and have nothing to release.
void deleteItemAtom(WORD atom) {
  if (atom > 0xBFFF) GlobalDeleteAtom(atom);
}

// An answer to the initiate: the first one opens the conversation, a further one is refused.
void takeInitiateAnswer(HWND window, HWND server, LPARAM lParam) {
  DdeState& state = ddeState();
  ATOM application = LOWORD(lParam), topic = HIWORD(lParam);
  // The record is created here, not in DDEINITIATE, so a window whose initiate nobody answered
  // never has one. A later answer leaves the first server in place.
  if (++state.answers == 1) {
    DdeConversation& conversation = state.conversations[window];
    atomName(application, conversation.application);
    atomName(topic, conversation.topic);
    conversation.server = server;
  } else {
    MessageBox(0, "More than one response", nullptr, MB_OK | MB_TASKMODAL);
  }
  // These references came with the answer. DDEINITIATE releases its own two separately, after the
  // broadcast.
  if (application != 0) GlobalDeleteAtom(application);
  if (topic != 0) GlobalDeleteAtom(topic);
}

LRESULT ddeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DdeState& state = ddeState();
  switch (message) {
    case WM_DDE_ACK:
      // During an initiate, lParam holds the application and topic atoms; in any other
      // acknowledgement its low word is the status. Only `initiating` tells the two layouts apart.
      if (state.initiating == window) {
        takeInitiateAnswer(window, static_cast<HWND>(wParam), lParam);
      } else if ((LOWORD(lParam) & kStatusAck) == 0) {
        MessageBeep(0);
        MessageBox(0, "No Ack", "DDE failure", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
      }
      return 0;
    case WM_DDE_DATA:
      // Data that answers a request is normally taken by awaitServer before dispatch, so what
      // arrives here is treated as a hot link update.
      if (ddeConversation(window) != nullptr) ddeHotLinkData(window, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_DDE_TERMINATE:
      if (DdeConversation* conversation = ddeConversation(window)) {
        if (conversation->terminatePending) {
          // Another wait took the server's answer: give it back to the terminate that waits.
          conversation->terminatePending = false;
          PostMessage(window, WM_DDE_TERMINATE, wParam, lParam);
        } else {
          // The server ended the conversation itself. The reply must go out before DestroyWindow,
          // because WM_DESTROY erases the record that `conversation` points to.
          PostMessage(conversation->server, WM_DDE_TERMINATE, window, 0);
          DestroyWindow(window);
        }
      }
      return 0;
    case WM_DESTROY:
      // The only place where records are removed: destroying a conversation window by any route
      // ends its record. Clearing the owner lets the next DDEINITIATE make a new one.
      state.conversations.erase(window);
      if (window == state.owner) state.owner = 0;
      return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

// Dispatches the task's messages until the server of the conversation posts one of the awaited
// messages (given in `got`); false at the wait limit or on WM_QUIT, which is posted again.
bool awaitServer(HWND window, UINT first, UINT second, MSG* got) {
  DdeConversation* conversation = ddeConversation(window);
  if (conversation == nullptr) return false;
  // Copied because a dispatched message can destroy the window and its record while the loop runs.
  HWND server = conversation->server;
  SetTimer(window, kWaitTimer, ddeState().waitLimit, nullptr);
  bool answered = false;
  MSG msg;
  while (true) {
    // Takes messages for all windows of the task, not just this one, so any handler may run inside
    // the wait. Callers must look up their record again afterwards.
    if (!GetMessage(&msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.hwnd == window && msg.message == WM_TIMER && msg.wParam == kWaitTimer) break;
    // A matching message is not dispatched: the caller takes over its atom and data block. The
    // sender is compared too, so a message of the same kind from another window goes the normal
    // way.
    if (msg.hwnd == window && (msg.message == first || msg.message == second) &&
        static_cast<HWND>(msg.wParam) == server) {
      *got = msg;
      answered = true;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // The window may have been destroyed by a message dispatched above.
  if (IsWindow(window)) KillTimer(window, kWaitTimer);
  return answered;
}

// Waits for the acknowledgement; true when it is positive. The item atom it carries is deleted.
bool awaitAck(HWND window, bool itemAtom) {
  // One message is awaited, so it is passed as both alternatives. A timeout and a negative answer
  // both give false, and callers cannot tell them apart.
  MSG msg;
  if (!awaitServer(window, WM_DDE_ACK, WM_DDE_ACK, &msg)) return false;
  if (itemAtom) deleteItemAtom(HIWORD(msg.lParam));
  return (LOWORD(msg.lParam) & kStatusAck) != 0;
}

// The sender's window goes in wParam so that the server knows where to reply. On false nothing was
// handed over, and the caller still owns the atom and block in lParam.
bool post(HWND window, UINT message, LPARAM lParam) {
  DdeConversation* conversation = ddeConversation(window);
  return conversation != nullptr && PostMessage(conversation->server, message, window, lParam);
}

// A shareable block of the flags word, the format and the text with its NUL.
HGLOBAL textBlock(WORD flags, WORD format, const char* text, size_t header) {
  size_t length = std::strlen(text);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, header + length + 1);
  platform::LockedBlock<> locked(block);
  uint8_t* bytes = locked.get();
  if (bytes == nullptr) {
    if (block != 0) GlobalFree(block);
    return 0;
  }
  // Execute passes header 0 and sends the bare command; poke passes 4. Words are stored low byte
  // first: "AB" with DDE_FRELEASE (0x2000) and CF_TEXT (1) becomes 00 20 01 00 41 42 00, 7 bytes.
  if (header == 4) {
    bytes[0] = static_cast<uint8_t>(flags);
    bytes[1] = static_cast<uint8_t>(flags >> 8);
    bytes[2] = static_cast<uint8_t>(format);
    bytes[3] = static_cast<uint8_t>(format >> 8);
  }
  std::memcpy(bytes + header, text, length + 1);
  return block;
}

// Posts a request for the item in the format and waits: the data block of the answer, 0 when the
// server refused or did not answer. The answer is acknowledged when the server asks for it.
HGLOBAL requestData(HWND conversation, const char* item, WORD format) {
  if (ddeConversation(conversation) == nullptr) return 0;
  ATOM atom = GlobalAddAtom(item);
  if (!post(conversation, WM_DDE_REQUEST, MAKELONG(format, atom))) {
    GlobalDeleteAtom(atom);
    return 0;
  }
  MSG msg;
  if (!awaitServer(conversation, WM_DDE_ACK, WM_DDE_DATA, &msg)) return 0;
  WORD answerAtom = HIWORD(msg.lParam);
  // An acknowledgement in place of data means that the server has nothing to give for this item or
  // format.
  if (msg.message == WM_DDE_ACK) {
    deleteItemAtom(answerAtom);
    return 0;
  }
  // This settles only the item atom. The block itself is left to takeDdeDataText or
  // takeDdeObjectData, which free it when its flags ask for that.
  acknowledgeDdeData(conversation, LOWORD(msg.lParam), answerAtom);
  return LOWORD(msg.lParam);
}

}  // namespace

DdeState& ddeState() { return task().dde.get<DdeState>(); }

// The pointer survives the adding of other conversations, since map nodes do not move, but not the
// WM_DESTROY of its own window.
DdeConversation* ddeConversation(HWND window) {
  auto found = ddeState().conversations.find(window);
  return found != ddeState().conversations.end() ? &found->second : nullptr;
}

HWND DDEINITIATE(HWND formWindow, const char* application, const char* topic) {
  if (application[0] == '\0') return 0;
  if (topic[0] == '\0') topic = "System";
  DdeState& state = ddeState();
  // The owner is made once and shared by later conversations, so `formWindow` matters only while
  // there is none.
  if (state.owner == 0 && formWindow != 0) state.owner = makeWindow(formWindow, "System");
  if (state.owner == 0) return 0;
  HWND window = makeWindow(state.owner, topic);
  if (window == 0) return 0;
  ATOM applicationAtom = GlobalAddAtom(application), topicAtom = GlobalAddAtom(topic);
  state.initiating = window;
  state.answers = 0;
  // SendMessage returns only after the receiving windows have handled the initiate. Answers sent
  // from there are already counted in `answers`, so no wait is needed.
  SendMessage(kBroadcast, WM_DDE_INITIATE, window, MAKELONG(applicationAtom, topicAtom));
  state.initiating = 0;
  GlobalDeleteAtom(applicationAtom);
  GlobalDeleteAtom(topicAtom);
  if (state.answers == 0) {
    DestroyWindow(window);
    return 0;
  }
  return window;
}

int DDETERMINATE(HWND conversation) {
  DdeConversation* record = ddeConversation(conversation);
  if (record == nullptr) return 0;
  if (record->adviseActive) {
    // Cleared before the wait: if the server does not agree and 0 is returned, a second call skips
    // the unadvise and goes straight to the terminate.
    record->adviseActive = false;
    ATOM atom = record->item[0] != '\0' ? GlobalAddAtom(record->item) : 0;
    if (!post(conversation, WM_DDE_UNADVISE, MAKELONG(0, atom))) {
      if (atom != 0) GlobalDeleteAtom(atom);
    } else if (!awaitAck(conversation, true)) {
      return 0;
    }
    // The wait may have dispatched a terminate from the server, which destroys the window and
    // erases the record.
    record = ddeConversation(conversation);
    if (record == nullptr) return 0;
  }
  record->terminatePending = true;
  if (post(conversation, WM_DDE_TERMINATE, 0)) {
    MSG msg;
    // The result is ignored on purpose: the window is destroyed and 1 returned even when the
    // server stays silent until the wait limit.
    awaitServer(conversation, WM_DDE_TERMINATE, WM_DDE_TERMINATE, &msg);
  }
  if (IsWindow(conversation)) DestroyWindow(conversation);
  return 1;
}

int DDESENDEXECUTE(HWND conversation, const char* command) {
  if (ddeConversation(conversation) == nullptr) return 0;
  HGLOBAL block = textBlock(0, 0, command, 0);
  if (block == 0) return 0;
  bool ack = post(conversation, WM_DDE_EXECUTE, MAKELONG(0, block)) && awaitAck(conversation, false);
  // An execute block stays with the sender, so it is freed whatever the answer was.
  GlobalFree(block);
  return ack ? 1 : 0;
}

int DDEREQUESTTEXT(HWND conversation, const char* item, char* text) {
  text[0] = '\0';
  HGLOBAL block = requestData(conversation, item, CF_TEXT);
  return block != 0 && takeDdeDataText(block, text) ? 1 : 0;
}

HANDLE ddeRequestObjectData(HWND conversation, const char* item, WORD format, WORD* dataFormat) {
  *dataFormat = 0;
  HGLOBAL block = requestData(conversation, item, format);
  return block != 0 ? takeDdeObjectData(block, format, dataFormat) : 0;
}

void acknowledgeDdeData(HWND conversation, HGLOBAL block, WORD itemAtom) {
  DdeDataBlock data;
  {
    // The inner scope unlocks the block before the acknowledgement is posted, since the server may
    // then dispose of it.
    platform::LockedBlock<const uint8_t> bytes(block);
    data = readDdeDataBlock(bytes.get(), bytes ? GlobalSize(block) : 0);
  }
  // The item atom either travels back with the acknowledgement or is released here, never both.
  if ((data.flags & DDE_FACKREQ) != 0) {
    post(conversation, WM_DDE_ACK, MAKELONG(kStatusAck, itemAtom));
  } else {
    deleteItemAtom(itemAtom);
  }
}

bool ddeAdvise(HWND conversation, const char* item, WORD format) {
  DdeConversation* record = ddeConversation(conversation);
  if (record == nullptr) return false;
  // Neither an acknowledgement of each change nor deferred updates: the data comes every time.
  HGLOBAL options = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, 4);
  if (platform::LockedBlock<> bytes(options); bytes) {
    putU16(bytes.get(), 2, format);
  } else {
    if (options != 0) GlobalFree(options);
    return false;
  }
  ATOM atom = GlobalAddAtom(item);
  bool ack = false;
  if (post(conversation, WM_DDE_ADVISE, MAKELONG(options, atom))) {
    ack = awaitAck(conversation, true);
  } else {
    GlobalDeleteAtom(atom);
  }
  record = ddeConversation(conversation);
  // The options block passes to the server only with a positive acknowledgement; in every other
  // case it is still ours to free.
  if (!ack || record == nullptr) {
    GlobalFree(options);
    return false;
  }
  record->adviseActive = true;
  record->format = format;
  // Kept because DDETERMINATE builds the unadvise atom from it.
  lstrcpyn(record->item, item, sizeof record->item);
  return true;
}

int DDEPOKETEXT(HWND conversation, const char* item, const char* text) {
  if (ddeConversation(conversation) == nullptr) return 0;
  HGLOBAL block = textBlock(DDE_FRELEASE, CF_TEXT, text, 4);
  if (block == 0) return 0;
  ATOM atom = GlobalAddAtom(item);
  if (!post(conversation, WM_DDE_POKE, MAKELONG(block, atom))) {
    GlobalDeleteAtom(atom);
    GlobalFree(block);
    return 0;
  }
  bool ack = awaitAck(conversation, true);
  // DDE_FRELEASE makes the server free the block once it accepts the poke; without a positive
  // answer that duty stays here.
  if (!ack) GlobalFree(block);
  return ack ? 1 : 0;
}

void terminateAllDde() {
  DdeState& state = ddeState();
  // Posting dispatches nothing, so no WM_DESTROY can erase a record while the map is walked. The
  // answers are not awaited and the windows are left standing.
  for (auto& [window, conversation] : state.conversations) {
    if (window != state.owner && conversation.server != 0) PostMessage(conversation.server, WM_DDE_TERMINATE, window, 0);
  }
}

}  // namespace plt::script

// Support of the DDE tests on running forms: a DDE server window in the process that answers the
// applications "SRV" (any topic), "EXCEL" and "WINWORD" (the topic "System", and the document
// only once a command has opened it), and records what clients asked of it.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dde.h"
#include "kernel/locked_block.h"
#include "running_test_support.h"

namespace plt::testing {

struct DdeServerLog {
  std::string poked, executed, advised, unadvised;
  std::vector<std::string> executes;
  std::vector<std::string> requests;  // "item:format" as asked
  std::map<std::string, std::string> answers;  // text answers by item (others: 250 a, 150 b)
  WORD answerFormat = 0;       // when set, every request is answered in this format
  int terminates = 0;
  bool silent = false;         // answers the initiate, then nothing
  bool quitOnExecute = false;  // the program is asked to quit instead of an answer
  std::map<std::string, bool> documents;  // documents of EXCEL and WINWORD: open, or opened by a command
  int advises = 0;
  HWND advisedClient = 0;
};

inline DdeServerLog& serverLog() {
  static DdeServerLog log;
  return log;
}

inline std::string atomText(ATOM atom) {
  char name[256] = {};
  GlobalGetAtomName(atom, name, sizeof name);
  return name;
}

// Posts WM_DDE_DATA: a text, or for CF_BITMAP a new 2 x 2 bitmap; the client frees it.
inline void postDdeData(HWND server, HWND client, const std::string& item, WORD format, const std::string& text,
                        WORD flags = DDE_FRELEASE) {
  size_t size = format == CF_BITMAP ? 6 : 4 + text.size() + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  platform::LockedBlock<uint8_t> blockLock(block);
  uint8_t* bytes = blockLock.get();
  bytes[0] = static_cast<uint8_t>(flags);
  bytes[1] = static_cast<uint8_t>(flags >> 8);
  bytes[2] = static_cast<uint8_t>(format);
  bytes[3] = static_cast<uint8_t>(format >> 8);
  if (format == CF_BITMAP) {
    static const BYTE bits[4] = {0xFF, 0, 0, 0xFF};
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 8, bits);
    bytes[4] = static_cast<uint8_t>(bitmap);
    bytes[5] = static_cast<uint8_t>(bitmap >> 8);
  } else {
    std::memcpy(bytes + 4, text.c_str(), text.size() + 1);
  }
  blockLock.unlock();
  PostMessage(client, WM_DDE_DATA, server, MAKELONG(block, GlobalAddAtom(item.c_str())));
}

inline bool servesTopic(const std::string& application, const std::string& topic) {
  if (lstrcmpi(application.c_str(), "SRV") == 0) return true;
  if (lstrcmpi(application.c_str(), "EXCEL") != 0 && lstrcmpi(application.c_str(), "WINWORD") != 0) return false;
  for (const auto& [document, open] : serverLog().documents) {
    if (open && lstrcmpi(topic.c_str(), document.c_str()) == 0) return true;
  }
  return lstrcmpi(topic.c_str(), "System") == 0;
}

inline void ack(HWND server, HWND client, bool positive, WORD value) {
  PostMessage(client, WM_DDE_ACK, server, MAKELONG(positive ? 0x8000 : 0, value));
}

inline LRESULT ddeServerProc(HWND server, UINT message, WPARAM wParam, LPARAM lParam) {
  DdeServerLog& log = serverLog();
  HWND client = static_cast<HWND>(wParam);
  switch (message) {
    case WM_DDE_INITIATE: {
      std::string application = atomText(LOWORD(lParam)), topic = atomText(HIWORD(lParam));
      if (servesTopic(application, topic)) {
        SendMessage(client, WM_DDE_ACK, server, MAKELONG(GlobalAddAtom(application.c_str()), GlobalAddAtom(topic.c_str())));
      }
      return 0;
    }
    case WM_DDE_REQUEST: {
      std::string item = atomText(HIWORD(lParam));
      GlobalDeleteAtom(HIWORD(lParam));
      log.requests.push_back(item + ":" + std::to_string(LOWORD(lParam)));
      if (log.silent) return 0;
      auto answer = log.answers.find(item);
      postDdeData(server, client, item, log.answerFormat != 0 ? log.answerFormat : LOWORD(lParam),
                  answer != log.answers.end() ? answer->second : std::string(250, 'a') + std::string(150, 'b'));
      return 0;
    }
    case WM_DDE_ADVISE: {
      HGLOBAL options = LOWORD(lParam);
      platform::LockedBlock<const uint8_t> optionsLock(options);
      const uint8_t* bytes = optionsLock.get();
      log.advised = atomText(HIWORD(lParam)) + ":" + std::to_string(bytes[2] | (bytes[3] << 8));
      optionsLock.unlock();
      GlobalFree(options);
      log.advisedClient = client;
      ++log.advises;
      ack(server, client, true, HIWORD(lParam));
      return 0;
    }
    case WM_DDE_UNADVISE:
      log.unadvised = atomText(HIWORD(lParam));
      log.advisedClient = 0;
      ack(server, client, true, HIWORD(lParam));
      return 0;
    case WM_DDE_POKE: {
      HGLOBAL block = LOWORD(lParam);
      log.poked = atomText(HIWORD(lParam)) + "=" + (platform::LockedBlock<const char>(block).get() + 4);
      GlobalFree(block);
      ack(server, client, true, HIWORD(lParam));
      return 0;
    }
    case WM_DDE_EXECUTE: {
      if (log.quitOnExecute) PostQuitMessage(3);
      if (log.silent) return 0;
      HGLOBAL block = HIWORD(lParam);
      log.executed = platform::LockedBlock<const char>(block).get();
      log.executes.push_back(log.executed);
      for (auto& [document, open] : log.documents) open = open || log.executed.find(document) != std::string::npos;
      ack(server, client, log.executed != "[fail]", block);
      return 0;
    }
    case WM_DDE_TERMINATE:
      ++log.terminates;
      if (!log.silent) PostMessage(client, WM_DDE_TERMINATE, server, 0);
      return 0;
    default: return DefWindowProc(server, message, wParam, lParam);
  }
}

// A running form test with the server window made.
class DdeFormTest : public RunningFormTest {
 protected:
  void SetUp() override {
    RunningFormTest::SetUp();
    serverLog() = DdeServerLog();
    WNDCLASS wc{};
    wc.lpfnWndProc = ddeServerProc;
    wc.hInstance = task().host.instance;
    wc.lpszClassName = "TestDdeServer";
    RegisterClass(&wc);
    server_ = makeServer();
    ASSERT_NE(server_, 0);
  }
  void TearDown() override {
    DestroyWindow(server_);
    RunningFormTest::TearDown();
  }
  HWND makeServer() {
    return CreateWindow("TestDdeServer", "server", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, task().host.instance, nullptr);
  }

  HWND server_ = 0;
};

}  // namespace plt::testing

// The OLE client's server programs: starting one for an object, its request and answer files, and
// the poll of the message loop that completes operations and tells the clients (see ole.h).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "kernel.h"
#include "kernel/registry.h"
#include "ole/ole_internal.h"
#include "user.h"

namespace ole {

struct ServerSession {
  HINSTANCE program = 0;
  std::string requestHost;
  std::string answerHost;
  std::string endHost;
  bool answered = false;
};

namespace {

constexpr int kPollMs = 5;
constexpr DWORD kLargest = 16u << 20;  // sizes beyond this in an answer are refused

std::string hostPath(const std::string& dos) {
  char host[1024] = {};
  return DosToHostPath(dos.c_str(), host, sizeof host) == 0 ? std::string(host) : std::string();
}

bool exists(const std::string& host) {
  struct stat info {};
  return !host.empty() && stat(host.c_str(), &info) == 0;
}

bool readWhole(const std::string& host, std::vector<BYTE>* bytes) {
  std::ifstream in(host, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool writeWhole(const std::string& host, const std::vector<BYTE>& bytes) {
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

void appendText(std::vector<BYTE>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

std::string serverOf(const std::string& className) {
  char value[256] = {};
  LONG size = sizeof value;
  std::string key = className + "\\protocol\\StdFileEditing\\server";
  if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return "";
  return value;
}

// The name a server writes its answer under before renaming it (see ole.h).
std::string partialAnswer(const ServerSession& session) { return session.answerHost + ".part"; }

// The session's files, also a half-written answer of a server that ended while writing it.
void removeFiles(const ServerSession& session) {
  for (const std::string* path : {&session.requestHost, &session.answerHost, &session.endHost})
    if (!path->empty()) unlink(path->c_str());
  if (!session.answerHost.empty()) unlink(partialAnswer(session).c_str());
}

// Takes a waiting answer into the object; true when there was one.
bool takeAnswer(ServerSession& session, LPOLEOBJECT object) {
  if (!exists(session.answerHost)) return false;
  std::vector<BYTE> bytes;
  bool read = readWhole(session.answerHost, &bytes);
  unlink(session.answerHost.c_str());
  Rendering rendering;
  if (!read || !parseAnswer(bytes, &rendering)) return false;
  if (object->type == OT_LINK) rendering.native.clear();  // a link keeps only the picture
  object->rendering = std::move(rendering);
  session.answered = true;
  return true;
}

bool programEnded(const ServerSession& session) { return GetModuleUsage(session.program) == 0; }

void notify(LPOLEOBJECT object, OLE_NOTIFICATION notification) {
  LPOLECLIENT client = object->client;
  if (client != nullptr && client->lpvtbl != nullptr && client->lpvtbl->CallBack != nullptr)
    client->lpvtbl->CallBack(client, notification, object);
}

// The release of the object's pending operation with its result.
void release(LPOLEOBJECT object, OLESTATUS result) {
  std::unique_ptr<PendingOperation> done = std::move(object->pending);
  object->lastMethod = done->method;
  object->lastError = result;
  if (done->session) {
    if (result == OLE_OK && done->opensServer && !programEnded(*done->session)) {
      object->open = true;
      object->openSession = std::move(done->session);
    } else {
      dropSession(done->session.release());
    }
  }
  notify(object, OLE_RELEASE);
  if (object->deleted && !object->pending) freeObject(object);
}

// One object's turn: its pending operation, then its open server.
void pollObject(LPOLEOBJECT object) {
  if (object->pending) {
    PendingOperation& op = *object->pending;
    if (!op.session) {
      release(object, op.result);
      return;
    }
    bool ended = programEnded(*op.session);  // before the answer, as below
    if (takeAnswer(*op.session, object)) {
      release(object, OLE_OK);
      return;
    }
    if (ended) release(object, OLE_ERROR_LAUNCH);
    return;
  }
  if (!object->open || !object->openSession) return;
  ServerSession& session = *object->openSession;
  bool ended = programEnded(session);  // before the answer: a last answer is written before the end
  if (takeAnswer(session, object)) notify(object, OLE_CHANGED);
  if (!ended || !isObject(object)) return;
  dropSession(object->openSession.release());
  object->open = false;
  notify(object, OLE_CLOSED);
}

std::vector<LPOLEOBJECT>& sessionsToPoll() {
  static std::vector<LPOLEOBJECT> objects;
  return objects;
}

int pollServers() {
  std::vector<LPOLEOBJECT> objects = sessionsToPoll();
  sessionsToPoll().clear();
  for (LPOLEOBJECT object : objects)
    if (isObject(object)) pollObject(object);
  for (LPOLEOBJECT object : objects)
    if (isObject(object) && (object->pending || object->open)) {
      bool listed = false;
      for (LPOLEOBJECT o : sessionsToPoll()) listed = listed || o == object;
      if (!listed) sessionsToPoll().push_back(object);
    }
  return sessionsToPoll().empty() ? -1 : kPollMs;
}

void watch(LPOLEOBJECT object) {
  static bool added = false;
  if (!added) PltAddQueuePoll(pollServers);
  added = true;
  for (LPOLEOBJECT o : sessionsToPoll())
    if (o == object) return;
  sessionsToPoll().push_back(object);
}

}  // namespace

OLESTATUS startServer(LPOLEOBJECT object, const char* verb, OLE_RELEASE_METHOD method, bool opensServer) {
  std::string program = serverOf(object->className);
  if (program.empty()) return OLE_ERROR_CLASS;
  char request[144] = {};
  if (GetTempFileName(0, "OLE", 0, request) == 0) return OLE_ERROR_LAUNCH;
  const std::string requestDos = request;
  SessionPtr session(new ServerSession);
  // The server is another process, which knows none of this one's drive letters: it is given
  // host paths, for its two files and for the object's document.
  session->requestHost = hostPath(requestDos);
  session->answerHost = session->requestHost.empty() ? "" : session->requestHost.substr(0, session->requestHost.size() - 4) + ".ANS";
  session->endHost = session->answerHost.empty() ? "" : session->answerHost + ".end";
  // WinExec splits its command line at every blank and knows no quotes: a temporary directory
  // with a blank in its path would give the server other arguments than its two files.
  // (The session's end removes the temporary file.)
  if (session->requestHost.find(' ') != std::string::npos) return OLE_ERROR_LAUNCH;
  std::vector<BYTE> body;
  appendText(body, object->className);
  appendText(body, object->document.empty() ? "" : hostPath(object->document));
  appendText(body, object->item);
  body.insert(body.end(), object->rendering.native.begin(), object->rendering.native.end());
  if (session->requestHost.empty() || !writeWhole(session->requestHost, body)) {
    if (!session->requestHost.empty()) unlink(session->requestHost.c_str());
    else DosDelete(requestDos.c_str());
    session->requestHost.clear();
    return OLE_ERROR_LAUNCH;
  }
  std::string line = program + " " + verb + " " + session->requestHost + " " + session->answerHost;
  HINSTANCE started = WinExec(line.c_str(), SW_SHOWNORMAL);
  if (started < 32) return OLE_ERROR_LAUNCH;  // the session's end removes its files
  session->program = started;
  object->pending = std::make_unique<PendingOperation>();
  object->pending->method = method;
  object->pending->session = std::move(session);
  object->pending->opensServer = opensServer;
  watch(object);
  return OLE_WAIT_FOR_RELEASE;
}

OLESTATUS completeLater(LPOLEOBJECT object, OLE_RELEASE_METHOD method, OLESTATUS result) {
  object->pending = std::make_unique<PendingOperation>();
  object->pending->method = method;
  object->pending->result = result;
  watch(object);
  return OLE_WAIT_FOR_RELEASE;
}

void closeServer(LPOLEOBJECT object) {
  if (!object->openSession) return;
  std::ofstream(object->openSession->endHost).put('\n');
}

void dropSession(ServerSession* session) {
  if (session == nullptr) return;
  if (!session->endHost.empty() && !programEnded(*session)) std::ofstream(session->endHost).put('\n');
  PltWaitForProgram(session->program, 2000);
  removeFiles(*session);
  delete session;
}

bool parseAnswer(const std::vector<BYTE>& bytes, Rendering* rendering) {
  size_t at = 0;
  auto take = [&](DWORD* value) {
    if (bytes.size() - at < 4) return false;
    *value = getDword(bytes.data() + at);
    at += 4;
    return true;
  };
  DWORD size = 0, width = 0, height = 0;
  if (!take(&size) || size > kLargest || size > bytes.size() - at) return false;
  rendering->native.assign(bytes.begin() + at, bytes.begin() + at + size);
  at += size;
  if (!take(&width) || !take(&height) || !take(&size) || size > kLargest || size > bytes.size() - at) return false;
  if (!extentsFit(width, height)) return false;
  rendering->width = static_cast<LONG>(width);
  rendering->height = static_cast<LONG>(height);
  rendering->metafile.assign(bytes.begin() + at, bytes.begin() + at + size);
  return true;
}

void putDword(std::vector<BYTE>& out, DWORD value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

DWORD getDword(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

}  // namespace ole

PLT_API int PltOlePendingOperations() {
  int count = 0;
  for (LPOLEOBJECT object : ole::sessionsToPoll())
    if (ole::isObject(object) && object->pending) ++count;
  return count;
}

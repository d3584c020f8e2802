// Programs: WinExec starts a program of the system by its DOS name, without a shell, and the
// caller waits for its end with GetModuleUsage (as on Windows 3.x) or PltWaitForProgram.
//
// As on Windows 3.x, WinExec returns only once the started program has had its first turn: when
// it first yields (PltProgramReady: its first GetMessage, PeekMessage or Yield) or ends. The two
// processes speak over a pipe: the started program inherits its write end as descriptor
// kReadyDescriptor, named in PELTRA_READY_FD; the layer of a program of this system writes 'S'
// to it as it loads and closes it when the program is ready. Other programs (scripts, programs
// without the layer) never write; WinExec waits for them only a short grace period or their end.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <deque>
#include <thread>

#include "kernel.h"
#include "module_table.h"

extern char** environ;

namespace platform {

namespace {

// Ended programs whose end nobody has collected are kept this long (oldest dropped first), so
// the table does not fill with programs that callers only polled.
constexpr size_t kKeptEndedPrograms = 32;
std::deque<HINSTANCE> endedPrograms;

int exitStatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 255;
}

void forgetOldEndedPrograms(ModuleRegistry& registry) {
  while (endedPrograms.size() > kKeptEndedPrograms) {
    registry.modules.release(endedPrograms.front());
    endedPrograms.pop_front();
  }
}

}  // namespace

bool programRunning(ModuleRegistry& registry, HINSTANCE instance) {
  Module& program = *registry.modules.find(instance);
  if (program.ended) return false;
  int status = 0;
  pid_t reaped = waitpid(program.pid, &status, WNOHANG);
  if (reaped == 0) return true;
  program.ended = true;
  program.exitStatus = reaped == program.pid ? exitStatusOf(status) : 255;  // 255: lost to another reaper
  endedPrograms.push_back(instance);
  forgetOldEndedPrograms(registry);
  return false;
}

}  // namespace

namespace {

constexpr int kReadyDescriptor = 100;
constexpr const char* kReadyVariable = "PELTRA_READY_FD";
// How long WinExec waits for a program that has not announced itself, and for one of this system
// to become ready (a safety limit: Windows 3.x would wait for ever).
constexpr int kAnnounceGraceMs = 2000;
constexpr int kReadyLimitMs = 30000;

// The write end of the pipe to the program that started this one; -1 when there is none.
struct ReadySignal {
  int descriptor = -1;
  ReadySignal() {
    const char* value = std::getenv(kReadyVariable);
    if (!value) return;
    int fd = std::atoi(value);
    unsetenv(kReadyVariable);  // not for the programs this one starts
    if (fd < 3 || fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) return;
    descriptor = fd;
    if (write(descriptor, "S", 1) != 1) PltProgramReady();
  }
};
ReadySignal readySignal;  // announces this program as it loads

bool startsAsElf(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char magic[4] = {};
  bool elf = read(fd, magic, 4) == 4 && std::memcmp(magic, "\x7F" "ELF", 4) == 0;
  close(fd);
  return elf;
}

// Waits on the read end of the ready pipe until the program is ready or has ended (end of file),
// or the limits above pass.
void waitUntilReady(int descriptor) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kAnnounceGraceMs);
  bool announced = false;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return;
    struct pollfd ready = {descriptor, POLLIN, 0};
    int polled = poll(&ready, 1, int(left));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return;
    char byte;
    ssize_t got = read(descriptor, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;  // closed: ready or ended
    if (byte == 'S' && !announced) {
      announced = true;
      deadline = Clock::now() + std::chrono::milliseconds(kReadyLimitMs);
    }
  }
}

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Splits a command line on blanks (spaces and tabs), as DOS does; no quoting.
std::vector<std::string> splitWords(const char* line) {
  std::vector<std::string> words;
  std::string word;
  for (const char* p = line;; ++p) {
    if (*p == '\0' || *p == ' ' || *p == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*p == '\0') break;
    } else {
      word += *p;
    }
  }
  return words;
}

// The environment of the started program: ours, with PELTRA_CMDSHOW set to `cmdShow` and, when
// it gets the ready pipe, PELTRA_READY_FD.
std::vector<std::string> childEnvironment(UINT cmdShow, bool readyPipe) {
  std::vector<std::string> variables;
  for (char** variable = environ; variable && *variable; ++variable)
    if (std::strncmp(*variable, "PELTRA_CMDSHOW=", 15) != 0 && std::strncmp(*variable, "PELTRA_READY_FD=", 16) != 0)
      variables.push_back(*variable);
  variables.push_back("PELTRA_CMDSHOW=" + std::to_string(cmdShow));
  if (readyPipe) variables.push_back(std::string(kReadyVariable) + "=" + std::to_string(kReadyDescriptor));
  return variables;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

HINSTANCE spawnError(int error) {
  switch (error) {
    case ENOENT:
      return 2;
    case ENOEXEC:
    case EACCES:
      return 11;
    default:
      return 8;
  }
}

}  // namespace

PLT_API HINSTANCE WinExec(LPCSTR cmdLine, UINT cmdShow) {
  std::vector<std::string> words = splitWords(cmdLine ? cmdLine : "");
  if (words.empty()) return 20;
  std::string name = platform::moduleStem(words[0].c_str());
  if (name.empty()) return 20;
  std::string directory = platform::programDirectory();
  std::string path = platform::searchFile({directory, directory + "/../bin"}, "PELTRA_BINPATH", platform::lowerCase(name),
                                     isExecutableFile);
  if (path.empty()) return 2;

  words[0] = path;
  std::vector<char*> argv = pointersTo(words);
  int pipe[2] = {-1, -1};
  bool readyPipe = startsAsElf(path) && pipe2(pipe, O_CLOEXEC) == 0;
  std::vector<std::string> environment = childEnvironment(cmdShow, readyPipe);
  std::vector<char*> envp = pointersTo(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (readyPipe) posix_spawn_file_actions_adddup2(&actions, pipe[1], kReadyDescriptor);

  HINSTANCE handle;
  int error;
  {
    platform::ModuleRegistry& registry = platform::moduleRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    platform::Module program;
    program.kind = platform::Module::kProgram;
    program.executable = true;
    program.name = name;
    program.hostPath = path;
    handle = registry.modules.issue(std::move(program));
    pid_t pid = 0;
    error = handle ? posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) : ENOMEM;
    if (handle && error != 0) registry.modules.release(handle);
    if (error == 0) registry.modules.find(handle)->pid = pid;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (readyPipe) {
    close(pipe[1]);
    if (error == 0) waitUntilReady(pipe[0]);
    close(pipe[0]);
  }
  return error == 0 ? handle : spawnError(error);
}

PLT_API void PltProgramReady() {
  if (readySignal.descriptor < 0) return;
  close(readySignal.descriptor);
  readySignal.descriptor = -1;
}

PLT_API int PltWaitForProgram(HINSTANCE instance, DWORD timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  platform::ModuleRegistry& registry = platform::moduleRegistry();
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(registry.mutex);
      platform::Module* program = registry.modules.find(instance);
      if (!program || program->kind != platform::Module::kProgram) return -2;
      if (!platform::programRunning(registry, instance)) {
        int status = program->exitStatus;
        registry.modules.release(instance);
        std::erase(platform::endedPrograms, instance);
        return status;
      }
    }
    if (timeoutMs != PLT_INFINITE && Clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

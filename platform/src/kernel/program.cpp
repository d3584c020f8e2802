// Programs: WinExec starts a program of the system by its DOS name, without a shell, and the
// caller waits for its end with GetModuleUsage (as on Windows 3.x) or PltWaitForProgram.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <thread>

#include "kernel.h"
#include "module_table.h"

extern char** environ;

namespace plt {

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

// The environment of the started program: ours, with PELTRA_CMDSHOW set to `cmdShow`.
std::vector<std::string> childEnvironment(UINT cmdShow) {
  std::vector<std::string> variables;
  for (char** variable = environ; variable && *variable; ++variable)
    if (std::strncmp(*variable, "PELTRA_CMDSHOW=", 15) != 0) variables.push_back(*variable);
  variables.push_back("PELTRA_CMDSHOW=" + std::to_string(cmdShow));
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
  std::string name = plt::moduleStem(words[0].c_str());
  if (name.empty()) return 20;
  std::string directory = plt::programDirectory();
  std::string path = plt::searchFile({directory, directory + "/../bin"}, "PELTRA_BINPATH", plt::lowerCase(name),
                                     isExecutableFile);
  if (path.empty()) return 2;

  words[0] = path;
  std::vector<char*> argv = pointersTo(words);
  std::vector<std::string> environment = childEnvironment(cmdShow);
  std::vector<char*> envp = pointersTo(environment);

  plt::ModuleRegistry& registry = plt::moduleRegistry();
  std::lock_guard<std::mutex> guard(registry.mutex);
  plt::Module program;
  program.kind = plt::Module::kProgram;
  program.executable = true;
  program.name = name;
  program.hostPath = path;
  HINSTANCE handle = registry.modules.issue(std::move(program));
  if (!handle) return 8;
  pid_t pid = 0;
  int error = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data());
  if (error != 0) {
    registry.modules.release(handle);
    return spawnError(error);
  }
  registry.modules.find(handle)->pid = pid;
  return handle;
}

PLT_API int PltWaitForProgram(HINSTANCE instance, DWORD timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  plt::ModuleRegistry& registry = plt::moduleRegistry();
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(registry.mutex);
      plt::Module* program = registry.modules.find(instance);
      if (!program || program->kind != plt::Module::kProgram) return -2;
      if (!plt::programRunning(registry, instance)) {
        int status = program->exitStatus;
        registry.modules.release(instance);
        std::erase(plt::endedPrograms, instance);
        return status;
      }
    }
    if (timeoutMs != PLT_INFINITE && Clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

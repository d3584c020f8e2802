// Tests that run a program of the build: start it with extra environment entries, wait for its end
// with a deadline, read what it wrote to standard error.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace peltra_testing {

// Starts args[0] with args as its arguments and the caller's environment after extraEnv (so
// extraEnv wins), its standard error written to errorFile when one is named; the process id, or -1.
inline pid_t spawnProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                          const std::string& errorFile = "") {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envStrings(extraEnv);
  for (char** e = environ; *e != nullptr; ++e) envStrings.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!errorFile.empty()) posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  return started ? pid : -1;
}

// The exit status (128 when a signal ended it), or -1 when the process still runs after ms.
inline int waitForExit(pid_t pid, int ms) {
  for (int waited = 0; waited <= ms; waited += 20) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

// How a program run to its end went: its exit status as waitForExit answers it (-1: it was killed
// at the deadline) and what it wrote to standard error.
struct ProgramRun {
  int status;
  std::string errors;
};

// Runs the program to its end, killing it after ms; its standard error passes through errorFile.
inline ProgramRun runToEnd(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                           const std::string& errorFile, int ms) {
  pid_t pid = spawnProgram(args, extraEnv, errorFile);
  if (pid <= 0) return {-2, "not started"};
  int status = waitForExit(pid, ms);
  if (status < 0) {
    kill(pid, SIGKILL);
    waitForExit(pid, 5000);
  }
  std::ifstream in(errorFile);
  return {status, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

}  // namespace peltra_testing

/*
 * Starts a temporary PostgreSQL server on first demand and takes it down again, running the
 * server's own programs through the shell. failure() calls start() once and then repeats the
 * stored result; an empty text means that the start succeeded. start() records the folder and the
 * user prefix for stop(), which removes the folder even when the launch failed.
 */
#include "pg_cluster.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace fs = std::filesystem;

std::string commandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
  }
  return output;
}

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  // A quote closes the quoted text, adds an escaped quote and opens it again: it's becomes
  // 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

const std::string& PgCluster::failure() {
  if (!tried_) start();
  return failure_;
}

void PgCluster::stop() {
  if (started_) {
    // An immediate stop skips the orderly shutdown, which is enough because the data is deleted
    // next.
    commandOutput(runAs_ + shellQuoted(bin_ + "/pg_ctl") + " -D " + shellQuoted((folder_ / "data").string()) +
                  " -m immediate -w stop >/dev/null 2>&1");
    started_ = false;
  }
  if (!folder_.empty()) fs::remove_all(folder_);
  folder_.clear();
}

void PgCluster::start() {
  tried_ = true;
  bin_ = commandOutput("pg_config --bindir 2>/dev/null");
  while (!bin_.empty() && isspace(static_cast<unsigned char>(bin_.back()))) bin_.pop_back();
  if (!fs::exists(bin_ + "/initdb")) {
    // Without a usable pg_config the installed versions are searched, and the last one listed
    // wins.
    bin_.clear();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ignored))
      if (fs::exists(entry.path() / "bin/initdb")) bin_ = (entry.path() / "bin").string();
  }
  if (bin_.empty()) {
    failure_ = "no PostgreSQL server programs (initdb) found";
    return;
  }
  folder_ = fs::temp_directory_path() / ("pltpg-" + std::to_string(getpid()));
  fs::create_directories(folder_);
  // initdb refuses to run as root, so the folder and the programs go to another user.
  if (geteuid() == 0) {
    if (system(("chown nobody " + shellQuoted(folder_.string()) + " 2>/dev/null").c_str()) != 0 ||
        system("command -v runuser >/dev/null 2>&1") != 0) {
      failure_ = "running as root and cannot hand a folder to the user nobody";
      return;
    }
    runAs_ = "runuser -u nobody -- ";
  }
  std::string data = shellQuoted((folder_ / "data").string());
  std::string log = shellQuoted((folder_ / "server.log").string());
  std::string init = runAs_ + shellQuoted(bin_ + "/initdb") + " -D " + data +
                     " -U peltra -A trust -E UTF8 --no-locale >/dev/null 2>&1";
  if (system(init.c_str()) != 0) {
    failure_ = "initdb failed";
    return;
  }
  // An empty address list turns TCP off and leaves the Unix socket in the folder.
  std::string options = "-c listen_addresses='' -k " + folder_.string() + " -c fsync=off";
  std::string launch = runAs_ + shellQuoted(bin_ + "/pg_ctl") + " -D " + data + " -l " + log + " -o " +
                       shellQuoted(options) + " -w start >/dev/null 2>&1";
  if (system(launch.c_str()) != 0) {
    failure_ = "the PostgreSQL server did not start (see " + (folder_ / "server.log").string() + ")";
    return;
  }
  started_ = true;
}

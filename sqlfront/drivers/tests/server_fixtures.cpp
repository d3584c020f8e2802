#include "server_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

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
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

namespace {

// The folder of the run's database files, removed when the tests end.
class TestFolder : public ::testing::Environment {
 public:
  TestFolder() : path(fs::temp_directory_path() / ("pltdrivers-" + std::to_string(getpid()))) {
    fs::create_directories(path);
  }
  void TearDown() override { fs::remove_all(path); }
  const fs::path path;
};

fs::path testFolder() {
  static TestFolder* folder = [] {
    auto* made = new TestFolder;
    ::testing::AddGlobalTestEnvironment(made);
    return made;
  }();
  return folder->path;
}

// The local server: one database file for the whole run.
std::string quadDatabase() { return (testFolder() / "parts.db").string(); }
std::string noReason() { return ""; }
std::string noServer() { return ""; }
std::string quadOutput(const std::string& sql) {
  return commandOutput("sqlite3 " + shellQuoted(quadDatabase()) + " " + shellQuoted(sql));
}

// The PostgreSQL cluster, made on first use and stopped when the tests end.
class PgCluster : public ::testing::Environment {
 public:
  static PgCluster& instance() {
    static PgCluster* cluster = [] {
      auto* made = new PgCluster;
      ::testing::AddGlobalTestEnvironment(made);
      return made;
    }();
    return *cluster;
  }

  const std::string& failure() {
    if (!tried_) start();
    return failure_;
  }
  fs::path socketFolder() const { return folder_; }
  const std::string& programs() const { return bin_; }
  const std::string& runAs() const { return runAs_; }

  void TearDown() override {
    if (started_) {
      commandOutput(runAs_ + shellQuoted(bin_ + "/pg_ctl") + " -D " + shellQuoted((folder_ / "data").string()) +
                    " -m immediate -w stop >/dev/null 2>&1");
      started_ = false;
    }
    if (!folder_.empty()) fs::remove_all(folder_);
  }

 private:
  void start() {
    tried_ = true;
    bin_ = commandOutput("pg_config --bindir 2>/dev/null");
    while (!bin_.empty() && isspace(static_cast<unsigned char>(bin_.back()))) bin_.pop_back();
    if (!fs::exists(bin_ + "/initdb")) {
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
    std::string options = "-c listen_addresses='' -k " + folder_.string() + " -c fsync=off";
    std::string launch = runAs_ + shellQuoted(bin_ + "/pg_ctl") + " -D " + data + " -l " + log + " -o " +
                         shellQuoted(options) + " -w start >/dev/null 2>&1";
    if (system(launch.c_str()) != 0) {
      failure_ = "the PostgreSQL server did not start (see " + (folder_ / "server.log").string() + ")";
      return;
    }
    started_ = true;
  }

  bool tried_ = false;
  bool started_ = false;
  std::string failure_;
  std::string bin_;
  std::string runAs_;
  fs::path folder_;
};

std::string pgUnavailable() { return PgCluster::instance().failure(); }
std::string pgServerText() { return "[PG] " + PgCluster::instance().socketFolder().string(); }
std::string pgDatabase() { return "postgres"; }
std::string pgOutput(const std::string& sql) {
  PgCluster& cluster = PgCluster::instance();
  return commandOutput(shellQuoted(cluster.programs() + "/psql") + " -X -q -A -t -h " +
                       shellQuoted(cluster.socketFolder().string()) + " -U peltra -d postgres -c " +
                       shellQuoted(sql));
}

}  // namespace

const ServerUnderTest kQuadServer{"Quad", noReason, noServer, "", "", quadDatabase, quadOutput};
const ServerUnderTest kPgServer{"Pg", pgUnavailable, pgServerText, "peltra", "", pgDatabase, pgOutput};

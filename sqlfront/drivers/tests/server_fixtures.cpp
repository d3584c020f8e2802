/*
 * Fills the two server records with plain functions, so that defining them starts nothing. The
 * database folder and the PostgreSQL cluster are each created by the first call that needs them
 * and registered with gtest, which tears them down after the last test. The output functions go
 * through a shell command instead of the driver, giving the tests a second view of the stored
 * data.
 */
#include "server_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The folder of the run's database files, removed when the tests end.
class TestFolder : public ::testing::Environment {
 public:
  // The process id keeps test runs going on at the same time out of each other's folder.
  TestFolder() : path(fs::temp_directory_path() / ("pltdrivers-" + std::to_string(getpid()))) {
    fs::create_directories(path);
  }
  void TearDown() override { fs::remove_all(path); }
  const fs::path path;
};

fs::path testFolder() {
  static TestFolder* folder = [] {
    // gtest owns a registered environment and deletes it, so this pointer must not be freed here.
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
class PgClusterEnvironment : public ::testing::Environment {
 public:
  // This only creates the object. The server starts in failure(), so pgUnavailable has to be
  // called before pgServerText or pgOutput, which read a folder and a program path that are empty
  // until then.
  static PgCluster& cluster() {
    static PgClusterEnvironment* environment = [] {
      auto* made = new PgClusterEnvironment;
      ::testing::AddGlobalTestEnvironment(made);
      return made;
    }();
    return environment->cluster_;
  }
  // The destructor stops the cluster again when gtest deletes the environment, so stop() has to
  // bear a second call.
  void TearDown() override { cluster_.stop(); }

 private:
  PgCluster cluster_;
};

std::string pgUnavailable() { return PgClusterEnvironment::cluster().failure(); }
std::string pgServerText() { return "[PG] " + PgClusterEnvironment::cluster().socketFolder().string(); }
std::string pgDatabase() { return "postgres"; }
std::string pgOutput(const std::string& sql) {
  PgCluster& cluster = PgClusterEnvironment::cluster();
  // -X ignores a user's psqlrc, and -q, -A and -t leave bare values without headers or padding.
  // The socket folder serves as the host.
  return commandOutput("PGCLIENTENCODING=UTF8 " + shellQuoted(cluster.programs() + "/psql") + " -X -q -A -t -h " +
                       shellQuoted(cluster.socketFolder().string()) + " -U peltra -d postgres -c " +
                       shellQuoted(sql));
}

}  // namespace

const ServerUnderTest kQuadServer{"Quad", noReason, noServer, "", "", quadDatabase, quadOutput};
const ServerUnderTest kPgServer{"Pg", pgUnavailable, pgServerText, "peltra", "", pgDatabase, pgOutput};

// A PostgreSQL cluster of one's own: initdb into a temporary folder and pg_ctl with a Unix socket
// there (no TCP port, no system service), started on first use and stopped by stop(). As root the
// server runs as the user nobody. Used by the driver tests and the SQL benchmark.
#pragma once

#include <filesystem>
#include <string>

// The output of a shell command (stdout).
std::string commandOutput(const std::string& command);
// A text quoted for the shell.
std::string shellQuoted(const std::string& text);

class PgCluster {
 public:
  ~PgCluster() { stop(); }
  // Empty when the server runs (starting it the first time); else why it does not.
  const std::string& failure();
  void stop();
  std::filesystem::path socketFolder() const { return folder_; }
  // The folder of the server's programs (psql among them).
  const std::string& programs() const { return bin_; }

 private:
  void start();

  bool tried_ = false;
  bool started_ = false;
  std::string failure_;
  std::string bin_;
  std::string runAs_;
  std::filesystem::path folder_;
};

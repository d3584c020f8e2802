// The servers the driver tests run against: a database file for PLTQUAD, and a PostgreSQL server
// of the tests' own (a temporary cluster on a Unix socket, no TCP port) for PLTPG. Each also reads
// the database back through the server's own command-line program.
#pragma once

#include <string>

#include "pg_cluster.h"

struct ServerUnderTest {
  const char* name;
  // Empty when the server can be used; else why not (the tests then skip).
  std::string (*unavailable)();
  // The four texts of the connect request: server, user, password, database.
  std::string (*serverText)();
  std::string user, password;
  std::string (*database)();
  // Runs the query with the server's own program; answers its output, one value per line.
  std::string (*programOutput)(const std::string& sql);
};

extern const ServerUnderTest kQuadServer;
extern const ServerUnderTest kPgServer;


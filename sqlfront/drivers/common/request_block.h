// Reading the blocks PLTSQL hands a driver: the connect block's texts and a request block's SQL
// text with its host variable values.
#pragma once

#include <string>
#include <vector>

#include "server_session.h"

namespace sqldrivers {

struct Request {
  std::string sql;
  std::vector<std::string> values;  // host variable k is values[k - 1]
};

// Every length and handle is checked: a missing or short block gives empty texts.
Request readRequestBlock(WORD block);
ConnectFields readConnectBlock(WORD block);
// Writes zeros over a text that held a secret, then empties it.
void wipeSecret(std::string& secret);

}  // namespace sqldrivers

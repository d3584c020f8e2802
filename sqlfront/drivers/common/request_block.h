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

// A long-value block: where the value lives (table, column, where clause without WHERE) and, for a
// write, the caller's data.
struct BlobRequest {
  std::string table, column, where;
  std::string data;
};
BlobRequest readBlobBlock(WORD block, bool withData);
// Stores the size of the value read into the block.
void writeBlobSize(WORD block, DWORD size);
// Writes zeros over a text that held a secret, then empties it.
void wipeSecret(std::string& secret);

}  // namespace sqldrivers

// PLTOLE's object names and its error log. Objects are named "OLE[n]": the counter starts at 999
// and grows by one before each name, so the first name is OLE[1000]; ending the document sets
// it to 1000. OLE failures other than a busy object are appended as lines to "pltole.err".
#pragma once

#include <string>

namespace pltole {

std::string NEXTOBJECTNAME();
// The counter as the end of the document leaves it (the next name is OLE[1001]).
void restartObjectNames();

// The log line of a failed OLE call: its release method and its status.
std::string errorLine(int method, int status);
// Appends the text to an existing "pltole.err" (found by the system's search for existing
// files), or to a new one in the current directory; nothing when neither can be written.
void appendToErrorLog(const std::string& text);

}  // namespace pltole

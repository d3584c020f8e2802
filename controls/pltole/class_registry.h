// The OLE classes as the registration database holds them: the readable names of the classes
// that have a StdFileEditing server (the Insert Object list), a class found by its readable name,
// the value of a key (a class's readable name, an extension's class), and the file-dialog filter
// of a class's extensions.
#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

namespace pltole {

// The readable names of the keys under the root whose "\protocol\StdFileEditing\server" has a
// value, in the database's order.
std::vector<std::string> serverClassNames();
// Empties the list box and adds serverClassNames() to it.
void FILLCLASSLIST(HWND listBox);
// The first key whose value is the readable name (case-sensitive); empty when none.
std::string DESCRIPTIONCLASS(const std::string& description);
// The value of a key (a class's readable name, or an extension's class); empty when none.
std::string keyValue(const std::string& key);
// "*.ext;*.ext2" NUL the same NUL NUL for the keys whose value is the class (without regard to
// case); empty when the class has none.
std::string CLASSFILTER(const std::string& className);

}  // namespace pltole

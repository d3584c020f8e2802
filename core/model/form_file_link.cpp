// The form file reader's entry (see form_file_link.h): no reader yet, so nothing is readable.
#include "model/form_file_link.h"

HGLOBAL READFORMFILE(LPCSTR, WORD) { return 0; }

// SQLCreateScreen: a data entry form for the columns of an SQL table, made by the form
// generator's SQL layout (script/form_generator.h) from the table's description, which the
// catalog query reads into a hidden table object of the calling form for the time of the call.
#pragma once

#include "plt.h"

#include "wintypes.h"

namespace plt::forms {
// 0 when the connection has no server type; else 1 when every column was entered (the form is
// then generated and written; a failed write is not reported), 0 when none or one failed.
WORD SQLCREATESCREEN(HWND formWindow, int16_t connection, const char* table, const char* file);
}  // namespace plt::forms

// Export: SQLCreateScreen for outside libraries.
PLT_API int16_t _PLSQLCREATESCREEN(HWND formWindow, LPCSTR file, int16_t connection, LPCSTR table);

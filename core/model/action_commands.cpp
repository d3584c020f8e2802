// The constant table of action command names.
#include "model/action_commands.h"

namespace plt {

// Ties an action command code to its name by position alone: index 0 is code 2001, "CHAIN", and
// "BEEP" at index 32 is code 2033. A name inserted or removed in the middle would shift the codes
// of the names after it. A new command goes directly before the end marker, with
// kActionCommandCount raised by one; too few strings would leave null pointers at the end.
const char* const kActionCommandNames[kActionCommandCount + 1] = {
    "CHAIN",       "RUN",         "PRINT",      "CLOSE",       "DISPLAY",     "LOAD",        "SAVE",
    "EXCELREQUEST", "EXCELPOKE",  "DDEEXECUTE", "MESSAGE",     "POPUP",       "CLEAR",       "CLICK",
    "DBACCESS",    "DBOPEN",      "DBCLOSE",    "DBFIRST",     "DBLAST",      "DBPRIOR",     "DBNEXT",
    "DBWRITE",     "DBAPPEND",    "DBCUR",      "SETFOCUS",    "SHOW",        "HIDE",        "SETCHECK",
    "UNCHECK",     "SQLCONNECT",  "SQLREQUEST", "FILELIST",    "BEEP",        "WINENABLE",   "WINDISABLE",
    "WINSHOW",     "WINHIDE",     "SETTITLE",   "ZOOMEFFECT",  "WORDREQUEST", "WORDPOKE",    "MODALPOPUP",
    "DIRLIST",     "EDITCUT",     "EDITCOPY",   "EDITPASTE",   "EDITCLEAR",   "EDITUNDO",    "EXITWINDOWS",
    "WAITCURSOR",  "FORMREQUEST", "FORMUPDATE", "FORMDELETE",  "FORMNEXT",    "FORMPRIOR",   "FORMCLEAR",
    "SQLACCESS",   "FORMFIRST",   "FORMLAST",   "FORMINSERT",  "OBJECTLIST",  "DELAY",       "SENDCLICK",
    "POPIN",       "SQLCONNECT2", "MDICASCADE", "MDITILE",     "MDIARRANGE",  "$EOT$",
};

}  // namespace plt

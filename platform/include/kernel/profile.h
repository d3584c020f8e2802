// Profiles: WIN.INI and private .INI files with Windows semantics.
//
// WIN.INI lives in the Windows directory (PELTRA_WINDIR, default ~/.peltra). A private profile
// named without drive or directory lives there too; other names are DOS paths (path.h).
// The files are code page 1252 text with CR LF line ends; lines of other ends are read as well.
//
// Reading: sections ("[name]") and keys ("key=value") are found without regard to case; the first
// section of a name and the first key in it win. Values lose surrounding blanks and tabs, then one
// pair of enclosing double or single quotes. Lines beginning with ';' are comments.
//   - key null: the section's keys, each followed by a NUL, one more NUL at the end;
//   - section null (private and WIN.INI alike): the section names in the same form. Windows 3.1
//     answers nothing useful here; later versions list the sections, which is what this layer does;
//   - a list that does not fit is cut: the last name is truncated and the buffer ends with two NULs;
//     the result is then size - 2;
//   - a single value that does not fit is cut to size - 1 characters and a NUL (result size - 1);
//   - a missing key answers `defaultValue` (null as ""), with trailing blanks removed.
// The results count the characters copied, without the final NUL.
//
// WIN.INI's [intl] section answers the standard values of a US installation for every key the file
// does not hold (sCountry=United States, iCountry=1, iDate=0, iTime=0, iTLZero=0, iCurrency=0,
// iCurrDigits=2, iNegCurr=0, iLzero=1, iDigits=2, iMeasure=1, s1159=AM, s2359=PM, sCurrency=$,
// sThousand=",", sDecimal=".", sDate=/, sTime=:, sList=",", sShortDate=M/d/yy,
// sLongDate="dddd, MMMM dd, yyyy"), also in lists: a missing WIN.INI reads as if it held them.
//
// Writing keeps every other byte of the file as it was: comments, blank lines, other sections and
// keys. A new key goes after the last non-blank line of its section; a new section goes at the end
// after a blank line. A null value deletes the key; a null key deletes the whole section with its
// lines. The file is written whole to a temporary file beside it and renamed over it, so a crash
// never leaves half a profile; writers in several programs take turns (a lock on the file's
// directory), so none loses another's change. A missing file is created (not its directory).
#pragma once
#include "../wintypes.h"

PLT_API int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                             int size);
// The value's leading decimal digits as a number (16 bits, wrapping as Windows); `defaultValue`
// when the key is missing or the value does not begin with a digit.
PLT_API UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
// TRUE when written; FALSE when the file cannot be written or the section is null.
PLT_API BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

PLT_API int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                    int size, LPCSTR fileName);
PLT_API UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
PLT_API BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

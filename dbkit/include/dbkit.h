// DBKIT: the dBase III engine. Data files (.DBF), index files (.NDX) and memo files (.DBT) for
// several programs at once, with record, file, index and memo locks between them.
//
// One set of module data serves every caller: the three handle tables, the settings and the last
// detail code are shared. Every export returns a result code (DBKIT_ results below, 0 = success);
// a failing call also records a detail code (operation module number × 100 + running number) that
// DBGETERRCODE answers. Nothing is thrown. All names are DOS paths resolved by the platform layer.
//
// Record numbers are 32-bit and count from 1. Record texts handed in or out are the record length
// less one byte (the record without its delete flag), without terminator. Keys are key length bytes
// without terminator; numeric and date keys are 8-byte IEEE doubles in host order (date keys hold
// the Julian day number of the date).
#pragma once
#include "wintypes.h"

// Result codes shared by all operations.
constexpr UINT DBKIT_OK = 0;
constexpr UINT DBKIT_FAILED = 1;          // the detail code tells which
constexpr UINT DBKIT_NOT_DBF = 2;         // not a dBase III data file (bad version or record length)
constexpr UINT DBKIT_RANGE = 3;           // record number out of range
constexpr UINT DBKIT_WRITE = 4;           // a write to a file failed (or a flush that writes)
constexpr UINT DBKIT_BAD_INDEX = 5;       // index header invalid, or key expression over 350 characters
constexpr UINT DBKIT_BAD_EXPRESSION = 6;  // key expression empty or too long when creating an index
constexpr UINT DBKIT_NOT_FOUND = 7;       // key not found, or the index is empty
constexpr UINT DBKIT_NEXT_GREATER = 8;    // no exact key; positioned on the next greater key
constexpr UINT DBKIT_END = 9;             // no next key, or every key is smaller
constexpr UINT DBKIT_KEY_RECORD = 10;     // the record of a key is out of range
constexpr UINT DBKIT_BEGIN = 11;          // no previous key, or no current key
constexpr UINT DBKIT_MEMORY = 12;         // out of memory
constexpr UINT DBKIT_IMAGE_GIVEN_UP = 13; // key added, but the memory image was too small and was given up
constexpr UINT DBKIT_NO_FIELD = 14;       // field name not found
constexpr UINT DBKIT_BAD_DATE = 15;       // invalid date
constexpr UINT DBKIT_LOCK_REFUSED = 20;   // another handle holds the region
constexpr UINT DBKIT_LOCKED_ALREADY = 21; // already locked by this handle
constexpr UINT DBKIT_RECORDS_LOCKED = 22; // a record lock of this handle is in the way
constexpr UINT DBKIT_FILE_LOCKED = 23;    // this handle holds a whole-file lock
constexpr UINT DBKIT_COUNT_LOCKED = 24;   // this handle holds the record count lock
constexpr UINT DBKIT_NOT_LOCKED = 25;     // not locked
constexpr UINT DBKIT_TEST_FREE = 26;      // DB_TEST: the region is free
constexpr UINT DBKIT_LOST_KEY = 27;       // the current key could not be found again in a shared index

// Lock modes and lock methods.
#define DB_UNLOCK 0
#define DB_LOCK 1
#define DB_TLOCK 2
#define DB_TEST 3
#define DB_AUTOLK 0
#define DB_MANLK 1

// Open modes of DBFOPEN, DBIOPEN and DBMOPEN: bit 0 shared; bits 1-2 access; bit 7 unbuffered.
#define DBKIT_OPEN_SHARED 0x01
#define DBKIT_OPEN_READ_WRITE 0x00
#define DBKIT_OPEN_READ_ONLY 0x02
#define DBKIT_OPEN_WRITE_ONLY 0x04
#define DBKIT_OPEN_UNBUFFERED 0x80

// DBPUTR's record number that asks for an append.
#define DBKIT_APPEND (-987)

// One field definition (14 bytes), handed to DBFCREAT and copied out by DBGETF.
struct DbfFieldDef {
  CHAR name[11];  // NUL-terminated, at most 10 characters
  CHAR type;      // C, D, L, M or N (other letters pass through when reading files made elsewhere)
  BYTE length;    // field width in bytes
  BYTE decimals;  // decimal places of N fields, else 0
};
static_assert(sizeof(DbfFieldDef) == 14, "DbfFieldDef is 14 bytes");

// ---- Tables, settings, detail codes --------------------------------------------------------
// Creates the three handle tables (10 empty slots each); 0, or 12 (detail 99). Nothing happens
// when they exist already.
PLT_API UINT DBFINIT();
// Frees every handle record and the tables without flushing or closing files. Returns 0.
PLT_API UINT DBRELEASE();
PLT_API UINT DBGETERRCODE();
PLT_API UINT DBGETAPPENDED(LPLONG recno);
PLT_API UINT DBGETLOCKMODE();
PLT_API UINT DBSETLOCKMODE(UINT mode);
PLT_API UINT DBGETMEMOWIDTH();
PLT_API UINT DBSETMEMOWIDTH(UINT width);
PLT_API UINT DBGETMEMOBUF();
PLT_API UINT DBSETMEMOBUF(UINT size);
PLT_API UINT WEP(UINT code);

// ---- DBF files -----------------------------------------------------------------------------
// Creates (replacing) a DBF with the low byte of `count` fields. 0, 1 (details 101-107) or 4 (108).
PLT_API UINT DBFCREAT(LPCSTR name, UINT count, const DbfFieldDef* fields);
// Opens a DBF; *handle is 0 first and the handle on success. 0, 1, 2, 12 or a lock result.
PLT_API UINT DBFOPEN(LPCSTR name, UINT mode, LPWORD handle);
// Writes back what is pending, updates the header, releases locks, closes. 0, 1, 4 or a lock result
// (detail 302: the file stays open).
PLT_API UINT DBFCLOSE(WORD handle);
// Record length without the flag byte, date of last update as read at open (month, day, year
// - 1900), field count, and the field table copied into `fields` (room for the field count).
PLT_API UINT DBGETF(WORD handle, LPWORD length, LPBYTE month, LPBYTE day, LPBYTE year, LPBYTE count,
                    DbfFieldDef* fields);
PLT_API UINT DBGETFI(WORD handle, LPWORD length, LPWORD count);
// Field by number (1 = first) or by exact name: name (12 bytes of room), offset in the record text
// (flag byte not counted), type letter, length, decimals. 0, 1 (461) or 14 (451).
PLT_API UINT DBGETFNO(WORD handle, UINT number, LPSTR name, LPWORD offset, LPSTR type, LPWORD length,
                      LPWORD decimals);
PLT_API UINT DBGETFNM(WORD handle, LPCSTR name, LPWORD number, LPWORD offset, LPSTR type,
                      LPWORD length, LPWORD decimals);

// ---- Records --------------------------------------------------------------------------------
PLT_API UINT DBGETR(WORD handle, LONG recno, LPSTR dest, LPBYTE deleted);
PLT_API UINT DBPUTR(WORD handle, LONG recno, LPCSTR source);
PLT_API UINT DBUPDR(WORD handle, LONG recno, LPCSTR source);
PLT_API UINT DBDELETE(WORD handle, LONG recno);
PLT_API UINT DBRECALL(WORD handle, LONG recno);
PLT_API UINT DBRMVR(WORD handle, LONG recno);
PLT_API UINT DBSIZE(WORD handle, LPDWORD count);
PLT_API UINT DBFLUSH(WORD handle);
// Replaces the record buffer by the caller's global block of `size` bytes (explicit locking only;
// the block stays the caller's and must hold `size` bytes). 0 or 1 (901-903).
PLT_API UINT DBDBFBUF(WORD handle, DWORD size, HGLOBAL block);

// ---- Locks ----------------------------------------------------------------------------------
PLT_API UINT DBLOCKD(WORD handle, UINT mode);
PLT_API UINT DBLOCKSZ(WORD handle, UINT mode);
PLT_API UINT DBLOCKR(WORD handle, LONG recno, LONG count, UINT mode);
PLT_API UINT DBLOCKI(WORD handle, UINT mode);
PLT_API UINT DBLOCKM(WORD handle, UINT mode);
// Lock method of a DBF (kind 0), NDX (1) or DBT (2) handle: DB_AUTOLK or DB_MANLK.
PLT_API UINT DBLKMTD(UINT kind, WORD handle, UINT method);
// Reads a record as DBGETR and keeps it locked for the following change (shared, automatic).
PLT_API UINT DBGETUPD(WORD handle, LONG recno, LPSTR dest, LPBYTE deleted);

// ---- Memo files -----------------------------------------------------------------------------
PLT_API UINT DBMCREAT(LPCSTR name);
PLT_API UINT DBMOPEN(LPCSTR name, UINT mode, LPWORD handle);
PLT_API UINT DBMCLOSE(WORD handle);
// Reads the memo named by the ten characters of `field` into `text`, which must hold memo buffer
// size + 1 bytes; when `text` lies in a global block, no more than that block holds is written.
PLT_API UINT DBGETM(WORD handle, LPCSTR field, LPSTR text);
// Stores the terminated `text` as a new memo and writes its block number into the ten characters
// of `field`; an empty text stores nothing and leaves `field` blank.
PLT_API UINT DBPUTM(WORD handle, LPCSTR text, LPSTR field);

// ---- Field text and dates -------------------------------------------------------------------
// Blank-fills `length` bytes of `area`, then copies `text` right-justified (mode 'r' or 'R') or
// left-justified. Returns 0.
PLT_API UINT DBFSTRCPY(LPSTR area, UINT mode, UINT length, LPCSTR text);
PLT_API UINT DBFLDTOA(LPCSTR area, SHORT length, LPSTR dest);
PLT_API UINT DBATOFLD(LPCSTR text, SHORT width, SHORT decimals, LPSTR area);
PLT_API UINT DBNXTDAY(LPCSTR date, LPSTR dest);
PLT_API UINT DBPRVDAY(LPCSTR date, LPSTR dest);
PLT_API UINT DBLEAPYR(UINT year);

// ---- Index files ----------------------------------------------------------------------------
// Creates (replacing) an index for keys of type C (key length 1-100), D or N (8-byte doubles).
PLT_API UINT DBICREAT(LPCSTR name, LPCSTR expression, UINT keyLength, UINT type);
PLT_API UINT DBIOPEN(LPCSTR name, UINT mode, LPWORD handle);
PLT_API UINT DBICLOSE(WORD handle);
PLT_API UINT DBIFLSH(WORD handle);
PLT_API UINT DBNDXSIZ(WORD handle, LPDWORD bytes);
// With `size` 0 ends memory-image mode; otherwise reads the whole index into the caller's block.
PLT_API UINT DBNDXBUF(WORD handle, DWORD size, HGLOBAL block);
PLT_API UINT DBAKEY(WORD handle, LPCVOID key, LONG recno);
PLT_API UINT DBRMVKEY(WORD handle, LPCVOID key, LONG recno);
PLT_API UINT DBREWIND(WORD handle);
PLT_API UINT DBFWD(WORD handle);
PLT_API UINT DBNKEY(WORD handle, LPVOID key, LPLONG recno);
PLT_API UINT DBPKEY(WORD handle, LPVOID key, LPLONG recno);
PLT_API UINT DBCKEY(WORD handle, LPVOID key, LPLONG recno);
PLT_API UINT DBTKEY(WORD handle, LPCVOID key, LPLONG recno);
// Type letter, key expression (`expression` holds 351 bytes), its length and the key length.
PLT_API UINT DBKEXPR(WORD handle, LPSTR type, LPSTR expression, LPWORD length, LPBYTE keyLength);
// Numeric or date key from text: `key`'s first byte 'D'/'d' asks for a date (YYYYMMDD).
PLT_API UINT DBATOKEY(LPCSTR text, LPVOID key);
// Text from an 8-byte key: `text`[0] holds the decimals wanted, `text`[1] the kind ('D' date).
// `text` must hold 128 bytes.
PLT_API UINT DBKEYTOA(LPCVOID key, LPSTR text);
PLT_API UINT DBGETRK(WORD dbf, WORD ndx, LPCVOID key, LPSTR dest, LPBYTE deleted);
PLT_API UINT DBGETNR(WORD dbf, WORD ndx, LPSTR dest, LPBYTE deleted);
PLT_API UINT DBGETPR(WORD dbf, WORD ndx, LPSTR dest, LPBYTE deleted);
PLT_API UINT DBPUTRK(WORD dbf, WORD ndx, LPCVOID key, LPCSTR source);

// PLTDLL DOS and BIOS services over the platform's DOS layer.
//
// Drive numbers: 0 = A for SYSNETWORKDRIVE, the absolute sectors and the BIOS services;
// 0 = current, 1 = A for SYSDISKINFO, SYSFIXEDDRIVE, SYSVALIDDRIVE, SYSGETCURRENTDIR and
// SYSSETVOLUMENAME; 1 = A for SYSSETDEFDRIVE, SYSGETDEFDRIVE and SYSGETVOLUMENAME.
// Most calls answer 0 or the DOS error code; the others say what they answer.
#pragma once

#include "wintypes.h"

// Bit of a find attribute request that accepts only entries with one of the requested bits.
constexpr UINT kExclusiveAttributes = 0x80;

// The program start block of SYSEXECPGM (the Windows form of the DOS EXEC block); the far
// pointers of the original are host pointers here.
struct ProgramStartBlock {
  WORD environment;          // 0
  const BYTE* commandTail;   // a length byte, the text, a carriage return
  const WORD* showWords;     // two words: 2 and the show command
  void* reserved;
};

// Disk information record of SYSDISKINFO: bytes per sector, total clusters, sectors per cluster,
// free clusters.
struct DiskInfoRecord {
  WORD bytesPerSector;
  WORD totalClusters;
  WORD sectorsPerCluster;
  WORD freeClusters;
};

// Large-disk packet of the extended absolute sector calls.
struct LargeDiskPacket {
  DWORD firstSector;
  WORD count;
  void* buffer;
};

// Files and directories. The bytes moved are stored only on success.
PLT_API WORD SYSREAD(HFILE file, LPVOID buffer, WORD count, LPWORD done);
PLT_API WORD SYSWRITE(HFILE file, LPCVOID buffer, WORD count, LPWORD done);
// Creates a new file (failing when it exists): the handle, or 0 with the DOS error stored through
// `error` when it is not null.
PLT_API HFILE SYSXCREATEFILE(WORD attributes, LPCSTR path, LPWORD error);
PLT_API WORD SYSDELETEFILE(LPCSTR path);
PLT_API WORD SYSRENAMEFILE(LPCSTR oldPath, LPCSTR newPath);
PLT_API WORD SYSGETFILEATTR(LPCSTR path, LPWORD attributes);
PLT_API WORD SYSSETFILEATTR(LPCSTR path, WORD attributes);
PLT_API WORD SYSCREATESUBDIR(LPCSTR path);
PLT_API WORD SYSDELETESUBDIR(LPCSTR path);
PLT_API WORD SYSSETCURRENTDIR(LPCSTR path);
// The directory without drive and leading backslash into a 64-byte buffer.
PLT_API WORD SYSGETCURRENTDIR(WORD drive, LPSTR buffer);
// The library's transfer area (one for all callers); SYSSETDTA answers 0.
PLT_API WORD SYSSETDTA(LPBYTE record);
PLT_API LPBYTE SYSGETDTA();
// Find first / next into a 43-byte find record (which becomes the transfer area). With the bit
// 0x80 an entry is accepted only when it has one of the requested bits (or both are 0), and the
// record's attribute byte holds the request on return.
PLT_API WORD SYSFINDFIRST(WORD attributes, LPCSTR spec, LPBYTE record);
PLT_API WORD SYSFINDNEXT(LPBYTE record);
// Date and time words of an open file: 1, or 0 on failure.
PLT_API BOOL FILEGETDATETIME(HFILE file, LPWORD time, LPWORD date);
PLT_API BOOL FILESETDATETIME(HFILE file, WORD time, WORD date);
// Starts the program with the block's command tail and show command: 0, or the DOS error.
PLT_API WORD SYSEXECPGM(LPCSTR program, const ProgramStartBlock* block);
// Builds the block for `tail` (cut to 126 characters) and `show` and runs SYSEXECPGM.
PLT_API WORD WINEXECPROG(LPCSTR program, LPCSTR tail, WORD show);

// Drives.
// 1 with the record filled, 0 for an invalid drive.
PLT_API BOOL SYSDISKINFO(WORD drive, DiskInfoRecord* info);
// Makes the drive current; answers the number of logical drives.
PLT_API WORD SYSSETDEFDRIVE(WORD drive);
PLT_API WORD SYSGETDEFDRIVE();
// Counts A:, B: and the drives from C: on that can be made current one after the other.
PLT_API WORD SYSGETLOGICALDRIVECOUNT();
PLT_API BOOL SYSNETWORKDRIVE(WORD drive);
PLT_API BOOL SYSFIXEDDRIVE(WORD drive);
PLT_API BOOL SYSVALIDDRIVE(WORD drive);
// 1 with the label (without points) in a 12-byte buffer, 0 when there is none.
PLT_API BOOL SYSGETVOLUMENAME(WORD drive, LPSTR buffer);
// Sets the label to the first 11 characters of name: 0, or 0xFF when it was refused.
PLT_API WORD SYSSETVOLUMENAME(WORD drive, LPCSTR name);

// Clock and processor. The date and time are the platform clock's, moved by what this program
// set with SYSSETDATE and SYSSETTIME (the machine's clock is never changed).
PLT_API void SYSGETTIME(LPWORD hours, LPWORD minutes, LPWORD seconds);
// 1 when the time was accepted, 0 when refused.
PLT_API WORD SYSSETTIME(WORD hours, WORD minutes, WORD seconds);
PLT_API void SYSGETDATE(LPWORD day, LPWORD month, LPWORD year);
// Low byte 0 when the date was accepted, 0xFF when refused.
PLT_API WORD SYSSETDATE(WORD day, WORD month, WORD year);
// BIOS clock ticks since midnight (about 18.2 a second).
PLT_API DWORD TICKCOUNT();
// 3: a 386 or later.
PLT_API WORD GETCPUTYPE();

// Absolute sectors and BIOS disks: there is no disk to act on. The sector calls answer DOS
// error 21 (drive not ready) and the BIOS calls the status 0x80 (time-out); nothing is read or
// written. Buffers are left untouched.
PLT_API WORD READDOSSECTOR(WORD drive, WORD firstSector, WORD count, LPVOID buffer);
PLT_API WORD WRITEDOSSECTOR(WORD drive, WORD firstSector, WORD count, LPCVOID buffer);
PLT_API WORD READXDOSSECTOR(WORD drive, LargeDiskPacket* packet);
PLT_API WORD WRITEXDOSSECTOR(WORD drive, LargeDiskPacket* packet);
PLT_API WORD BIOSREADSECTOR(WORD drive, WORD head, WORD track, WORD sector, WORD count, LPVOID buffer);
PLT_API WORD BIOSWRITESECTOR(WORD drive, WORD head, WORD track, WORD sector, WORD count, LPCVOID buffer);
PLT_API WORD BIOSVERIFYSECTOR(WORD drive, WORD head, WORD track, WORD sector, WORD count);
PLT_API WORD BIOSFORMATSECTOR(WORD drive, WORD head, WORD track, WORD sector, WORD perTrack, LPVOID fields);
// Status of the last BIOS disk call (0 before any).
PLT_API WORD BIOSFLOPPYSTATUS();
// -1: no change line is active.
PLT_API SHORT BIOSDISKCHANGESTATUS();
// The drive-type nibble of the CMOS floppy byte: 0 (no drive) for both drives.
PLT_API WORD BIOSDRIVETYPE(WORD which);

// DOS and BIOS services: drives, labels, the program's clock and the disk calls without a disk.
#include <cstring>

#include "drive_fixture.h"
#include "pltdll/dos.h"

namespace {

// These tests call the drive, file, clock and sector services directly and compare their DOS or
// BIOS return codes. The drive and file tests work on X:, which MappedDrive maps onto a temporary
// directory, and the SYS calls take X: as drive 24, counted from A: = 1 with 0 for the default
// drive. The clock test fixes the platform's clock, moves the program's own clock against it and
// releases it at the end. The disk test expects error codes and an untouched buffer.
class DosServices : public MappedDrive {};

TEST_F(DosServices, DefaultDriveAndDriveCount) {
  WORD before = SYSGETDEFDRIVE();
  std::filesystem::create_directories(root_ / "C");
  std::filesystem::create_directories(root_ / "D");
  ASSERT_EQ(DosMapDrive('C', (root_ / "C").c_str()), 0u);
  ASSERT_EQ(DosMapDrive('D', (root_ / "D").c_str()), 0u);
  // E: must be unmapped: it is drive 5 in the negative checks below, and it ends the run of
  // letters that is counted. X: is mapped as well, yet the expected count is 4 and not 5.
  DosMapDrive('E', nullptr);
  EXPECT_EQ(SYSSETDEFDRIVE(3), 26);
  EXPECT_EQ(SYSGETDEFDRIVE(), 3);
  EXPECT_EQ(SYSGETLOGICALDRIVECOUNT(), 4);  // A: and B: count, then C: and D:
  // Asked again to show that counting the drives leaves the default drive where it was.
  EXPECT_EQ(SYSGETDEFDRIVE(), 3);
  EXPECT_TRUE(SYSVALIDDRIVE(24));
  EXPECT_TRUE(SYSVALIDDRIVE(0));
  EXPECT_FALSE(SYSVALIDDRIVE(5));
  EXPECT_TRUE(SYSFIXEDDRIVE(24));
  EXPECT_FALSE(SYSNETWORKDRIVE(23));
  DiskInfoRecord info{};
  EXPECT_TRUE(SYSDISKINFO(24, &info));
  EXPECT_EQ(info.bytesPerSector, 512);
  EXPECT_FALSE(SYSDISKINFO(5, &info));
  SYSSETDEFDRIVE(before);
}

TEST_F(DosServices, DirectoriesAndVolumeLabels) {
  EXPECT_EQ(SYSCREATESUBDIR("X:\\WORK"), 0);
  // The directory exists by now, so the second call answers DOS error 5, access denied.
  EXPECT_EQ(SYSCREATESUBDIR("X:\\WORK"), 5);
  EXPECT_EQ(SYSSETCURRENTDIR("X:\\WORK"), 0);
  char directory[64];
  EXPECT_EQ(SYSGETCURRENTDIR(24, directory), 0);
  EXPECT_STREQ(directory, "WORK");
  // DOS does not remove a current directory, so X: goes back to its root before WORK is deleted.
  EXPECT_EQ(SYSSETCURRENTDIR("X:\\"), 0);
  EXPECT_EQ(SYSDELETESUBDIR("X:\\WORK"), 0);

  write("F.TXT", "x");
  WORD attributes = 0xFFFF;
  EXPECT_EQ(SYSSETFILEATTR("X:\\F.TXT", DOS_ATTR_READONLY), 0);
  EXPECT_EQ(SYSGETFILEATTR("X:\\F.TXT", &attributes), 0);
  EXPECT_TRUE(attributes & DOS_ATTR_READONLY);
  // The read-only bit is cleared first, because DOS refuses to delete a read-only file.
  EXPECT_EQ(SYSSETFILEATTR("X:\\F.TXT", 0), 0);
  EXPECT_EQ(SYSRENAMEFILE("X:\\F.TXT", "X:\\G.TXT"), 0);
  EXPECT_EQ(SYSDELETEFILE("X:\\G.TXT"), 0);
  EXPECT_EQ(SYSDELETEFILE("X:\\G.TXT"), 2);

  WORD label = SYSSETVOLUMENAME(24, "FOURTEENCHARSX");
  if (label == 0xFF) GTEST_SKIP() << "the file system keeps no extended attributes";
  // Eleven label characters and the terminator. The 14 characters passed above are therefore
  // expected back as the first 11.
  char name[12];
  EXPECT_TRUE(SYSGETVOLUMENAME(24, name));
  EXPECT_STREQ(name, "FOURTEENCHA");
}

TEST_F(DosServices, TransferAreaFollowsFindFirst) {
  write("A.TXT", "");
  BYTE record[DOS_FIND_RECORD_SIZE] = {};
  EXPECT_EQ(SYSFINDFIRST(0, "X:\\*.TXT", record), 0);
  // The search makes the caller's record the current transfer area.
  EXPECT_EQ(SYSGETDTA(), record);
  // Only A.TXT matches, so the next search answers 18, no more files.
  EXPECT_EQ(SYSFINDNEXT(record), 18);
  // A null pointer takes the local record out of use, and the services still report an area that
  // is not null.
  EXPECT_EQ(SYSSETDTA(nullptr), 0);
  EXPECT_NE(SYSGETDTA(), nullptr);
}

TEST(ProgramStart, MissingProgramAnswersTheDosError) {
  EXPECT_EQ(WINEXECPROG("NOSUCHPROGRAM.EXE", "a b", 1), 2);
  // A DOS command tail: the length byte 3 counts "a b" but not the closing carriage return.
  const BYTE tail[] = {3, 'a', ' ', 'b', '\r'};
  // In this parameter block the first word is 2 and the second is the show command, here 1.
  const WORD show[2] = {2, 1};
  ProgramStartBlock block{0, tail, show, nullptr};
  EXPECT_EQ(SYSEXECPGM("NOSUCHPROGRAM.EXE", &block), 2);
}

TEST(DosClock, SetDateAndTimeMoveOnlyThisProgramsClock) {
  PLTDATETIME when = {1994, 3, 15, 0, 9, 30, 0, 0};
  ASSERT_TRUE(PltClockFix(&when, 1000));
  WORD day = 0, month = 0, year = 0, hours = 0, minutes = 0, seconds = 0;
  SYSGETDATE(&day, &month, &year);
  // Day, month and two-digit year are packed into one number: 15 * 10000 + 3 * 100 + 94 = 150394.
  EXPECT_EQ(day * 10000 + month * 100 + year % 100, 150394);
  EXPECT_EQ(year, 1994);
  // The PC timer ticks 1193180 / 65536 times a second, about 18.2, counted from midnight. 9:30 is
  // 34200 seconds, which gives 622661 ticks. The product needs 64 bits.
  EXPECT_EQ(TICKCOUNT(), static_cast<DWORD>(34200LL * 1193180 / 65536));

  EXPECT_EQ(SYSSETDATE(29, 2, 1996) & 0xFF, 0);
  // Two seconds before midnight on 29 February of a leap year: the 3 seconds added next must carry
  // into 1 March, 00:00:01. Success is 1 here, while SYSSETDATE reports it as 0 in the low byte.
  EXPECT_EQ(SYSSETTIME(23, 59, 58), 1);
  PltClockAdvance(3000);  // the program's clock runs on with the platform's
  SYSGETDATE(&day, &month, &year);
  SYSGETTIME(&hours, &minutes, &seconds);
  EXPECT_EQ(day, 1);
  EXPECT_EQ(month, 3);
  EXPECT_EQ(year, 1996);
  EXPECT_EQ(hours * 10000 + minutes * 100 + seconds, 1);

  PLTDATETIME platform{};
  PltGetLocalDateTime(&platform);
  EXPECT_EQ(platform.year, 1994);  // the platform's clock itself did not change

  // 29 February outside a leap year, month 13, day 0 and a year before 1980, where DOS dates
  // begin.
  const WORD refusedDates[][3] = {{29, 2, 1995}, {1, 13, 1996}, {0, 1, 1996}, {1, 1, 1979}};
  for (const auto& date : refusedDates) EXPECT_EQ(SYSSETDATE(date[0], date[1], date[2]) & 0xFF, 0xFF);
  EXPECT_EQ(SYSSETTIME(24, 0, 0), 0);
  EXPECT_EQ(SYSSETTIME(0, 60, 0), 0);
  // Back to the platform's own time for the tests that follow.
  SYSSETDATE(15, 3, 1994);
  // The platform's clock stands at 9:30:00 plus the 3 seconds advanced, so this time makes both
  // clocks agree again.
  SYSSETTIME(9, 30, 3);
  SYSGETTIME(&hours, &minutes, &seconds);
  EXPECT_EQ(hours * 10000 + minutes * 100 + seconds, 93003);
  PltClockRelease();
  EXPECT_EQ(GETCPUTYPE(), 3);
}

TEST(DiskServices, NoDiskIsTouched) {
  BYTE buffer[512];
  // A fill value that is checked at the end, so that a read which stores anything in the buffer
  // shows up.
  std::memset(buffer, 0xA5, sizeof buffer);
  LargeDiskPacket packet{0, 1, buffer};
  // The DOS sector calls answer 21, drive not ready, and the BIOS calls below answer 0x80, the
  // BIOS timeout status.
  EXPECT_EQ(READDOSSECTOR(0, 0, 1, buffer), 21);
  EXPECT_EQ(WRITEDOSSECTOR(0, 0, 1, buffer), 21);
  EXPECT_EQ(READXDOSSECTOR(2, &packet), 21);
  EXPECT_EQ(WRITEXDOSSECTOR(2, &packet), 21);
  EXPECT_EQ(BIOSREADSECTOR(0x80, 0, 0, 1, 1, buffer), 0x80);
  EXPECT_EQ(BIOSWRITESECTOR(0, 0, 0, 1, 1, buffer), 0x80);
  EXPECT_EQ(BIOSVERIFYSECTOR(0, 0, 0, 1, 1), 0x80);
  EXPECT_EQ(BIOSFORMATSECTOR(0, 0, 0, 1, 18, buffer), 0x80);
  EXPECT_EQ(BIOSFLOPPYSTATUS(), 0x80);
  EXPECT_EQ(BIOSDISKCHANGESTATUS(), -1);
  EXPECT_EQ(BIOSDRIVETYPE(1), BIOSDRIVETYPE(0));
  EXPECT_TRUE(std::all_of(buffer, buffer + sizeof buffer, [](BYTE b) { return b == 0xA5; }));
}

}  // namespace

// PLTDLL absolute sector and BIOS disk services. There is no disk to act on under the platform:
// every call fails with the code its interface names and touches no buffer.
#include "pltdll/dos.h"

namespace {
constexpr WORD kDriveNotReady = 21;   // DOS extended error
constexpr WORD kBiosTimeOut = 0x80;   // BIOS status: no answer from the drive
WORD lastBiosStatus = 0;

WORD biosFailure() {
  lastBiosStatus = kBiosTimeOut;
  return kBiosTimeOut;
}
}  // namespace

PLT_API WORD READDOSSECTOR(WORD, WORD, WORD, LPVOID) { return kDriveNotReady; }
PLT_API WORD WRITEDOSSECTOR(WORD, WORD, WORD, LPCVOID) { return kDriveNotReady; }
PLT_API WORD READXDOSSECTOR(WORD, LargeDiskPacket*) { return kDriveNotReady; }
PLT_API WORD WRITEXDOSSECTOR(WORD, LargeDiskPacket*) { return kDriveNotReady; }

PLT_API WORD BIOSREADSECTOR(WORD, WORD, WORD, WORD, WORD, LPVOID) { return biosFailure(); }
PLT_API WORD BIOSWRITESECTOR(WORD, WORD, WORD, WORD, WORD, LPCVOID) { return biosFailure(); }
PLT_API WORD BIOSVERIFYSECTOR(WORD, WORD, WORD, WORD, WORD) { return biosFailure(); }
PLT_API WORD BIOSFORMATSECTOR(WORD, WORD, WORD, WORD, WORD, LPVOID) { return biosFailure(); }
PLT_API WORD BIOSFLOPPYSTATUS() { return lastBiosStatus; }
PLT_API SHORT BIOSDISKCHANGESTATUS() { return -1; }
PLT_API WORD BIOSDRIVETYPE(WORD) { return 0; }

// The library's own helpers beside the exports of pltdll/sound.h.
#pragma once

#include "pltdll/sound.h"

namespace pltdll {
// The speaker as the hardware would hold it.
struct SpeakerState {
  BYTE timerControl;  // last byte written to the timer's control port (0xB6 for square waves)
  WORD divisor;       // channel 2's counter
  bool on;            // gate and data bits of the system control port
  DWORD frequency;    // frequency of the last tone switched on
  DWORD tonesStarted; // tones switched on since the library started
};
const SpeakerState& speakerState();
}  // namespace pltdll

// Tones, white noise and the note player on the (silent) speaker state.
#include "base/sound.h"

#include <cstring>

#include "base/startup.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/dos.h"
#include "user.h"

namespace {

constexpr DWORD kTimerClock = 1193182;
constexpr BYTE kSquareWaveChannel2 = 0xB6;
constexpr int kMostLabels = 255;
constexpr UINT kStepTimer = 1;
const WORD kBaseFrequencies[12] = {130, 138, 146, 155, 167, 174, 185, 196, 207, 220, 233, 246};

pltdll::SpeakerState speaker{};

struct Label {
  BYTE name;
  WORD position;
};

// The state of one melody, in a global block whose handle lies in window long 0.
struct PlayerRecord {
  Label labels[kMostLabels];
  WORD labelCount;
  BYTE tempo;
  HGLOBAL text;  // the player's own copy of the notes, NUL-terminated
  WORD position;
  BYTE reserved;
  BYTE octave;
  WORD playing;
};

// The random numbers of the 16-bit C library: 0 to 32767.
DWORD randomState = 1;
int nextRandom() {
  randomState = randomState * 214013u + 2531011u;
  return int((randomState >> 16) & 0x7FFF);
}

// The timer interval of a tempo step; at least 1 ms, so a tempo of 10 or more still steps.
UINT interval(long milliseconds) { return milliseconds < 1 ? 1 : UINT(milliseconds > 0xFFFF ? 0xFFFF : milliseconds); }

bool isPlayer(HWND hwnd) {
  if (hwnd == 0 || !IsWindow(hwnd)) return false;
  char name[16];
  GetClassName(hwnd, name, sizeof name);
  return lstrcmpi(name, "kxPlay") == 0;
}

// Runs `change` on the locked record of a player window; false when it is not one.
template <typename Change>
bool withPlayer(HWND hwnd, Change change) {
  if (!isPlayer(hwnd)) return false;
  platform::LockedBlock<PlayerRecord> record(HGLOBAL(GetWindowLong(hwnd, 0)));
  if (!record) return false;
  change(*record.get());
  return true;
}

void endMelody(HWND hwnd) {
  TONEOFF();
  KillTimer(hwnd, kStepTimer);
  DestroyWindow(hwnd);
}

int semitoneOf(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
  }
}

long durationFactor(char letter) {
  switch (letter) {
    case 'T': return 10;
    case 'S': return 20;
    case 'E': return 40;
    case 'Q': return 80;
    case 'H': return 160;
    case 'W': return 320;
    default: return 0;
  }
}

// Carries out label and repeat commands from the position on; false when the text ends.
bool readCommands(PlayerRecord& player, char* text, size_t length, size_t& pos) {
  while (pos < length) {
    if (text[pos] == 'L' && pos + 1 < length) {
      if (player.labelCount < kMostLabels) player.labels[player.labelCount++] = {BYTE(text[pos + 1]), WORD(pos + 2)};
      pos += 2;
    } else if (text[pos] == '<' && pos + 2 < length) {
      const Label* found = nullptr;
      for (WORD i = 0; i < player.labelCount && found == nullptr; ++i)
        if (player.labels[i].name == BYTE(text[pos + 1])) found = &player.labels[i];
      char& count = text[pos + 2];
      if (found != nullptr && count == 'X') {
        pos = found->position;
      } else if (found != nullptr && count > '0' && count <= '9') {
        --count;
        pos = found->position;
      } else {
        pos += 3;
      }
    } else {
      return text[pos] != 'L' && text[pos] != '<';  // a command cut short by the end
    }
  }
  return false;
}

// One step of the melody: commands, then one note or rest and its duration; true when the text
// has ended (the caller then ends the melody, once the record is unlocked).
bool stepMelody(HWND hwnd, PlayerRecord& player) {
  platform::LockedBlock<char> locked(player.text);
  char* text = locked.get();
  if (text == nullptr) return true;
  size_t length = std::strlen(text);
  size_t pos = player.position;
  bool ended = !readCommands(player, text, length, pos);
  char letter = ended ? 0 : text[pos];
  int semitone = semitoneOf(letter);
  if (!ended && (semitone >= 0 || letter == 'R')) {
    ++pos;
    if (pos < length && text[pos] == '+') semitone = (semitone + 1) % 12, ++pos;
    if (pos < length && text[pos] == '-') semitone = (semitone + 11) % 12, ++pos;
    if (pos < length) player.octave = BYTE(text[pos++] - '0');
    if (pos < length && text[pos] == '/') TONEOFF(), ++pos;
    if (letter == 'R') {
      TONEOFF();
    } else {
      TONEINIT();
      TONEON(WORD(player.octave * kBaseFrequencies[semitone]));
    }
    if (pos < length) {
      long factor = durationFactor(text[pos++]);
      if (factor != 0) SetTimer(hwnd, kStepTimer, interval(player.tempo * factor), nullptr);
    }
  }
  // Any other character leaves the position on it: the melody stays silent there until stopped.
  player.position = WORD(pos);
  return ended;
}

}  // namespace

namespace pltdll {
const SpeakerState& speakerState() { return speaker; }
}  // namespace pltdll

SHORT TONEINIT() {
  speaker.timerControl = kSquareWaveChannel2;
  return 0;
}

void TONEON(WORD frequency) {
  if (frequency < 19) {  // the divisor would not fit the 16-bit counter
    TONEOFF();
    return;
  }
  speaker.divisor = WORD(kTimerClock / frequency);
  speaker.frequency = frequency;
  speaker.on = true;
  ++speaker.tonesStarted;
}

void TONEOFF() { speaker.on = false; }

SHORT WHITENOISE(WORD frequency1, WORD frequency2, WORD duration) {
  DWORD start = TICKCOUNT() * 1000 / 18;
  randomState = start;
  TONEINIT();
  DWORD low = frequency1 < frequency2 ? frequency1 : frequency2;
  DWORD high = frequency1 < frequency2 ? frequency2 : frequency1;
  // The clock of BIOS ticks moves in steps of about 55 ms; each tone lasts a millisecond of the
  // layer's clock, so the loop also ends when that clock is a test clock that only waits move.
  for (DWORD elapsed = 0; elapsed < duration;) {
    DWORD frequency = low + DWORD(nextRandom()) * 100u / 32767u * (high - low) / 100u;
    TONEON(WORD(frequency));
    PltSleep(1);
    DWORD now = TICKCOUNT() * 1000 / 18;
    elapsed = now >= start ? now - start : duration;  // midnight ends the noise
  }
  TONEOFF();
  return 1;
}

HWND PLAY(HWND parent, LPCSTR notes, SHORT tempo) {
  if (notes == nullptr || notes[0] == '\0') return 0;
  size_t length = std::strlen(notes);
  if (length > 0xFFFE) return 0;  // positions are 16-bit
  HGLOBAL record = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, sizeof(PlayerRecord));
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, length + 1);
  platform::LockedBlock<PlayerRecord> player(record);
  platform::LockedBlock<char> copy(text);
  if (!player || !copy) {
    player.unlock();
    copy.unlock();
    if (record != 0) GlobalFree(record);
    if (text != 0) GlobalFree(text);
    return 0;
  }
  std::memcpy(copy.get(), notes, length + 1);
  copy.unlock();
  player->playing = 1;
  player->tempo = BYTE(tempo);
  player->text = text;
  player.unlock();
  HWND hwnd = CreateWindow("kxPlay", "", WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                           WS_MAXIMIZEBOX, 0, 0, 0, 0, parent, 0, pltdll::libraryInstance(),
                           reinterpret_cast<LPVOID>(uintptr_t(record)));
  if (hwnd == 0) {
    GlobalFree(text);
    GlobalFree(record);
  }
  return hwnd;
}

SHORT PLAYCHANGESPEED(HWND player, SHORT tempo) {
  return withPlayer(player, [&](PlayerRecord& p) { p.tempo = BYTE(tempo); }) ? 1 : 0;
}

SHORT PLAYSTOP(HWND player) {
  if (!isPlayer(player)) return 0;
  DestroyWindow(player);
  return 1;
}

SHORT PLAYFREEZE(HWND player) { return withPlayer(player, [](PlayerRecord& p) { p.playing = 0; }) ? 1 : 0; }
SHORT PLAYRESUME(HWND player) { return withPlayer(player, [](PlayerRecord& p) { p.playing = 1; }) ? 1 : 0; }

LRESULT PLAYWNDPROC(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
      SetWindowLong(hwnd, 0, LONG(uintptr_t(create->lpCreateParams)));
      BYTE tempo = 0;
      withPlayer(hwnd, [&](PlayerRecord& p) {
        p.octave = 2;
        tempo = p.tempo;
      });
      SetTimer(hwnd, kStepTimer, interval((10L - tempo) * 10), nullptr);
      return 0;
    }
    case WM_DESTROY: {
      TONEOFF();
      KillTimer(hwnd, kStepTimer);
      HGLOBAL handle = HGLOBAL(GetWindowLong(hwnd, 0));
      if (platform::LockedBlock<PlayerRecord> player(handle); player) GlobalFree(player->text);
      if (handle != 0) GlobalFree(handle);
      SetWindowLong(hwnd, 0, 0);
      return 0;
    }
    case WM_TIMER: {
      bool ended = false;
      withPlayer(hwnd, [&](PlayerRecord& p) { ended = stepMelody(hwnd, p); });
      if (ended) endMelody(hwnd);
      return 0;
    }
    default:
      return 1;  // no default processing
  }
}

// Tones, white noise and the note player, on the layer's test clock and the speaker state.
#include <gtest/gtest.h>

#include <vector>

#include "base/sound.h"
#include "kernel.h"
#include "user.h"

namespace {

using pltdll::speakerState;

LRESULT parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class Sound : public testing::Test {
 protected:
  void SetUp() override {
    PLTDATETIME when = {1994, 3, 15, 2, 9, 30, 0, 0};
    PltClockFix(&when, 1000);
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc{};
      wc.lpfnWndProc = parentProc;
      wc.lpszClassName = "SoundTestParent";
      registered = RegisterClass(&wc) != 0;
    }
    parent_ = CreateWindow("SoundTestParent", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
    ASSERT_NE(parent_, 0);
  }
  void TearDown() override {
    DestroyWindow(parent_);
    PltClockRelease();
  }

  // Advances the clock one millisecond at a time and records each tone switched on.
  std::vector<DWORD> run(DWORD ms) {
    std::vector<DWORD> tones;
    for (DWORD t = 0; t < ms; ++t) {
      DWORD before = speakerState().tonesStarted;
      PltTestAdvance(1);
      if (speakerState().tonesStarted != before) tones.push_back(speakerState().frequency);
    }
    return tones;
  }

  HWND parent_ = 0;
};

TEST_F(Sound, TonesProgramTheTimerChannel) {
  EXPECT_EQ(TONEINIT(), 0);
  EXPECT_EQ(speakerState().timerControl, 0xB6);
  TONEON(440);
  EXPECT_TRUE(speakerState().on);
  EXPECT_EQ(speakerState().divisor, 1193182 / 440);
  TONEOFF();
  EXPECT_FALSE(speakerState().on);
  TONEON(18);  // the divisor would not fit 16 bits
  EXPECT_FALSE(speakerState().on);
}

TEST_F(Sound, WhiteNoiseStaysBetweenItsFrequenciesForItsDuration) {
  DWORD start = GetTickCount();
  DWORD tonesBefore = speakerState().tonesStarted;
  EXPECT_EQ(WHITENOISE(2000, 500, 200), 1);
  EXPECT_GE(GetTickCount() - start, 200u - 56u);  // BIOS ticks are 55 ms apart
  EXPECT_GT(speakerState().tonesStarted, tonesBefore + 10);
  EXPECT_GE(speakerState().frequency, 500u);
  EXPECT_LE(speakerState().frequency, 2000u);
  EXPECT_FALSE(speakerState().on);
}

TEST_F(Sound, MelodiesPlayTheirNotesAndEnd) {
  struct Case {
    const char* notes;
    SHORT tempo;
    DWORD runFor;
    std::vector<DWORD> tones;
  } cases[] = {
      {"C2Q", 5, 1000, {260}},
      {"LaC2Q<a2", 5, 2000, {260, 260, 260}},
      {"C3E", 5, 1000, {390}},
      {"B+3T", 5, 1000, {390}},          // B+ is the C of the octave written
      {"C-2TR1TA2/T", 5, 1000, {492, 440}},  // C- is the B; R is silent
  };
  for (const Case& c : cases) {
    HWND player = PLAY(parent_, c.notes, c.tempo);
    ASSERT_NE(player, 0) << c.notes;
    EXPECT_EQ(run(c.runFor), c.tones) << c.notes;
    EXPECT_FALSE(IsWindow(player)) << c.notes;
    EXPECT_FALSE(speakerState().on) << c.notes;
  }
}

TEST_F(Sound, TimingFollowsTempoAndSpeedChangesWaitForTheNextDuration) {
  HWND player = PLAY(parent_, "C2QD2QE2Q", 2);
  ASSERT_NE(player, 0);
  EXPECT_TRUE(run(79).empty());  // first step after (10 - 2) × 10 ms
  EXPECT_EQ(run(1), std::vector<DWORD>{260});
  EXPECT_EQ(PLAYCHANGESPEED(player, 4), 1);
  EXPECT_TRUE(run(159).empty());  // the Q of C2 still runs at tempo 2: 160 ms
  EXPECT_EQ(run(1), std::vector<DWORD>{292});
  EXPECT_TRUE(run(319).empty());  // D2's Q is read at tempo 4
  EXPECT_EQ(run(1), std::vector<DWORD>{334});
  EXPECT_EQ(PLAYSTOP(player), 1);
  EXPECT_FALSE(IsWindow(player));
}

TEST_F(Sound, BadTextsAndPlayerCalls) {
  EXPECT_EQ(PLAY(parent_, "", 5), 0);
  EXPECT_EQ(PLAY(parent_, nullptr, 5), 0);
  HWND player = PLAY(parent_, "C2Qc2Q", 5);
  ASSERT_NE(player, 0);
  EXPECT_EQ(run(3000), std::vector<DWORD>{260});  // the lower-case letter stops it silently
  EXPECT_TRUE(IsWindow(player));
  EXPECT_EQ(PLAYFREEZE(player), 1);
  EXPECT_EQ(PLAYRESUME(player), 1);
  EXPECT_EQ(PLAYSTOP(player), 1);
  EXPECT_FALSE(IsWindow(player));
  for (HWND other : {HWND(0), parent_, player}) {
    EXPECT_EQ(PLAYSTOP(other), 0);
    EXPECT_EQ(PLAYFREEZE(other), 0);
    EXPECT_EQ(PLAYCHANGESPEED(other, 3), 0);
  }
  EXPECT_TRUE(IsWindow(parent_));

  // An endless repeat runs until it is stopped; labels are not collected again on each pass.
  player = PLAY(parent_, "LxC2T<xX", 9);
  ASSERT_NE(player, 0);
  EXPECT_EQ(run(500).size(), 6u);  // at 10 ms, then every 9 × 10 ms
  EXPECT_EQ(PLAYSTOP(player), 1);
}

}  // namespace

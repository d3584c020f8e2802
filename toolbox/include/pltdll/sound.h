// Sound on the PC speaker: raw tones on the interval timer's channel 2, a blocking white noise and
// a background note player (one hidden kxPlay child window per melody, stepped by its timer).
//
// This system has no speaker: the timer channel and the speaker gate are kept as a library-wide
// state that every call updates as the hardware would be, and no sound is made.
//
// Note language: letter C D E F G A B (or R, rest), optional '+' or '-', the octave digit (a
// multiplier of the base frequency 130 .. 246 Hz), optional '/' (silence before the note), and a
// duration letter T S E Q H W (tempo × 10, 20, 40, 80, 160, 320 ms). "Lc" sets the label c; "<cn"
// jumps back to label c, n more times for a digit n, for ever for 'X'.
#pragma once

#include "wintypes.h"

// Programs channel 2 for square waves; 0.
PLT_API SHORT TONEINIT();
// Loads the divisor of `frequency` Hz into channel 2 and switches the speaker on; a frequency
// whose divisor does not fit 16 bits (below 19 Hz) switches it off instead.
PLT_API void TONEON(WORD frequency);
PLT_API void TONEOFF();
// Random tones between the two frequencies for `duration` milliseconds, then silence; 1.
PLT_API SHORT WHITENOISE(WORD frequency1, WORD frequency2, WORD duration);
// Starts a melody in a hidden child window of parent; the player window, or 0.
PLT_API HWND PLAY(HWND parent, LPCSTR notes, SHORT tempo);
// The tempo of the durations that follow; 1 (0 when the window is not a player).
PLT_API SHORT PLAYCHANGESPEED(HWND player, SHORT tempo);
// Destroys the player window, which stops the sound; 1 (0 when the window is not a player).
PLT_API SHORT PLAYSTOP(HWND player);
// Clear or set the playing flag (the melody does not consult it); 1 (0 when not a player).
PLT_API SHORT PLAYFREEZE(HWND player);
PLT_API SHORT PLAYRESUME(HWND player);
PLT_API LRESULT PLAYWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

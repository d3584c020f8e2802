// The picture viewer's record and the routines its window procedure shares with the loading of
// pictures.
#pragma once

#include "pltdll/picture_entry.h"
#include "pltdll/picture_viewer.h"

namespace pltdll::viewpict {

struct FrameEntry {
  WORD showOnce, shown, picture;
  SHORT delay;
};

struct ViewPictRecord {
  PictureEntry single;
  HGLOBAL pictures, frames;
  WORD paused, animating, currentFrame;
  WORD defaultDelay, interval;
  WORD pictureCount, frameCount;
  SHORT clickX, clickY;
  WORD clientWidth, clientHeight;
  WORD stepX, stepY;
  WORD stepsWide, stepsHigh;
  WORD displayWidth, displayHeight;
  SHORT offsetY, offsetX;
  LONG style;
};

// Loads one picture into the entry by its flags (file, resource, handle; BMP, PCX, GIF, icon);
// the load result (0 loaded, 1 nothing, 2 decoder or memory, 3 and 4 GIF errors).
SHORT loadPicture(HWND hwnd, ViewPictRecord& r, PictureEntry& entry, LPARAM name, bool first);
// Sets the display size to the entry's picture fitted to the client size.
void fitDisplay(ViewPictRecord& r, const PictureEntry& entry);
// Makes the entry's fitted bitmap for the client size, not yet stretched into; 1, or 0 when none
// could be made.
SHORT fitPicture(HWND hwnd, ViewPictRecord& r, PictureEntry& entry);
// Releases every picture and frame.
void freeAll(ViewPictRecord& r);
// Appends a frame (and its picture when the list has none of that name); 1, or 0 without memory.
SHORT addFrame(HWND hwnd, ViewPictRecord& r, const FrameDef& frame);

}  // namespace pltdll::viewpict

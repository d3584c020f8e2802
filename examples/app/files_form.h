// The example's files form: PLTDLL's directory and file list pair over drive F: (the example's
// sample folder, which tools/peltra run maps), its picture viewer and its text viewer; the
// form's script FILES.PLS shows the file chosen in the list in the viewer of its kind.
#pragma once

#include <string>

#include "wintypes.h"

// Gives the form's custom control objects their classes, styles and texts.
bool setUpFilesForm(HGLOBAL record);
// Writes the sample folder (a host path): PICTURES with a BMP and a GIF, TEXTS with two texts.
bool writeFileSamples(const std::string& folder);

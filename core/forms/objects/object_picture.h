// The picture of a copied object for the clipboard, drawn by the twips renderer.
#pragma once

#include "win16.h"

// Adds the object's picture to the clipboard as CF_BITMAP (the clipboard is not emptied): a
// white bitmap of the object's size in pixels on which the object (a group selection: each of its
// members) is drawn in a twips mapping, texts and graphics on, pattern rules off. Nothing when the
// clipboard cannot be opened.
void RENDEROBJECTTOCLIPBOARD(HWND formWindow, HGLOBAL record, int index);

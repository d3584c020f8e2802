// The example's tree and list form: PLCUSTOM's tree (in its list style) showing a catalogue that
// the form's script TREE.PLS builds as records, and an icon list of the items in ITEMS.LST; the
// script shows the pressed node and the clicked item, and expands a node on a double click.
#pragma once

#include <string>

#include "wintypes.h"

// Gives the form's custom control objects their classes and styles.
bool setUpTreeForm(HGLOBAL record);
// Writes the list's items, ITEMS.LST, into the folder (a host path).
bool writeTreeItems(const std::string& folder);

// The control ids of the common dialogs, for hooks and custom templates (not included by win16.h:
// the short names would clash with the system's own identifiers). Include "user/dlgs.h" where needed.
#pragma once

#define ctlFirst 0x0400
#define psh1 0x0400
#define psh2 0x0401
#define psh3 0x0402
#define psh15 0x040E
#define pshHelp psh15
#define chx1 0x0410
#define chx2 0x0411
#define rad1 0x0420
#define rad2 0x0421
#define rad3 0x0422
#define grp1 0x0430
#define grp2 0x0431
#define stc1 0x0440
#define stc2 0x0441
#define stc3 0x0442
#define stc4 0x0443
#define stc5 0x0444
#define lst1 0x0460
#define lst2 0x0461
#define cmb1 0x0470
#define cmb2 0x0471
#define cmb3 0x0472
#define cmb4 0x0473
#define edt1 0x0480
#define edt2 0x0481
#define edt3 0x0482
// The colour dialog's controls
#define COLOR_HUEBOX 702
#define COLOR_RED 706
#define COLOR_GREEN 707
#define COLOR_BLUE 708
#define COLOR_CURRENT 709
#define COLOR_ADD 712
#define COLOR_MIX 719
#define COLOR_BOX1 720
#define COLOR_CUSTOM1 721

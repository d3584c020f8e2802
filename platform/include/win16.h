// The umbrella header of the Windows-like layer: every module of the system includes this one.
#pragma once

#include "wintypes.h"
#include "kernel.h"
#include "gdi.h"
#include "user.h"
#include "user/controls.h"
#include "user/clipboard.h"
#include "user/dialog.h"
#include "user/menu.h"
#include "dde.h"
#include "user/mdi.h"
#include "commdlg.h"

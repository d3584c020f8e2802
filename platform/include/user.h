// USER: windows, messages, painting, input, resources and the display of the Windows-like layer.
#pragma once

#include "wintypes.h"
#include "user/messages.h"
#include "user/window.h"
#include "user/queue.h"
#include "user/paint.h"
#include "user/input.h"
#include "user/scroll.h"
#include "user/sysmetrics.h"
#include "user/resource.h"
#include "user/rect.h"
#include "user/testapi.h"

// KERNEL: memory, tasks, modules, files, profiles, strings and the clock of the Windows-like layer.
#pragma once

#include "wintypes.h"
#include "kernel/memory.h"
#include "kernel/task.h"
#include "kernel/module.h"
#include "kernel/ansi.h"
#include "kernel/format.h"
#include "kernel/atom.h"
#include "kernel/clock.h"
#include "kernel/file.h"
#include "kernel/path.h"
#include "kernel/profile.h"
#include "kernel/registry.h"

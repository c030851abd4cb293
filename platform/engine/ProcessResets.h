#pragma once
// The process-wide resets moved to platform/process, so the bridge can register its own.
#include "process/ProcessResets.h"

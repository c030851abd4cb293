#pragma once
// The checks moved to platform/process, beside the process-wide resets, so the bridge can use them too.
#include "process/Assert.h"

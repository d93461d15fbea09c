#pragma once

// The one allocation counter of the test program.
#include "support/AllocationCounter.h"

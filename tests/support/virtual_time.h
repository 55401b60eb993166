#pragma once
// The tests run the match's timers on the headless scheduler in virtual time.

#include "match/headless/virtual_scheduler.h"

namespace skorvane::testing {
using headless::VirtualScheduler;
using headless::VirtualTimer;
}  // namespace skorvane::testing

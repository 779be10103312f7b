/*
 * Maps each stop reason to the lowercase name shown for a stop, and each wait kind to its host
 * wait in milliseconds using the constants from run_types.h.
 */
#include "core/run_types.h"

const char* StopReasonName(EStopReason reason) {
    switch (reason) {
        case EStopReason::None:
            return "none";
        case EStopReason::UnknownInstruction:
            return "unknown instruction";
        case EStopReason::Breakpoint:
            return "breakpoint";
        case EStopReason::Watchpoint:
            return "watchpoint";
        case EStopReason::StepDone:
            return "step done";
    }
    // Reached only with a value outside the enumerators, which gets the name of None.
    return "none";
}

uint32_t WaitMs(EWait wait) {
    switch (wait) {
        case EWait::None:
            return 0;
        case EWait::Halt:
            return kHaltWaitMs;
        case EWait::Standby:
            return kStandbyWaitMs;
        case EWait::StandbySleep:
            return kStandbySleepMs;
    }
    return 0;
}

// The executor's small pieces that stay out of line. Its bodies are in executor_impl.h, built
// into the reference path (run_control.cpp) and the batch path (run_batch.cpp), each with and
// without the debugger's breakpoints and watchpoints, so that a machine without them pays
// nothing for them.
#include "core/executor_impl.h"

void CCpu::Standby() {
    if (!(m_io.sfr.Control() & sfr::kStandbySelect)) {
        // The halt comes after a pause of host time; whoever runs the machine waits it.
        m_standbySleep = true;
        m_runState = kHalted;
    } else {
        m_runState = kStandby;
    }
}

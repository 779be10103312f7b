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
    m_io.sfr.EndStretch();  // the batch loop leaves the running states
}

bool CCpu::CallAtPc(uint32_t* length) const {
    const InstrDesc* d = DescOf(g_decoded[m_program[m_io.sfr.Pc() & kProgramMask]].op);
    if (!d || !(d->attrs & kAttrCall)) return false;
    if (length) *length = d->length;
    return true;
}

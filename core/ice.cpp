/*
 * Runs the machine directly on the caller's thread: setup, image load, reset, single and batched
 * passes, state save, load and dump, and the LCD read. Each call that touches the machine first
 * checks Busy() and refuses with 0, EPass::Busy or an error while another thread runs it.
 * MakeMachine chains the configuration calls and then Init, LoadImage and Reset.
 */
#include "core/ice.h"

CIce::CIce() {
    // Init sets up the CPU, then the flag is put back to 0, so a new object reports not
    // initialised until Init is called again.
    Init();
    m_initialised = 0;
}

CIce::~CIce() {
    // The thread works on this object: it must be gone before the members are.
    Stop();
}

void CIce::InitMachine() {
    m_initialised = 1;
    m_cpu.Setup(m_configVariant, m_configBankCount);
    m_passes = 0;
}

int CIce::Init() {
    if (Busy()) return 0;
    InitMachine();
    return 1;
}

int CIce::LoadImage(const uint16_t* words, size_t count) {
    if (Busy()) return 0;
    m_cpu.LoadImage(words, count);
    // The kept copy is capped at kProgramWords and is empty for null words.
    m_image.assign(words, words + std::min<size_t>(words ? count : 0, CCpu::kProgramWords));
    return 1;
}

int CIce::Reset() {
    if (Busy()) return 0;
    m_cpu.ResetMachine();
    return 1;
}

EPass CIce::StepPass() {
    if (Busy()) return EPass::Busy;
    m_passes += m_cpu.RunReferencePasses(1, false);
    return m_cpu.LastStop() ? EPass::Stopped : EPass::Ran;
}

uint64_t CIce::RunPasses(uint64_t maxPasses, bool stopAtWait) {
    if (Busy()) return 0;
    uint64_t done = m_cpu.RunPasses(maxPasses, stopAtWait);
    m_passes += done;
    return done;
}

void CIce::SaveState(SStateImage& image) {
    image = {};
    CFieldSaver saver(image);
    Fields(saver);
}

bool CIce::LoadState(const SStateImage& image, std::string* error) {
    if (Busy()) {
        if (error) *error = "the machine is running";
        return false;
    }
    SStateImage before;
    // The current state is saved first, so a load that fails partway restores it. TakeLoadedStop
    // runs on both paths.
    SaveState(before);
    CFieldLoader loader(image);
    Fields(loader);
    if (!loader.Ok()) {
        CFieldLoader restore(before);
        Fields(restore);
        m_cpu.TakeLoadedStop();
        if (error) *error = loader.Error();
        return false;
    }
    m_cpu.TakeLoadedStop();
    return true;
}

void CIce::DumpState(CFieldJson& json) {
    Fields(json);
}

void CIce::GetLcdRow(int page, uint32_t* dest) const {
    if (!dest) return;
    if (!Busy()) {
        m_cpu.Io().GetLcdRow(page, dest);
        return;
    }
    // While the thread runs, the row comes from the published snapshot. A page outside 0-3 leaves
    // dest untouched, but the display control is still applied.
    SDisplaySnapshot display;
    ReadDisplay(display);
    if (page >= 0 && page < CLCDRam::kPages)
        for (int i = 0; i < CLCDRam::kColumns; ++i)
            dest[i] = display.cells[page * CLCDRam::kColumns + i];
    ApplyDisplayControl(page, display.displayControl, display.displayMode, dest);
}

std::unique_ptr<CIce> MakeMachine(const uint16_t* words, size_t count, int bankCount) {
    auto ice = std::make_unique<CIce>();
    ice->SetLcdType(0);
    ice->SetBankCount(bankCount);
    ice->SetVariant();
    ice->Init();
    ice->LoadImage(words, count);
    ice->Reset();
    return ice;
}

/*
 * Wraps one CIce behind a unique_ptr. Create makes and configures it once. Restart turns the image
 * into words, then either starts the emulator on the first run or posts a restart to its running
 * thread. Tap, Press and Release map a panel position to key codes before passing them on. Destroy
 * stops the emulator, then deletes it. Every method checks m_ice first, so calls made before
 * Create or after Destroy do nothing.
 */
#include "ui/emulator_control.h"

#include "core/ice.h"
#include "core/key_tap.h"
#include "ui/lcd_refresh.h"
#include "util/platform.h"

CEmulatorControl::CEmulatorControl() = default;

CEmulatorControl::~CEmulatorControl() {
    Destroy();
}

void CEmulatorControl::Create() {
    // A second Create keeps the existing emulator and its settings.
    if (m_ice) return;
    m_ice = std::make_unique<CIce>();
    m_ice->SetLcdType(0);
    m_ice->SetBankCount(CIce::kDefaultBankCount);
    m_ice->SetVariant();
}

void CEmulatorControl::SetEventHandler(std::function<void(const SEmuEvent&)> handler) {
    m_handler = std::move(handler);
}

int CEmulatorControl::Restart(const CBuf& image) {
    if (!m_ice) return 0;
    std::vector<uint16_t> words = ImageWords(image.Data(), size_t(image.TotalBytes()));
    if (m_ice->ThreadRunning()) {
        m_ice->PostRestart(std::move(words));
        return 1;
    }
    // The sink captures this, so this object must outlive the thread; Destroy stops the thread
    // before deleting it.
    m_ice->SetEventSink([this](const SEmuEvent& e) {
        if (m_handler) {
            m_handler(e);
        } else if (e.kind == SEmuEvent::Kind::Stopped &&
                   e.stop.reason == EStopReason::UnknownInstruction) {
            Platform().ShowMessage("unknown instruction", "error", MsgIcon::None, MsgButtons::Ok);
        }
    });
    return m_ice->Restart(words.data(), words.size());
}

void CEmulatorControl::Tap(int row, int column) {
    KeyTapCodes key;
    if (m_ice && KeyCodesForPosition(row, column, &key)) m_ice->TapKey(key);
}

void CEmulatorControl::Press(int row, int column) {
    KeyTapCodes key;
    if (m_ice && KeyCodesForPosition(row, column, &key)) m_ice->PressKey(key);
}

void CEmulatorControl::Release(int row, int column) {
    KeyTapCodes key;
    if (m_ice && KeyCodesForPosition(row, column, &key)) m_ice->ReleaseKey(key);
}

bool CEmulatorControl::ReadLitSegments(CBuf& list) const {
    if (!m_ice) return false;
    BuildLitSegments(*m_ice, list);
    return true;
}

void CEmulatorControl::Destroy() {
    if (!m_ice) return;
    m_ice->Stop();
    m_ice.reset();
}

// The main panel's side of the transfer engine: the idle steps, the menu starters, the
// end of a transfer and the RX handshake switch.
#include "app/mypanel.h"

#include "app/eventdelivery.h"

#include "core/base/thread.h"
#include "core/midi/midi.h"
#include "core/image/ziduz2000.h"
#include "samples/samples.h"
#include "sound/soundparam.h"

#include <wx/log.h>

namespace {

// The jobs that bring sound records or samples in: the whole image, every record, one
// sound with its sample, one sound record.
bool bringsSoundsIn(uint32_t job)
{
    switch (job) {
    case Ziduz2000::JOB_TRANSFER_TO_PC:
    case Ziduz2000::JOB_PARAMETERS_TO_PC:
    case Ziduz2000::JOB_SOUND_TO_PC:
    case Ziduz2000::JOB_SOUND_PARAM_TO_PC:
        return true;
    default:
        return false;
    }
}

// Where the engine stands: a step that moves it made progress (sent, took an answer,
// went on to the next packet or state); one that leaves it where it was only waited.
struct EnginePosition {
    uint32_t job;
    uint16_t state;
    uint8_t packet;

    explicit EnginePosition(const Ziduz2000& image)
        : job(image.getCurrentJob()), state(image.getJobState()), packet(image.packetNumber())
    {
    }
    bool operator==(const EnginePosition& other) const
    {
        return job == other.job && state == other.state && packet == other.packet;
    }
};

} // namespace

void MyPanel::OnIdle(wxIdleEvent&)
{
    // A step may show a modal box whose own loop delivers idle events: the running step
    // must finish before the next one starts.
    if (m_idleStepRunning)
        return;
    m_idleStepRunning = true;
    if (m_image) {
        const EnginePosition before(*m_image);
        m_image->handler();
        // The pump keeps its quick rounds while the engine moves.
        if (m_thread && !(EnginePosition(*m_image) == before))
            m_thread->noteActivity();
    }
    if (m_midi)
        m_midi->handler();
    m_idleStepRunning = false;
}

bool MyPanel::SendIdleEvents(wxIdleEvent& event)
{
    // During a transfer the pump wakes the loop every millisecond for the engine's sake; the
    // controls' own idle work keeps the pace of a resting window, which wakes about every
    // 21 ms, instead of costing a walk over every shown control at each step.
    if (m_transferInProgress && !m_controlsIdleGate.open())
        return eventdelivery::passIdleOverWindowAlone(this, event);
    return eventdelivery::passIdleOverShownWindows(this, event);
}

void MyPanel::transferFinished(bool closeMIDI)
{
    transferEnded();
    m_image->updateStructsFromParamBytes();
    if (closeMIDI && m_midi->isMIDIopen()) {
        m_midi->close();
        wxLogMessage("Closing MIDI IF");
    }
    if (m_image->getTransferError() == Ziduz2000::kTransferErrorNoResponse)
        m_notifier->notify("Communication Problem! Please check Settings and Cables!", "No Response");
    updateGUI();
    // Received sound records and samples bring new points and ranges for the loop editor:
    // its fields take them, so that the next edit starts from what was received instead of
    // writing the old points over it. Also after a receive that ended early, since the
    // records that came in are already in the image.
    if (bringsSoundsIn(m_image->getLastTransferJob()))
        m_soundPage->updateWaveView();
    m_samples->updateGUI();
    refreshNotebook();
}

void MyPanel::setRXHandshake(bool active)
{
    wxLogMessage(active ? "RX handshake active" : "RX handshake inactive");
    m_image->setRXHandshakeFlag(active);
}

void MyPanel::OnTx2PC()
{
    if (m_image->transfer2PC())
        transferStarted();
    m_image->sendSelectRequest();
}

void MyPanel::OnTx2Prophet()
{
    if (m_image->transfer2Prophet())
        transferStarted();
    m_image->sendSelectRequest();
}

void MyPanel::OnGetParameter()
{
    if (m_image->transferParameter2PC())
        transferStarted();
    m_image->sendSelectRequest();
}

void MyPanel::OnUpdateAllParameter()
{
    if (m_image->transferParameter2Prophet())
        transferStarted();
    m_image->sendSelectRequest();
}

void MyPanel::panic()
{
    // The ports stay open afterwards.
    if (m_midi->init())
        m_image->sendPanic();
}

bool MyPanel::getRXHandshake() const
{
    return m_image->getRXHandshakeFlag();
}

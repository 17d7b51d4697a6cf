// The main panel's side of the transfer engine: the idle steps, the menu starters, the
// end of a transfer and the RX handshake switch.
#include "app/mypanel.h"

#include "app/eventdelivery.h"

#include "core/midi/midi.h"
#include "core/image/ziduz2000.h"
#include "samples/samples.h"
#include "sound/soundparam.h"

#include <wx/log.h>

void MyPanel::OnIdle(wxIdleEvent&)
{
    // A step may show a modal box whose own loop delivers idle events: the running step
    // must finish before the next one starts.
    if (m_idleStepRunning)
        return;
    m_idleStepRunning = true;
    if (m_image)
        m_image->handler();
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
    // A fetched sound record brings new points for the sound page's wave view.
    if (m_image->getLastTransferJob() == Ziduz2000::JOB_SOUND_PARAM_TO_PC)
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

#pragma once

// What the transfer engine calls back into: the main panel in the application, a
// recording fake in tests. The engine never sees a window.
class TransferPanel
{
public:
    virtual ~TransferPanel() = default;
    virtual void transferStarted() = 0;
    // End of a job: menus back, parameter bytes decoded, MIDI closed when asked, the
    // "No Response" box when the transfer error is 2, every page refreshed.
    virtual void transferFinished(bool closeMidi) = 0;
    virtual void updateGUI() = 0;
    virtual void refreshNotebook() = 0;
    virtual void updateWaveView() = 0;
    virtual void resetWaveViewZoom() = 0;
};

#pragma once
#include "layout/mapcopydlg.h"

// Asks where the current map is copied to: one of the sixteen maps, opening on the map
// itself, and whether the sounds' key mappings go with it, which only a destination in the
// source's half allows. The answers are read after the modal run ends.
class MapCopyDialog : public MapCopyDlg
{
public:
    MapCopyDialog(wxWindow* parent, unsigned char source);
    ~MapCopyDialog() override;

    // The map last chosen from the list (the source until one is chosen): text typed into
    // the box's field chooses nothing, and while the field reads other than this map's
    // label, "Copy" is disabled and a line beside the field says to choose from the list.
    unsigned char getDestination() const { return m_destination_u8; }
    // True once the dialog was left with "Copy".
    bool getCopyFlag() const { return m_copy_b; }
    // Ticked and allowed by the destination.
    bool getCopySoundMappingFlag() const { return m_soundMappingsChecked_b && m_soundMappingsEnabled_b; }
    // "Copy Sound Mappings" enabled only for a destination in the source's half; its tick
    // stays as it is.
    void copyEnableHandler();

protected:
    void OnDestinationChange(wxCommandEvent& event) override;
    void OnOK(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;

private:
    void OnDestinationTyped(wxCommandEvent& event);
    void enableCopyForShownDestination();
    bool fieldShowsDestination() const;
    void leave(bool copy, int returnCode);

    bool m_copy_b = false;
    bool m_soundMappingsChecked_b = false;
    bool m_soundMappingsEnabled_b = true;
    unsigned char m_source_u8;
    unsigned char m_destination_u8;
};

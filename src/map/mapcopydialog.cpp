#include "map/mapcopydialog.h"

#include "core/image/mapscaling.h"
#include "map/mapparam.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

MapCopyDialog::MapCopyDialog(wxWindow* parent, unsigned char source)
    : MapCopyDlg(parent, wxID_ANY, "Copy Map", wxDefaultPosition, wxDefaultSize,
                 wxDEFAULT_DIALOG_STYLE | wxBORDER_DOUBLE),
      m_source_u8(source), m_destination_u8(source)
{
    for (unsigned map = 0; map < MapScaling::kMaps; ++map)
        m_destination->Append(MyMapParam::mapLabel(static_cast<unsigned char>(map)));
    m_destination->SetSelection(source);
    copyEnableHandler();
    enableCopyForShownDestination();
    m_destination->Bind(wxEVT_TEXT, &MapCopyDialog::OnDestinationTyped, this);
}

MapCopyDialog::~MapCopyDialog()
{
    m_destination->Unbind(wxEVT_TEXT, &MapCopyDialog::OnDestinationTyped, this);
}

void MapCopyDialog::copyEnableHandler()
{
    m_soundMappingsEnabled_b = MapScaling::sameHalf(m_source_u8, m_destination_u8);
    m_soundMappings->Enable(m_soundMappingsEnabled_b);
}

void MapCopyDialog::OnDestinationChange(wxCommandEvent& event)
{
    const int chosen = event.GetSelection();
    if (chosen >= 0 && unsigned(chosen) < MapScaling::kMaps)
        m_destination_u8 = static_cast<unsigned char>(chosen);
    copyEnableHandler();
    enableCopyForShownDestination();
}

void MapCopyDialog::OnDestinationTyped(wxCommandEvent&)
{
    enableCopyForShownDestination();
}

// Typed text chooses no map, so "Copy" waits until the field reads the map it would copy
// onto again: the user never overwrites a map other than the one the field shows. Until
// then a line beside the field says how to choose one.
void MapCopyDialog::enableCopyForShownDestination()
{
    const bool shows = fieldShowsDestination();
    m_copy->Enable(shows);
    m_destinationProblem->Show(!shows);
}

bool MapCopyDialog::fieldShowsDestination() const
{
    return m_destination->GetValue() == MyMapParam::mapLabel(m_destination_u8);
}

void MapCopyDialog::OnOK(wxCommandEvent&)
{
    if (!fieldShowsDestination()) { // only reachable while the button is disabled
        m_copy->SetValue(false);
        return;
    }
    leave(true, wxID_OK);
}

void MapCopyDialog::OnCancel(wxCommandEvent&)
{
    leave(false, wxID_CANCEL);
}

void MapCopyDialog::leave(bool copy, int returnCode)
{
    m_copy_b = copy;
    m_soundMappingsChecked_b = m_soundMappings->GetValue();
    EndModal(returnCode);
}

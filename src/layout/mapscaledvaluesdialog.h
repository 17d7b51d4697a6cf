#pragma once
#include <memory>
#include <array>
#include <wx/dialog.h>

class DialogFont;
class EnvDisp;
class wxFlexGridSizer;
class wxPanel;
class wxStaticBox;
class wxTextCtrl;

// Layout of the scaled values dialog: the velocity and filter groups, the VCA and VCF
// graphs in their boxes, the VCA and VCF envelope groups, each group a row of labels over
// read-only value fields. A left press on the VCF graph reaches OnLeftDown, which only
// lets the event go on; MapScaleValuesDlg fills the fields and handles the click.
class MapScaledValuesDialog : public wxDialog
{
public:
    // The value fields in creation order: velocity (5), filter (4), VCA (5), VCF (5).
    static constexpr unsigned kValueFields = 19;

    MapScaledValuesDialog(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                          const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(-1, -1),
                          long style = wxDEFAULT_DIALOG_STYLE | wxBORDER_SIMPLE | wxBORDER_DOUBLE);
    ~MapScaledValuesDialog() override;

    wxTextCtrl* getValueField(unsigned field) const { return m_valueFields[field]; }
    EnvDisp* getVcaGraph() const { return m_vcaGraph; }
    EnvDisp* getVcfGraph() const { return m_vcfGraph; }
    // The box around the VCF graph, reached through the graph panel's sizer.
    wxStaticBox* getVcfGraphBox() const;

protected:
    virtual void OnLeftDown(wxMouseEvent& event) { event.Skip(); }

    wxPanel* m_velocityPanel = nullptr;
    wxPanel* m_filterPanel = nullptr;
    wxPanel* m_vcaGraphPanel = nullptr;
    EnvDisp* m_vcaGraph = nullptr;
    wxPanel* m_vcfGraphPanel = nullptr;
    EnvDisp* m_vcfGraph = nullptr;
    wxPanel* m_vcaEnvelopePanel = nullptr;
    wxPanel* m_vcfEnvelopePanel = nullptr;
    std::array<wxTextCtrl*, kValueFields> m_valueFields{};

private:
    wxPanel* createVelocityGroup();
    wxPanel* createFilterGroup();
    wxPanel* createEnvelopeGroup(const wxString& title, unsigned firstField);
    // Adds the group's value fields to `grid`, one per flag set, from `firstField` on.
    template <std::size_t N>
    void addValueFields(wxWindow* panel, wxFlexGridSizer* grid, unsigned firstField, const int (&flags)[N]);
    std::unique_ptr<DialogFont> m_font;
};

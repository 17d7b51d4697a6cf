#pragma once
#include <memory>
#include <wx/dialog.h>

class DialogFont;
class wxFlexGridSizer;
class wxHyperlinkCtrl;
class wxStaticText;
class wxTextCtrl;

// Layout of the about box: the product name, a grid of version, build date, author,
// support, web address and disclaimer, and a notice line. The version, the build date
// and the notice are placeholders here; About fills them in.
class AboutDlg : public wxDialog
{
public:
    AboutDlg(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = "About",
             const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    ~AboutDlg() override;

protected:
    wxStaticText* m_name = nullptr;
    wxStaticText* m_version = nullptr;
    wxStaticText* m_build = nullptr;
    wxStaticText* m_author = nullptr;
    wxStaticText* m_support = nullptr;
    wxHyperlinkCtrl* m_web = nullptr;
    wxTextCtrl* m_disclaimer = nullptr;
    wxStaticText* m_notice = nullptr;

private:
    void addRow(wxFlexGridSizer* grid, const wxString& caption, wxWindow* value);
    std::unique_ptr<DialogFont> m_font;
};

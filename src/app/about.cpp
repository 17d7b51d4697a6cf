#include "app/about.h"

#include "app/version.h"

#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
const char* const kAuthor = "The Karvenna developers";
const char* const kSupport = "The Karvenna maintainers";
const char* const kWeb = "https://karvenna.example.org";
const char* const kDisclaimer =
    "This program is provided as is, without warranty of any kind. Keep a copy of your instrument's "
    "disks: a transfer replaces the instrument's memory. Prophet 2000 is a name of its maker; this "
    "program is not made or endorsed by them.";
const char* const kNotice = "Free software for an old friend.";
constexpr int kDisclaimerWidth = 250;
constexpr int kBorder = 5;
} // namespace

About::About(wxWindow* parent, wxWindowID id)
    : wxDialog(parent, id, "About", wxDefaultPosition, wxSize(kWidth, kHeight), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* name = new wxStaticText(this, wxID_ANY, "Karvenna");
    name->SetFont(wxFont(12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    column->Add(name, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM | wxLEFT, kBorder);

    auto* grid = new wxFlexGridSizer(2);
    m_version = new wxStaticText(this, wxID_ANY, kVersionText);
    m_build = new wxStaticText(this, wxID_ANY, buildDate());
    addRow(grid, "Version", m_version);
    addRow(grid, "Build", m_build);
    addRow(grid, "Author", new wxStaticText(this, wxID_ANY, kAuthor));
    addRow(grid, "Support", new wxStaticText(this, wxID_ANY, kSupport));
    addRow(grid, "Web", new wxHyperlinkCtrl(this, wxID_ANY, kWeb, kWeb));
    m_disclaimer = new wxTextCtrl(this, wxID_ANY, kDisclaimer, wxDefaultPosition, wxSize(kDisclaimerWidth, -1),
                                  wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL);
    addRow(grid, "Disclaimer", m_disclaimer);
    column->Add(grid);
    column->AddSpacer(10);
    column->Add(new wxStaticText(this, wxID_ANY, kNotice), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, kBorder);
    column->AddSpacer(10);
    SetSizer(column);
    Layout();
    CentreOnParent();
}

void About::addRow(wxFlexGridSizer* grid, const wxString& caption, wxWindow* value)
{
    grid->Add(new wxStaticText(this, wxID_ANY, caption), 0, wxALL, kBorder);
    grid->Add(value, 0, wxALL, kBorder);
}

wxString About::getVersionText() const
{
    return m_version->GetLabel();
}

wxString About::getBuildText() const
{
    return m_build->GetLabel();
}

wxString About::buildDate()
{
    return __DATE__;
}

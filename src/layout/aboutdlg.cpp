#include "layout/aboutdlg.h"

#include "controls/label.h"
#include "controls/pagefont.h"

#include <algorithm>
#include <wx/hyperlink.h>
#include <wx/settings.h>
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
constexpr int kDisclaimerWidth = 250;
constexpr int kDisclaimerLines = 3;
constexpr int kBorder = 5;
constexpr int kGap = 10;
} // namespace

AboutDlg::AboutDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                   const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    // First: the controls made below inherit the font.
    m_font = std::make_unique<DialogFont>(*this, parent, DialogFont::Sizing::KeepSize);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_name = Label::create(this, "Karvenna");
    m_name->SetFont(wxFont(12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    column->Add(m_name, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM | wxLEFT, kBorder);

    auto* grid = new wxFlexGridSizer(2);
    m_version = Label::create(this, "VERSION_STR");
    addRow(grid, "Version", m_version);
    m_build = Label::create(this, "__DATE__");
    addRow(grid, "Build", m_build);
    m_author = Label::create(this, kAuthor);
    addRow(grid, "Author", m_author);
    m_support = Label::create(this, kSupport);
    addRow(grid, "Support", m_support);
    m_web = new wxHyperlinkCtrl(this, wxID_ANY, kWeb, kWeb);
    addRow(grid, "Web", m_web);
    m_disclaimer = new wxTextCtrl(this, wxID_ANY, kDisclaimer, wxDefaultPosition, wxSize(kDisclaimerWidth, -1),
                                  wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL);
    // One line of height leaves GTK no room for the scroll bar the text needs; three
    // lines show a readable part and a whole scroll bar. Lines of the toolkit's font at
    // least: three lines of a small program font are too low for the scroll bar.
    const wxFont toolkitFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    int toolkitLine = 0;
    GetTextExtent("X", nullptr, &toolkitLine, nullptr, nullptr, &toolkitFont);
    const int lines = kDisclaimerLines * std::max(GetCharHeight(), toolkitLine);
    m_disclaimer->SetMinSize(wxSize(kDisclaimerWidth, m_disclaimer->GetSizeFromTextSize(-1, lines).y));
    addRow(grid, "Disclaimer", m_disclaimer);
    column->Add(grid);
    column->AddSpacer(kGap);
    m_notice = Label::create(this, "Notice");
    column->Add(m_notice, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, kBorder);
    column->AddSpacer(kGap);
    // Laid out in the size given, not fitted to the contents.
    SetSizer(column);
    Layout();
    CentreOnParent();
}

AboutDlg::~AboutDlg() = default;

void AboutDlg::addRow(wxFlexGridSizer* grid, const wxString& caption, wxWindow* value)
{
    grid->Add(Label::create(this, caption), 0, wxALL, kBorder);
    grid->Add(value, 0, wxALL, kBorder);
}

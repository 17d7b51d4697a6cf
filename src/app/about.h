#pragma once
#include "app/eventdelivery.h"
#include "layout/aboutdlg.h"

// The about box: product name, version, build date, author, support, web address and a
// disclaimer. The main window makes it once and shows it modally from "&About"; it has
// no buttons and is closed with its close box.
class About : public AboutDlg
{
public:
    // Kept hidden between uses: its controls sit out the idle loop until it is shown.
    bool SendIdleEvents(wxIdleEvent& event) override
    {
        return eventdelivery::passIdleOverShownWindows(this, event);
    }

    static constexpr int kWidth = 327;
    static constexpr int kHeight = 282;

    About(wxWindow* parent, wxWindowID id);

    wxString getVersionText() const;
    wxString getBuildText() const;

    // The compiler's date stamp, "Dec  7 2016" for a build on 7 December 2016.
    static wxString buildDate();
};

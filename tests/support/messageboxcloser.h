#pragma once
// Message boxes shown for real and closed as the user would, from inside their own modal
// run: what a test needs where the box itself matters (it takes the mouse from a control
// in the middle of a click, say).
#include <functional>
#include <string>
#include <vector>
#include <wx/modalhook.h>

class MessageBoxCloser : public wxModalDialogHook
{
public:
    // `others` answers every other modal dialog: a return value other than wxID_NONE ends
    // it at once without showing it. Without it, other dialogs are shown.
    explicit MessageBoxCloser(std::function<int(wxDialog*)> others = {});

    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

    // The message of every box shown, in order.
    std::vector<std::string> shown;

private:
    std::function<int(wxDialog*)> m_others;
};

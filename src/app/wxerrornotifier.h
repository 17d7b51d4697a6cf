#pragma once
#include "core/base/errornotifier.h"

class wxWindow;

// Tells the user through a modal message box with an OK button, centred over `parent`.
class WxErrorNotifier : public ErrorNotifier
{
public:
    explicit WxErrorNotifier(wxWindow* parent) : m_parent(parent) {}
    void notify(const std::string& message, const std::string& caption) override;

private:
    wxWindow* m_parent;
};

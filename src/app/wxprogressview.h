#pragma once
#include "core/transfer/progressview.h"

class wxProgressDialog;
class wxWindow;

// The transfer's progress as a real dialog: "Transfer", 0..100, application-modal, hidden
// by itself at 100, 400 pixels wide. The dialog exists only while it is shown: an
// application-modal dialog disables every other window from the moment it is made, so
// keeping a hidden one around would leave the main window dead.
class WxProgressView : public ProgressView
{
public:
    static constexpr int kRange = 100;
    static constexpr int kWidth = 400;

    explicit WxProgressView(wxWindow* parent) : m_parent(parent) {}
    ~WxProgressView() override;
    WxProgressView(const WxProgressView&) = delete;
    WxProgressView& operator=(const WxProgressView&) = delete;

    // Values outside 0..100 are taken as the nearest end.
    void update(int value, const std::string& message) override;
    void show() override;
    void hide() override;

    bool isShown() const;

private:
    wxWindow* m_parent;
    wxProgressDialog* m_dialog = nullptr;
    int m_value = 0;
    std::string m_message;
};

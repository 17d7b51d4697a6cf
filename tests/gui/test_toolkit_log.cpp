// The GUI test support fails a test on every GTK or GLib critical or warning: what a user
// sees as a control drawn without its buttons, GTK reports only on stderr.
#include "support/guitest.h"

#include <functional>
#include <glib.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>

namespace {

// The failures `action` reports, caught instead of failing this test.
std::vector<std::string> failuresOf(const std::function<void()>& action)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        guitest::ProvokedToolkitMessages provoked;
        action();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i)
        messages.push_back(results.GetTestPartResult(i).message());
    return messages;
}

struct LogCase {
    const char* domain;
    GLogLevelFlags level;
    const char* expected; // the start of the failure; empty when the message is no fault
};

class ToolkitLogTest : public ::testing::TestWithParam<LogCase>
{
protected:
    void SetUp() override { guitest::ensureApp(); }
};

} // namespace

TEST_P(ToolkitLogTest, CriticalsAndWarningsFailTheTestOtherMessagesDoNot)
{
    const LogCase& c = GetParam();
    const auto failures = failuresOf([&] { g_log(c.domain, c.level, "%s", "a control has no room"); });
    if (*c.expected == '\0') {
        EXPECT_TRUE(failures.empty());
        return;
    }
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(std::string(c.expected) + ": a control has no room"), std::string::npos)
        << failures[0];
}

INSTANTIATE_TEST_SUITE_P(Levels, ToolkitLogTest,
                         ::testing::Values(LogCase{"Gtk", G_LOG_LEVEL_CRITICAL, "Gtk-CRITICAL"},
                                           LogCase{"Gtk", G_LOG_LEVEL_WARNING, "Gtk-WARNING"},
                                           LogCase{"GLib-GObject", G_LOG_LEVEL_CRITICAL, "GLib-GObject-CRITICAL"},
                                           LogCase{"Gdk", G_LOG_LEVEL_WARNING, "Gdk-WARNING"},
                                           LogCase{"Gtk", G_LOG_LEVEL_MESSAGE, ""},
                                           LogCase{"Gtk", G_LOG_LEVEL_INFO, ""}));

// GTK's own report, not one this test makes up: a spin control far too narrow for its
// buttons.
TEST(ToolkitLog, ASpinControlTooNarrowToDrawFailsTheTest)
{
    guitest::ensureApp();
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "narrow");
    auto* spin = new wxSpinCtrl(dialog, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(50, -1), wxSP_ARROW_KEYS,
                                1, 16, 1);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(spin);
    dialog->SetSizerAndFit(column);
    const auto failures = failuresOf([&] {
        dialog->Show();
        guitest::pump(200);
    });
    dialog->Destroy();
    guitest::pump(20);
    ASSERT_FALSE(failures.empty());
    EXPECT_NE(failures[0].find("Gtk-CRITICAL"), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("GtkSpinButton"), std::string::npos) << failures[0];
}

// A tab switch shows the record as it is: only the page in front is refreshed, so a page
// brought in front after an edit made elsewhere must come up to date on the way, and look
// exactly as a refresh of it would leave it; showing it writes nothing into the image.
#include "test_shell_fixture.h"

#include "core/image/ziduz2000.h"
#include "sound/soundparam.h"
#include "sound/soundselection.h"
#include "sound/soundsynthpanel.h"
#include "support/controlevents.h"

#include <functional>
#include <sstream>
#include <vector>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace {

// What the user can read off `window` and every control below it: texts, values, choices,
// toggles, which are enabled, and the weight of their fonts.
void describe(wxWindow* window, std::ostringstream& out)
{
    out << window->GetName() << (window->IsEnabled() ? "" : " off") << " w" << window->GetFont().GetWeight();
    if (auto* text = dynamic_cast<wxTextCtrl*>(window))
        out << " text=" << text->GetValue();
    else if (auto* slider = dynamic_cast<wxSlider*>(window))
        out << " slider=" << slider->GetValue();
    else if (auto* spin = dynamic_cast<wxSpinCtrl*>(window))
        out << " spin=" << spin->GetValue();
    else if (auto* toggle = dynamic_cast<wxToggleButton*>(window))
        out << " toggle=" << toggle->GetValue() << " " << toggle->GetLabel();
    else if (auto* check = dynamic_cast<wxCheckBox*>(window))
        out << " check=" << check->GetValue();
    else if (auto* combo = dynamic_cast<wxComboBox*>(window))
        out << " combo=" << combo->GetSelection() << " " << combo->GetValue();
    else if (auto* choice = dynamic_cast<wxChoice*>(window))
        out << " choice=" << choice->GetSelection();
    else if (auto* control = dynamic_cast<wxControl*>(window))
        out << " label=" << control->GetLabel();
    out << "\n";
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            describe(child, out);
}

std::string describe(wxWindow* page)
{
    std::ostringstream out;
    describe(page, out);
    return out.str();
}

struct Edit {
    const char* name;
    int page;    // where the edit is made
    int subPage; // on the Sounds page, the sub-page in front; -1 elsewhere
    std::function<void(MyPanel&)> apply;
};

class PageSwitchTest : public ShellTest
{
protected:
    void show(int page, int subPage)
    {
        if (subPage >= 0)
            panel()->getSoundPage()->getSubNotebook()->SetSelection(subPage);
        panel()->getNotebook()->SetSelection(page);
        guitest::pump(10);
    }

    // The whole image as its data file: records, maps, presets, sample names and words.
    std::vector<unsigned char> imageBytes() const
    {
        const std::string path = (folder / "image.p2k").string();
        EXPECT_TRUE(panel()->getImage()->save(path.c_str()));
        return readFileBytes(path);
    }

    // Every setting as the settings file holds it.
    std::vector<unsigned char> settingsBytes() const
    {
        panel()->saveConfig();
        std::vector<unsigned char> bytes = readConfig();
        EXPECT_FALSE(bytes.empty());
        return bytes;
    }

    // Every page and sub-page other than the one of the edit, brought in front.
    std::vector<std::pair<int, int>> otherViews(const Edit& edit) const
    {
        std::vector<std::pair<int, int>> views;
        for (int page = MyPanel::PAGE_SAMPLES; page <= MyPanel::PAGE_PRESETS; ++page) {
            if (page != MyPanel::PAGE_SOUNDS) {
                if (page != edit.page)
                    views.emplace_back(page, -1);
                continue;
            }
            for (int sub = MySoundParam::SUBPAGE_LOOP_EDITOR; sub <= MySoundParam::SUBPAGE_ANALOGUE_SETTINGS; ++sub)
                if (edit.page != page || edit.subPage != sub)
                    views.emplace_back(page, sub);
        }
        return views;
    }
};

TEST_F(PageSwitchTest, APageBroughtInFrontAfterAnEditElsewhereShowsTheRecordAsARefreshWould)
{
    const std::vector<unsigned short> words(4000, 3000);
    const Edit edits[] = {
        {"a sample given to an empty slot (as an import does)", MyPanel::PAGE_SAMPLES, -1,
         [&](MyPanel& p) {
             p.getImage()->setSampleData(3, words.data(), unsigned(words.size()), 31250);
             p.updateGUI();
         }},
        {"an analogue settings slider of the current sound", MyPanel::PAGE_SOUNDS,
         MySoundParam::SUBPAGE_ANALOGUE_SETTINGS,
         [](MyPanel& p) {
             wxSlider* slider = p.getSoundPage()->getSynthPage()->slider(SynthControls::AMP_ATTACK);
             guitest::moveSlider(slider, slider->GetValue() == 20 ? 40 : 20);
         }},
        {"another sound made current from the sound selection row", MyPanel::PAGE_SOUNDS,
         MySoundParam::SUBPAGE_LOOP_EDITOR, [](MyPanel& p) { p.activateSoundOnGui(3); }},
        {"every sound's sample cleared (as a clear of the image does)", MyPanel::PAGE_MAPS, -1,
         [](MyPanel& p) {
             p.getImage()->clear();
             p.updateGUI();
         }},
    };
    start();
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        for (const auto& [page, subPage] : otherViews(edit)) {
            SCOPED_TRACE("page " + std::to_string(page) + " sub-page " + std::to_string(subPage));
            show(edit.page, edit.subPage);
            edit.apply(*panel());
            guitest::pump(10);
            const std::vector<unsigned char> image = imageBytes();
            const std::vector<unsigned char> settings = settingsBytes();

            show(page, subPage);
            wxWindow* front = panel()->getNotebook()->GetCurrentPage();
            const std::string shown = describe(front);
            EXPECT_EQ(imageBytes(), image) << "bringing the page in front wrote into the image";
            EXPECT_EQ(settingsBytes(), settings) << "bringing the page in front changed a setting";
            panel()->updateGUI();
            EXPECT_EQ(shown, describe(front));
        }
    }
}

// The report that enables or blocks "Transfer to Prophet" follows the image whichever page
// is in front.
TEST_F(PageSwitchTest, TheTransferMenuFollowsTheBanksWhicheverPageIsInFront)
{
    start();
    wxMenuItem* transfer = nullptr;
    wxMenuBar* menus = frame->GetMenuBar();
    for (size_t menu = 0; menu < menus->GetMenuCount(); ++menu)
        for (wxMenuItem* item : menus->GetMenu(menu)->GetMenuItems())
            if (item->GetItemLabelText() == "Transfer to Prophet")
                transfer = item;
    ASSERT_NE(transfer, nullptr);
    Ziduz2000& image = *panel()->getImage();
    const std::vector<unsigned short> words(image.getMaxSampleWords(), 2048);
    for (int page : {MyPanel::PAGE_SOUNDS, MyPanel::PAGE_MAPS, MyPanel::PAGE_PRESETS}) {
        SCOPED_TRACE(page);
        show(page, -1);
        image.clear();
        panel()->updateGUI();
        EXPECT_TRUE(transfer->IsEnabled());
        for (unsigned char slot = 0; slot < Ziduz2000::kSlots; ++slot)
            image.setSampleData(slot, words.data(), unsigned(words.size()), 31250);
        panel()->updateGUI();
        EXPECT_FALSE(transfer->IsEnabled()) << "banks over-full";
    }
}

} // namespace

// What a user must be able to read off the pages at a glance: which sound and which map is
// current, the whole text of every "Edit:" entry, and a Log that holds only the user's
// events after a start; the dialogs made during the start are centred when they are shown.
#include "test_shell_fixture.h"

#include "sound/soundselection.h"
#include "map/mapparam.h"
#include "sound/keymapping.h"
#include "sound/soundcopydlg.h"
#include "sound/soundparam.h"
#include "support/controlevents.h"

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/tglbtn.h>

namespace {

// The pixels inside the control's frame as GTK draws it, drawn into a picture of its own
// so that no other window on the display can cover it.
std::vector<wxColour> drawnPixelsInside(wxWindow* control)
{
    using SurfaceCreate = void* (*)(int, int, int);
    using Create = void* (*)(void*);
    using Draw = void (*)(void*, void*);
    using Release = void (*)(void*);
    using Data = unsigned char* (*)(void*);
    using Stride = int (*)(void*);
    static const auto surfaceCreate = reinterpret_cast<SurfaceCreate>(dlsym(RTLD_DEFAULT, "cairo_image_surface_create"));
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_DEFAULT, "cairo_create"));
    static const auto draw = reinterpret_cast<Draw>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
    static const auto flush = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "cairo_surface_flush"));
    static const auto data = reinterpret_cast<Data>(dlsym(RTLD_DEFAULT, "cairo_image_surface_get_data"));
    static const auto stride = reinterpret_cast<Stride>(dlsym(RTLD_DEFAULT, "cairo_image_surface_get_stride"));
    static const auto destroy = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "cairo_destroy"));
    static const auto surfaceDestroy = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "cairo_surface_destroy"));
    if (!surfaceCreate || !create || !draw || !flush || !data || !stride || !destroy || !surfaceDestroy) {
        ADD_FAILURE() << "GTK's drawing is not reachable";
        return {};
    }
    constexpr int kRgb24 = 1;   // CAIRO_FORMAT_RGB24: one 32-bit word per pixel, 0x00RRGGBB
    constexpr int kFrame = 4;   // the button's border and focus ring, left out
    const wxSize size = control->GetSize();
    void* surface = surfaceCreate(kRgb24, size.x, size.y);
    void* cairo = create(surface);
    draw(control->GetHandle(), cairo);
    flush(surface);
    const unsigned char* pixels = data(surface);
    const int rowBytes = stride(surface);
    std::vector<wxColour> inside;
    for (int y = kFrame; y < size.y - kFrame; ++y)
        for (int x = kFrame; x < size.x - kFrame; ++x) {
            const auto pixel = *reinterpret_cast<const uint32_t*>(pixels + y * rowBytes + x * 4);
            inside.emplace_back((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        }
    destroy(cairo);
    surfaceDestroy(surface);
    return inside;
}

// The mean colour inside the control's frame.
wxColour drawnInside(wxWindow* control)
{
    const std::vector<wxColour> pixels = drawnPixelsInside(control);
    if (pixels.empty())
        return wxColour();
    long sum[3] = {0, 0, 0};
    for (const wxColour& pixel : pixels) {
        sum[0] += pixel.Red();
        sum[1] += pixel.Green();
        sum[2] += pixel.Blue();
    }
    const long count = static_cast<long>(pixels.size());
    return wxColour(static_cast<unsigned char>(sum[0] / count), static_cast<unsigned char>(sum[1] / count),
                    static_cast<unsigned char>(sum[2] / count));
}

int difference(const wxColour& a, const wxColour& b)
{
    return std::abs(a.Red() - b.Red()) + std::abs(a.Green() - b.Green()) + std::abs(a.Blue() - b.Blue());
}

std::string str(const wxColour& c)
{
    return c.GetAsString(wxC2S_CSS_SYNTAX).ToStdString();
}

// How far the label's strokes stand from the button's face: the largest difference of a
// pixel inside the frame from their mean (0: a face without a visible label).
int labelContrast(wxWindow* control)
{
    const wxColour mean = drawnInside(control);
    int largest = 0;
    for (const wxColour& pixel : drawnPixelsInside(control))
        largest = std::max(largest, difference(pixel, mean));
    return largest;
}

// Far apart at a glance: black against white is 765, white text on black against black
// text on white about as far; a 1-pixel frame that the inside leaves out is 0.
constexpr int kAtAGlance = 300;
// Released buttons differ only by their labels' pixels (two digits cover more than one).
constexpr int kAlike = 100;

// The pressed button against each released one of its row: far apart; the released ones
// alike (but for `ownColour`, which may keep a colour of its own).
void expectOnlyPressedStandsOut(const std::function<wxToggleButton*(unsigned)>& button, unsigned pressed,
                                int ownColour = -1)
{
    const wxColour current = drawnInside(button(pressed));
    unsigned reference = 0;
    while (reference == pressed || int(reference) == ownColour)
        ++reference;
    const wxColour released = drawnInside(button(reference));
    for (unsigned i = 0; i < 16; ++i) {
        if (i == pressed)
            continue;
        const wxColour other = drawnInside(button(i));
        EXPECT_GT(difference(current, other), kAtAGlance) << "button " << i + 1 << ": " << str(other) << " against the current "
                                                          << str(current);
        if (int(i) != ownColour) {
            EXPECT_LT(difference(released, other), kAlike) << "button " << i + 1 << ": " << str(other);
        }
    }
}

class PageClarityTest : public ShellTest
{
};

TEST_F(PageClarityTest, TheCurrentSoundStandsOutOfTheSelectionRow)
{
    start();
    panel()->getNotebook()->SetSelection(MyPanel::PAGE_SOUNDS);
    guitest::pump(50);
    SoundSelectionPanel* row = panel()->getSoundSelection();
    auto button = [row](unsigned i) { return row->getButton(i); };
    expectOnlyPressedStandsOut(button, 0);
    guitest::clickToggle(row->getButton(10));
    guitest::pump(20);
    EXPECT_TRUE(row->getButton(10)->GetValue());
    expectOnlyPressedStandsOut(button, 10);
    panel()->activateSoundOnGui(5); // from another page's sound button
    guitest::pump(20);
    expectOnlyPressedStandsOut(button, 5);
    guitest::screenshot(frame.get(), "clarity_sounds_page");
}

// GTK's dark or light variant of its theme for the windows made while it lives, as
// GTK_THEME=Adwaita:dark gives at a start; the toolkit reads its system colours anew.
class ThemeVariant
{
public:
    explicit ThemeVariant(bool dark) { choose(dark); }
    ~ThemeVariant() { choose(false); }
    ThemeVariant(const ThemeVariant&) = delete;
    ThemeVariant& operator=(const ThemeVariant&) = delete;

private:
    static void choose(bool dark)
    {
        using Settings = void* (*)();
        using Property = void (*)(void*, const char*, ...);
        using Free = void (*)(void*);
        static const auto settings = reinterpret_cast<Settings>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
        static const auto set = reinterpret_cast<Property>(dlsym(RTLD_DEFAULT, "g_object_set"));
        static const auto get = reinterpret_cast<Property>(dlsym(RTLD_DEFAULT, "g_object_get"));
        static const auto release = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
        ASSERT_TRUE(settings && set && get && release) << "GTK's settings are not reachable";
        set(settings(), "gtk-application-prefer-dark-theme", int(dark), nullptr);
        // The toolkit forgets the system colours it read when the theme's name is set.
        char* theme = nullptr;
        get(settings(), "gtk-theme-name", &theme, nullptr);
        set(settings(), "gtk-theme-name", theme, nullptr);
        release(theme);
        guitest::pump(20);
    }
};

class MapClarityTest : public PageClarityTest, public ::testing::WithParamInterface<bool>
{
};

// Whatever the theme, the current map stands out of the row, map "2" too, and every
// label can be read.
TEST_P(MapClarityTest, TheCurrentMapStandsOutAndMapTwoKeepsItsOwnColour)
{
    const ThemeVariant theme(GetParam());
    start();
    panel()->getNotebook()->SetSelection(MyPanel::PAGE_MAPS);
    guitest::pump(50);
    MyMapParam* maps = panel()->getMapPage();
    auto button = [maps](unsigned i) { return maps->getMapButton(i); };
    expectOnlyPressedStandsOut(button, 0, 1);
    const wxColour mapTwoReleased = drawnInside(maps->getMapButton(1));
    guitest::clickToggle(maps->getMapButton(12));
    guitest::pump(20);
    EXPECT_TRUE(maps->getMapButton(12)->GetValue());
    expectOnlyPressedStandsOut(button, 12, 1);
    panel()->activateMapOnGui(1);
    guitest::pump(20);
    expectOnlyPressedStandsOut(button, 1);
    EXPECT_GT(difference(drawnInside(maps->getMapButton(1)), mapTwoReleased), kAtAGlance);
    EXPECT_GT(labelContrast(maps->getMapButton(1)), kAtAGlance) << "pressed";
    panel()->activateMapOnGui(0);
    guitest::pump(20);
    EXPECT_GT(labelContrast(maps->getMapButton(1)), kAtAGlance) << "released";
    guitest::screenshot(frame.get(), GetParam() ? "clarity_maps_page_dark" : "clarity_maps_page");
}

INSTANTIATE_TEST_SUITE_P(Themes, MapClarityTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });

// The GTK entry inside the combo box: the width its text area has.
int comboTextWidth(wxComboBox* combo)
{
    struct Rectangle {
        int x, y, width, height;
    };
    using Child = void* (*)(void*);
    using TextArea = void (*)(void*, Rectangle*);
    static const auto child = reinterpret_cast<Child>(dlsym(RTLD_DEFAULT, "gtk_bin_get_child"));
    static const auto textArea = reinterpret_cast<TextArea>(dlsym(RTLD_DEFAULT, "gtk_entry_get_text_area"));
    if (!child || !textArea) {
        ADD_FAILURE() << "GTK's entry is not reachable";
        return 0;
    }
    Rectangle area{};
    textArea(child(combo->GetHandle()), &area);
    return area.width;
}

TEST_F(PageClarityTest, EveryEditEntryShowsWholeInItsCombo)
{
    start();
    panel()->getNotebook()->SetSelection(MyPanel::PAGE_SOUNDS);
    guitest::pump(50);
    MySoundParam* page = panel()->getSoundPage();
    wxComboBox* combo = page->getEditCombo();
    for (unsigned char sound : {0, 8}) { // the two halves name different maps
        panel()->activateSoundOnGui(sound);
        guitest::pump(20);
        const int room = comboTextWidth(combo);
        for (const std::string& item : KeyMapping::editItems(sound))
            EXPECT_LE(combo->GetTextExtent(wxString::FromUTF8(item)).x, room) << item;
    }
}

TEST_F(PageClarityTest, AStartLeavesNoDebugLineAndDialogsCentreWhenShown)
{
    start();
    guitest::pump(50);
    EXPECT_EQ(logText().find("Debug:"), std::string::npos) << logText();

    wxDialog* copy = panel()->getSoundPage()->getCopyDialog();
    copy->Show();
    guitest::pumpUntil([&] { return copy->IsShownOnScreen(); });
    const wxRect parent = copy->GetParent()->GetScreenRect();
    const wxRect shown = copy->GetScreenRect();
    EXPECT_NEAR(shown.x + shown.width / 2, parent.x + parent.width / 2, 2);
    EXPECT_NEAR(shown.y + shown.height / 2, parent.y + parent.height / 2, 2);
    copy->Hide();
}

} // namespace

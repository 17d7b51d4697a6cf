#pragma once
#include <functional>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/timer.h>

class wxPaintEvent;
class wxBookCtrlBase;
class wxTextCtrl;
class wxTopLevelWindow;
class wxWindow;

// The pages build their controls with the program's font size, but GTK measures a control
// with its own default font until the page's font takes effect on the screen, the first
// time the page is drawn. A label measured then is too narrow for a larger page font (its
// text cut short) and too wide for a smaller one (a gap after it); a field's measure
// changes again once it holds text.
//
// So the fields, spin controls and buttons keep the size they are first given, scaled up
// to a larger page font, and GTK never has to squeeze the parts it cannot (the −/+ buttons
// of a spin control, a button's frame around its text); the labels and check boxes are
// measured again once the page has been drawn (FirstPaintRefit), and the page laid out
// with their new sizes.
namespace PageFont {
// `pixels` scaled by the control's font against the toolkit's where that is larger.
int scaled(const wxWindow* control, int pixels);
// The control's measure, scaled by its font against the toolkit's where that is larger.
wxSize sizeFor(const wxWindow* control);
// Keeps the control at that size: at least `width` pixels wide (-1: as measured).
void holdSize(wxWindow* control, int width = -1);
// At least a line of the control's own font and its frame high: GTK measures a control
// whose font is set after it is made in the font it was made with, until it is drawn.
void holdLineHeight(wxWindow* control);
// Exactly `width` pixels wide, or what `widest` needs at the field's font.
void holdTextField(wxTextCtrl* field, int width, const wxString& widest);
// The labels, check boxes, choice boxes and buttons with a font of their own below
// `root`, measured anew at their next layout.
void remeasureLabels(wxWindow* root);
// Lays out `root` and then every window below it on the screen that has a sizer, parents
// first: a window whose size stays the same would otherwise keep its children where they were.
void layoutTree(wxWindow* root);
// For a page once fitted to its contents (SetSizerAndFit): fitted again to what they
// need now, and the windows around it with it (fitAround).
void fitAgain(wxWindow* page);
// The windows around `window`, up to the first that scrolls, fit its least size, and are
// laid out again; the one that scrolls scrolls over the new size.
void fitAround(wxWindow* window);
// The notebook as large as its largest page needs, below its tabs.
void fitBookToPages(wxBookCtrlBase* book);
} // namespace PageFont

// When `page` first goes on the screen, `refit` runs: it measures the page's labels again
// and lays the page out with their new sizes. It runs in GTK's first frame with the page
// mapped, after GTK has styled and sized its controls and before it draws them, so the page
// is drawn once, with its final layout; where that frame cannot be reached (the page was
// already mapped), it runs just after the page's first drawing, which is then repeated.
// Owned by the page.
class FirstPaintRefit
{
public:
    FirstPaintRefit(wxWindow& page, std::function<void()> refit);
    ~FirstPaintRefit();
    FirstPaintRefit(const FirstPaintRefit&) = delete;
    FirstPaintRefit& operator=(const FirstPaintRefit&) = delete;

    // Whether a page at or below `root` that is on the screen has yet to be refitted: its
    // layout is not yet final. For tests that look at a page as it is drawn.
    static bool pendingIn(const wxWindow* root);

private:
    void refitNow();
    static void onMapped(void* widget, void* self);
    static void onLayout(void* clock, void* self);
    void stopWatchingFrames();
    void OnFirstPaint(wxPaintEvent& event);

    wxWindow& m_page;
    std::function<void()> m_refit;
    bool m_painted = false;
    bool m_refitted = false;
    wxTimer m_timer;
    void* m_clock = nullptr; // the frame clock watched for the first layout with the page mapped
    unsigned long m_mapHandler = 0;
    unsigned long m_layoutHandler = 0;
};

// A dialog's share of the program's font size and compact style. Top-level windows do not take their
// parent's font, so a dialog takes the main window's here, and must do so before its
// controls are made: they inherit it then. Once first drawn, its labels are measured again
// with that font and the dialog fitted to them. Owned by the dialog.
class DialogFont
{
public:
    enum class Sizing {
        FitContents, // the dialog is as large as its contents
        KeepSize,    // the dialog keeps its given size, growing only where its contents need more
    };

    // `parent`: any window of the main window's, or null for the application's top window.
    DialogFont(wxTopLevelWindow& dialog, const wxWindow* parent, Sizing sizing);

private:
    void refit();

    wxTopLevelWindow& m_dialog;
    Sizing m_sizing;
    FirstPaintRefit m_refit;
};

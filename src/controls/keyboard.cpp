/*
 * Joins the piano panel to the toolkit. Each drawing empties the labels, lets the derived keyboard
 * refill labels and colours in setupKeyboadInfo, then paints through KeyboardGeometry and
 * KeyboardLabels. Mouse events go to the keygesture functions. callHooks runs the returned hooks
 * in order, setting currentNote and currentVelocity before each, and holds back a note-off caused
 * by a lost mouse until a running hook returns.
 */
#include "controls/keyboard.h"

#include <wx/dc.h>
#include <wx/dcclient.h>

Keyboard::Keyboard(wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
    : wxPanel(parent, id, position, size), currentNote(0), currentVelocity(0), keyboardSize(size),
      m_geometry(size)
{
    // Built once from the size given here.
    clickAreas = m_geometry.buildClickAreas();
    resetKeyboardColours();

    Bind(wxEVT_PAINT, &Keyboard::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &Keyboard::OnMouseLeftDown, this);
    // A double click counts as another press.
    Bind(wxEVT_LEFT_DCLICK, &Keyboard::OnMouseLeftDown, this);
    Bind(wxEVT_LEFT_UP, &Keyboard::OnMouseLeftUp, this);
    Bind(wxEVT_RIGHT_DOWN, &Keyboard::OnMouseRightDown, this);
    Bind(wxEVT_MOTION, &Keyboard::OnMouseMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &Keyboard::OnMouseCaptureLost, this);

    render();
}

Keyboard::~Keyboard()
{
    // A window must not be destroyed while it holds the mouse capture.
    if (HasCapture())
        ReleaseMouse();
}

void Keyboard::addNoteText(unsigned char note, const wxString& text, const wxColour& colour, bool upper)
{
    (upper ? upperNoteTexts : lowerNoteTexts)[note].emplace_back(text, colour);
}

void Keyboard::addBlackNoteText(unsigned char note, const wxString& text, bool upper)
{
    addNoteText(note, text, *wxBLACK, upper);
}

void Keyboard::setUpperNoteColour(unsigned char note, const wxColour& colour)
{
    upperNoteColours[note] = colour;
}

void Keyboard::setLowerNoteColour(unsigned char note, const wxColour& colour)
{
    lowerNoteColours[note] = colour;
}

void Keyboard::resetKeyboardColours()
{
    for (unsigned note = KeyboardGeometry::lowestNote; note <= KeyboardGeometry::highestNote; ++note) {
        const wxColour plain = isBlackKey(note) ? wxColour(0, 0, 0) : wxColour(255, 255, 255);
        upperNoteColours[note] = plain;
        lowerNoteColours[note] = plain;
    }
}

void Keyboard::resetKeyboard()
{
    lowerNoteTexts.clear();
    upperNoteTexts.clear();
}

void Keyboard::render()
{
    Refresh();
}

void Keyboard::paint(wxDC& dc)
{
    resetKeyboard();
    setupKeyboadInfo();
    // White keys first, so the black keys lie on top of them.
    for (unsigned note = KeyboardGeometry::lowestNote; note <= KeyboardGeometry::highestNote; ++note)
        if (!isBlackKey(note))
            drawKey(dc, note);
    for (unsigned note = KeyboardGeometry::lowestNote; note <= KeyboardGeometry::highestNote; ++note)
        if (isBlackKey(note))
            drawKey(dc, note);
    renderTexts(dc);
}

void Keyboard::drawKey(wxDC& dc, unsigned char note)
{
    const KeyboardGeometry::KeyRects rects = m_geometry.keyRects(note);
    const wxColour upper = colourOf(upperNoteColours, note);
    const wxColour lower = colourOf(lowerNoteColours, note);
    dc.SetPen(wxPen(upper, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(upper, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(rects.upper);
    dc.SetPen(wxPen(lower, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(lower, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(rects.lower);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The outline comes last with a transparent brush, so it frames both halves without covering
    // them.
    dc.DrawRectangle(rects.outline);
}

wxColour Keyboard::colourOf(const std::map<unsigned char, wxColour>& colours, unsigned char note) const
{
    auto found = colours.find(note);
    if (found != colours.end())
        return found->second;
    return isBlackKey(note) ? *wxBLACK : *wxWHITE;
}

void Keyboard::renderTexts(wxDC& dc)
{
    const KeyboardLabels labels(m_geometry);
    // Texts are measured in the context's current font, the one they are drawn in.
    const auto measure = [&dc](const wxString& text) { return dc.GetTextExtent(text); };
    for (const KeyboardLabels::Placed& label : labels.place(lowerNoteTexts, upperNoteTexts, measure)) {
        dc.SetTextForeground(label.colour);
        dc.DrawText(label.text, label.topLeft);
    }
}

void Keyboard::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PrepareDC(dc);
    paint(dc);
}

void Keyboard::callHooks(const std::vector<keygesture::HookCall>& calls)
{
    // While this is set, a lost capture only marks a release as pending instead of running hooks
    // inside a hook.
    m_inHook = true;
    runHooks(calls);
    m_inHook = false;
    if (m_releaseAfterHook) {
        m_releaseAfterHook = false;
        // A note-off for the key the last hook left current; the flag is cleared first so this
        // call does not repeat it.
        callHooks(keygesture::leftRelease(currentKey()));
    }
}

void Keyboard::runHooks(const std::vector<keygesture::HookCall>& calls)
{
    for (const keygesture::HookCall& call : calls) {
        // Set before each call: leaving 60 for 62 runs noteOff with note 60, then noteOn with 62,
        // which stays current.
        currentNote = call.state.note;
        currentVelocity = call.state.velocity;
        switch (call.hook) {
        case keygesture::Hook::NoteOn:
            noteOn();
            break;
        case keygesture::Hook::NoteOff:
            noteOff();
            break;
        case keygesture::Hook::RightClick:
            rightClick();
            break;
        }
    }
}

void Keyboard::OnMouseLeftDown(wxMouseEvent& event)
{
    // Held from press to release so that a key released outside the control still gets
    // its note-off. GTK sends a double click between two presses without a release in
    // between, so the second press finds the mouse already captured.
    if (!HasCapture())
        CaptureMouse();
    // A press on no key calls nothing and leaves the previous key current, which the release then
    // turns off again.
    callHooks(keygesture::leftPress(clickAreas, event.GetX(), event.GetY()));
}

void Keyboard::OnMouseLeftUp(wxMouseEvent&)
{
    // Released before the hooks, so a hook that opens a window does not make the keyboard lose the
    // capture and send a second note-off.
    if (HasCapture())
        ReleaseMouse();
    callHooks(keygesture::leftRelease(currentKey()));
}

void Keyboard::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // Another window took the mouse mid-press: the release will never reach us.
    if (m_inHook)
        m_releaseAfterHook = true;
    else
        callHooks(keygesture::leftRelease(currentKey()));
}

void Keyboard::OnMouseRightDown(wxMouseEvent& event)
{
    // The right-clicked key becomes current, as a left press would make it.
    callHooks(keygesture::rightPress(clickAreas, event.GetX(), event.GetY()));
}

void Keyboard::OnMouseMotion(wxMouseEvent& event)
{
    // Motion over no key keeps the last key current, so a release outside the keys still turns it
    // off.
    if (event.LeftIsDown())
        callHooks(keygesture::leftDrag(clickAreas, event.GetX(), event.GetY(), currentKey()));
}

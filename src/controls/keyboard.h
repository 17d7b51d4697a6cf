#pragma once
#include "controls/clickarea.h"
#include "controls/keyboardgesture.h"
#include "controls/keyboardgeometry.h"
#include "controls/keyboardlabels.h"

#include <cstdint>
#include <map>
#include <vector>
#include <wx/panel.h>

class wxDC;

// The on-screen piano keyboard, notes 36..96. It paints every key in two colour halves
// and with short labels, and turns mouse presses into note events whose velocity comes
// from the height of the click. It decides nothing itself: derived keyboards set colours
// and labels in setupKeyboadInfo and react in noteOn, noteOff and rightClick, reading
// currentNote and currentVelocity there.
class Keyboard : public wxPanel
{
public:
    Keyboard(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);
    ~Keyboard() override;

    // Called before every drawing, after the labels were emptied: set colours, add labels.
    virtual void setupKeyboadInfo() {}
    // A left press on a key, or a left-button drag onto another key.
    virtual void noteOn() {}
    // The left button went up (always, key or not), or a drag is leaving the key, or the
    // keyboard lost the mouse while a button was held.
    virtual void noteOff() {}
    // A right press on a key.
    virtual void rightClick() {}

    static bool isBlackKey(unsigned char note) { return KeyboardGeometry::isBlackKey(note); }

    // Labels: only those added during setupKeyboadInfo are ever shown.
    void addNoteText(unsigned char note, const wxString& text, const wxColour& colour, bool upper);
    void addBlackNoteText(unsigned char note, const wxString& text, bool upper);
    // Key colours apply from the next drawing; any note is accepted, 36..96 are drawn.
    void setUpperNoteColour(unsigned char note, const wxColour& colour);
    void setLowerNoteColour(unsigned char note, const wxColour& colour);
    // Both halves of every key 36..96 back to white (white keys) or black (black keys).
    void resetKeyboardColours();

    uint16_t getKeyCoordinate(unsigned char note) const { return uint16_t(m_geometry.keyCoordinate(note)); }
    uint16_t getWhiteKeyWidth() const { return uint16_t(m_geometry.whiteKeyWidth()); }
    uint16_t getWhiteKeyHeight() const { return uint16_t(m_geometry.whiteKeyHeight()); }
    uint16_t getBlackKeyWidth() const { return uint16_t(m_geometry.blackKeyWidth()); }
    uint16_t getBlackKeyHeight() const { return uint16_t(m_geometry.blackKeyHeight()); }

    // Empties both label lists.
    void resetKeyboard();
    // Asks the toolkit for a repaint; the drawing happens in the paint handler.
    void render();
    // The whole drawing (labels refreshed through the hook, keys, labels) onto any device
    // context: the paint handler's, or a memory context for a picture of the control.
    void paint(wxDC& dc);
    // Draws the labels of this drawing over the keys.
    void renderTexts(wxDC& dc);

protected:
    unsigned char currentNote;
    unsigned char currentVelocity;
    wxSize keyboardSize;
    std::vector<ClickArea> clickAreas;
    std::map<unsigned char, wxColour> upperNoteColours;
    std::map<unsigned char, wxColour> lowerNoteColours;
    NoteTextMap lowerNoteTexts;
    NoteTextMap upperNoteTexts;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseLeftDown(wxMouseEvent& event);
    void OnMouseLeftUp(wxMouseEvent& event);
    void OnMouseRightDown(wxMouseEvent& event);
    void OnMouseMotion(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);

    void callHooks(const std::vector<keygesture::HookCall>& calls);
    void runHooks(const std::vector<keygesture::HookCall>& calls);
    keygesture::KeyState currentKey() const { return {currentNote, currentVelocity}; }
    void drawKey(wxDC& dc, unsigned char note);
    wxColour colourOf(const std::map<unsigned char, wxColour>& colours, unsigned char note) const;

    KeyboardGeometry m_geometry;
    // A hook that opens a modal window takes the mouse away while it runs; the release
    // that loss stands for waits until the hook has returned.
    bool m_inHook = false;
    bool m_releaseAfterHook = false;
};

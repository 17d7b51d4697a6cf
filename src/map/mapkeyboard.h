#pragma once
#include "controls/keyboard.h"

class MyMapParam;
class Ziduz2000;

// The keyboard under the map page: the key range of every sound of the current map in the
// sound's colour, labelled with its number; a click on a range opens the scaled values of
// that sound. Ranges are worked out from the image at every paint and every click.
class MapKeyboard : public Keyboard
{
public:
    MapKeyboard(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, MyMapParam* controller,
                Ziduz2000* image, unsigned char map);

    // Shows map 0..15 (repainted even when it is already shown).
    void activateMap(unsigned char map);
    unsigned char getMap() const { return m_map; }

    void setupKeyboadInfo() override;
    void noteOn() override;
    void noteOff() override {}

private:
    MyMapParam* m_controller;
    unsigned char m_map;
    Ziduz2000* m_image;
};

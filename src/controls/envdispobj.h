#pragma once
#include <cstdint>
#include <wx/colour.h>

// One envelope of the envelope graph: attack, decay, sustain, release and second release
// as stored in a sound record, its peak (negative: hanging from the top), its colour and
// how far it is shifted against the others (4 pixels per step).
class EnvDispObj
{
public:
    EnvDispObj(uint8_t A, uint8_t D, uint8_t S, uint8_t R, uint8_t R2nd, int16_t vol, const wxColour& colour,
               uint8_t posXOffset, uint8_t posYOffset);

    uint8_t getA() const { return A; }
    uint8_t getD() const { return D; }
    uint8_t getS() const { return S; }
    uint8_t getR() const { return R; }
    uint8_t getR2nd() const { return R2nd; }
    int16_t getVol() const { return vol; }
    wxColour getColour() const { return colour; }
    uint8_t getPosXOffset() const { return posXOffset; }
    uint8_t getPosYOffset() const { return posYOffset; }

private:
    uint8_t A;
    uint8_t D;
    uint8_t S;
    uint8_t R;
    uint8_t R2nd;
    int16_t vol;
    wxColour colour;
    uint8_t posXOffset;
    uint8_t posYOffset;
};

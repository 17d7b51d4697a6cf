/*
 * Keeps the nine envelope values exactly as given, with no checks or clamping; the getters return
 * them unchanged.
 */
#include "controls/envdispobj.h"

EnvDispObj::EnvDispObj(uint8_t A, uint8_t D, uint8_t S, uint8_t R, uint8_t R2nd, int16_t vol, const wxColour& colour,
                       uint8_t posXOffset, uint8_t posYOffset)
    : A(A), D(D), S(S), R(R), R2nd(R2nd), vol(vol), colour(colour), posXOffset(posXOffset), posYOffset(posYOffset)
{
}

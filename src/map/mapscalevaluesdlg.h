#pragma once
#include "layout/mapscaledvaluesdialog.h"

#include <cstdint>

class Ziduz2000;

// One sound as the current map plays it: its 19 values after the map's scaling and its
// scaled VCA and VCF envelopes drawn beside its own. A click on the VCF graph switches it
// between the envelopes and their cutoff amount. Values are worked out when the dialog
// opens and at each such click; the dialog only reads the image.
class MapScaleValuesDlg : public MapScaledValuesDialog
{
public:
    // `id` and `position` are not used: the layout's own defaults centre the dialog.
    MapScaleValuesDlg(wxWindow* parent, wxWindowID id, Ziduz2000* image, unsigned char sound, unsigned char map,
                      const wxPoint& position);

    void updateGUI();
    static uint8_t calcPercentage(signed char v);
    bool vcfAmountView() const { return m_vcfAmountView; }

protected:
    void OnLeftDown(wxMouseEvent& event) override;

private:
    Ziduz2000* m_image;
    unsigned char m_sound;
    unsigned char m_map;
    bool m_vcfAmountView = false;
};

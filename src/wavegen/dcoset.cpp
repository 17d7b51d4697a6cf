#include "wavegen/dcoset.h"

namespace {
const wxSize kPageSize(847, 210);
}

DCOSet::DCOSet(wxWindow* parent, int dco, WaveGen* generator)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, kPageSize, wxTAB_TRAVERSAL), m_dco(dco), m_generator(generator)
{
}

void DCOSet::updateGUI() {}

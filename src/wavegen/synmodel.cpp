#include "wavegen/synmodel.h"

namespace {
const wxSize kPageSize(810, 194);
}

SynModel::SynModel(wxWindow* parent, WaveGen* generator)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, kPageSize, wxTAB_TRAVERSAL), m_generator(generator)
{
}

void SynModel::updateGUI() {}

void SynModel::setSampleRate(uint32_t) {}

void SynModel::setLengthMode(uint32_t) {}

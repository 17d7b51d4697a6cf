#pragma once
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <wx/ctrlsub.h>
#include <wx/slider.h>

// Showing stored values on the wave generator's pages. The values come from the engine's
// records, which a damaged settings block can fill with anything; no control may be
// handed a value it cannot show (the toolkit asserts on an item index out of range).
namespace PageControls {

// Selects the item `index` when the control has it; otherwise leaves the selection.
inline void select(wxItemContainerImmutable* control, uint64_t index)
{
    if (index < control->GetCount())
        control->SetSelection(static_cast<int>(index));
}

// Sets the slider to the value held to its range (what the slider shows in any case).
inline void showHeld(wxSlider* slider, long long value)
{
    const long long held = std::clamp<long long>(value, slider->GetMin(), slider->GetMax());
    slider->SetValue(static_cast<int>(held));
}

template <class Value>
void show(wxSlider* slider, Value value)
{
    if constexpr (std::is_signed_v<Value>)
        showHeld(slider, value);
    else
        showHeld(slider, static_cast<long long>(std::min<uint64_t>(value, INT32_MAX)));
}

// The page at its given size, or larger where the toolkit's fonts and controls need more
// room, so that no control is squeezed below the size it draws cleanly at.
inline void growToContents(wxWindow* page, wxSize size)
{
    size.IncTo(page->GetBestSize());
    page->SetMinSize(size);
    page->SetSize(size);
    page->Layout();
}

} // namespace PageControls

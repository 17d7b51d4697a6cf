#pragma once
// Pictures of controls for GUI tests: a control's own drawing code run into a memory
// bitmap, and its pixels read back.
#include "support/guitest.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <wx/dcmemory.h>
#include <wx/image.h>

// Draws into a bitmap pre-filled with `fill`, through the same code the paint handler uses;
// with a name, the picture is also saved as a screenshot.
inline wxImage picture(const wxSize& size, const std::function<void(wxDC&)>& draw,
                       const wxColour& fill = wxColour(0, 0, 0), const std::string& screenshot = "")
{
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(fill));
        dc.Clear();
        draw(dc);
    }
    if (!screenshot.empty())
        guitest::saveBitmap(bitmap, screenshot);
    return bitmap.ConvertToImage();
}

inline wxColour at(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

inline std::string str(const wxColour& c)
{
    return c.GetAsString(wxC2S_CSS_SYNTAX).ToStdString();
}

// The same within the rounding of anti-aliased edges, which may differ by a step or
// two when the same line is drawn at another offset.
inline bool nearly(const wxColour& a, const wxColour& b)
{
    return std::abs(a.Red() - b.Red()) <= 4 && std::abs(a.Green() - b.Green()) <= 4 && std::abs(a.Blue() - b.Blue()) <= 4;
}

#define EXPECT_PIXEL(image, x, y, colour) \
    EXPECT_TRUE(nearly(at(image, x, y), colour)) << "at " << (x) << "," << (y) << ": " << str(at(image, x, y)) << " not " << str(colour)

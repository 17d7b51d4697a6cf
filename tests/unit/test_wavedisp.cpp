/*
 * Pins down the waveform view's arithmetic without a window. It covers WaveZoom's zoom states, the
 * virtual canvas each state gives and the scroll position carried across a zoom. It also covers
 * the wavemath helpers that turn loop points into highlight bands and marker columns, columns into
 * sample words, words into rows, and a run of columns into a polyline. Each test compares against
 * hand-worked numbers, so these tables are what a change to the math must keep.
 */
#include "controls/wavedispmath.h"

#include <gtest/gtest.h>
#include <vector>

TEST(WaveZoom, SixStatesDoubleTheWidthAndLeaveRoomForTheScrollBar)
{
    WaveZoom zoom(wxSize(570, 200));
    EXPECT_EQ(zoom.factor(), 1.0f);
    EXPECT_EQ(zoom.virtualWidth(), 570u);
    EXPECT_EQ(zoom.virtualHeight(), 200u);
    // Each zoomIn halves the factor and doubles the width (570 << level). From the first step on,
    // the height is 185 instead of 200: 15 rows are given up for the scroll bar. Five steps reach
    // 1/32, and the sixth press returns false and leaves every value as it was.
    struct Step {
        bool changed;
        float factor;
        uint32_t width, height;
    } in[] = {
        {true, 0.5f, 1140, 185},       {true, 0.25f, 2280, 185},    {true, 0.125f, 4560, 185},
        {true, 0.0625f, 9120, 185},    {true, 0.03125f, 18240, 185},
        {false, 0.03125f, 18240, 185},  // the sixth step does nothing
    };
    for (const Step& s : in) {
        EXPECT_EQ(zoom.zoomIn(), s.changed);
        EXPECT_EQ(zoom.factor(), s.factor);
        EXPECT_EQ(zoom.virtualWidth(), s.width);
        EXPECT_EQ(zoom.virtualHeight(), s.height);
    }
    // Walking back down from level 5, the width halves each time, and only level 0 gets the full
    // 200 rows back.
    for (int level = 4; level >= 0; --level) {
        zoom.zoomOut();
        EXPECT_EQ(zoom.level(), level);
        EXPECT_EQ(zoom.virtualWidth(), 570u << level);
        EXPECT_EQ(zoom.virtualHeight(), level == 0 ? 200u : 185u);
    }
    zoom.zoomOut();  // at factor 1 it stays at the view size
    EXPECT_EQ(zoom.level(), 0);
    EXPECT_EQ(zoom.virtualWidth(), 570u);

    zoom.zoomIn();
    zoom.zoomIn();
    // reset returns to factor 1 and the full height from any level, here from level 2.
    zoom.reset();
    EXPECT_EQ(zoom.factor(), 1.0f);
    EXPECT_EQ(zoom.virtualWidth(), 570u);
    EXPECT_EQ(zoom.virtualHeight(), 200u);
}

TEST(WaveZoom, ScrollPositionKeepsTheLeftEdgeAndTinyViewsDoNotWrap)
{
    // Zooming in doubles the scroll position, so the same word stays at the left edge. Zooming out
    // halves it with truncation: 7 gives 3.
    EXPECT_EQ(WaveZoom::scrollAfterZoomIn(7), 14);
    EXPECT_EQ(WaveZoom::scrollAfterZoomOut(7), 3);

    // A view 10 high loses 15 rows once zoomed, and the result stops at 0 instead of wrapping the
    // unsigned height. A view of wxDefaultSize (-1, -1) likewise gives 0 by 0.
    WaveZoom tiny(wxSize(10, 10));
    tiny.zoomIn();
    EXPECT_EQ(tiny.virtualHeight(), 0u);
    WaveZoom unset(wxDefaultSize);
    unset.zoomIn();
    EXPECT_EQ(unset.virtualWidth(), 0u);
    EXPECT_EQ(unset.virtualHeight(), 0u);
}

TEST(WaveHighlight, BandsPerHighlightType)
{
    WavePoints p;
    p.start = 100;
    p.end = 300;
    p.sustainStart = 200;
    p.sustainEnd = 250;
    p.releaseStart = 400;
    p.releaseEnd = 500;
    // With 1000 words across 500 pixels the scale is one half, so start 100 to end 300 gives x 50
    // and width 100. Type 2 adds the sustain loop 200..250 as x 100, width 25. Type 3 adds the
    // release loop 400..500 as x 200, width 50. Types 0, 4 and -1 give no bands.
    const WaveBand grey{50, 100, wxColour(60, 60, 60)};
    struct Case {
        int type;
        std::vector<WaveBand> bands;
    } cases[] = {
        {0, {}},
        {1, {grey}},
        {2, {grey, {100, 25, wxColour(90, 90, 0)}}},
        {3, {grey, {200, 50, wxColour(0, 90, 0)}}},
        {4, {}},
        {-1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wavemath::highlightBands(c.type, p, 1000, 500), c.bands) << c.type;

    // Points in the wrong order still shade the region between them.
    std::swap(p.start, p.end);
    // With start and end swapped, the same band from 100 to 300 comes back.
    EXPECT_EQ(wavemath::highlightBands(1, p, 1000, 500), std::vector<WaveBand>{grey});
}

TEST(WaveHighlight, MarkerColumns)
{
    // The column is point * width / words, truncated and held at width. For example, 1 * 65504 / 3
    // gives 21834. The product 262143 * 65504 is over 32 bits, yet still gives 65503, and
    // 0xFFFFFFFF is held at 65504.
    struct Case {
        uint32_t point, words, width;
        int x;
    } cases[] = {
        {0, 1000, 500, 0},      {100, 1000, 500, 50},     {300, 1000, 500, 150},  {999, 1000, 500, 499},
        {1000, 1000, 500, 500}, {5000, 1000, 500, 500},  // past the end: at the right edge
        {1, 3, 65504, 21834},   {262143, 262144, 65504, 65503},
        {0xFFFFFFFF, 526336, 65504, 65504},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wavemath::markerX(c.point, c.words, c.width), c.x) << c.point << "/" << c.words;
}

TEST(WaveColumns, ColumnsShowTheWordsOfTheExamples)
{
    // The word is column * words / width, truncated. With 1140 words over 570 columns, column 1
    // shows word 2. With 1000 words over 32000 columns, columns 0..31 all show word 0 and column
    // 32 shows word 1.
    struct Case {
        uint32_t words, width;
        uint32_t column, word;
    } cases[] = {
        {1140, 570, 0, 0},     {1140, 570, 1, 2},     {1140, 570, 284, 568},  {1140, 570, 569, 1138},
        {1000, 2000, 0, 0},    {1000, 2000, 1, 0},    {1000, 2000, 3, 1},     {1000, 2000, 1999, 999},
        {1000, 32000, 31, 0},  {1000, 32000, 32, 1},  {3, 65504, 65503, 2},   {1, 570, 569, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wavemath::wordForColumn(c.column, c.words, c.width), c.word)
            << c.words << " words, " << c.width << " wide, column " << c.column;
}

// Checks every column at 32 times zoom for views 570, 975 and 2047 wide, over each sample length.
// Each word must stay below the count and never decrease, and the last column must equal the
// 64-bit truncated product.
TEST(WaveColumns, NoColumnReadsPastTheLongestSampleAtTheHighestZoom)
{
    // Views 570 (where a running single-precision position used to step past the end),
    // 975 and 2047 (the widest) pixels wide at 32 times, over the longest samples.
    for (uint32_t width : {570u * 32u, 975u * 32u, 2047u * 32u}) {
        for (uint32_t words : {262144u, 526336u, 131072u, 65505u, 65503u, 3u}) {
            SCOPED_TRACE(testing::Message() << words << " words, " << width << " wide");
            uint32_t previous = 0;
            for (uint32_t column = 0; column < width; ++column) {
                const uint32_t word = wavemath::wordForColumn(column, words, width);
                ASSERT_LT(word, words) << "column " << column;
                ASSERT_GE(word, previous) << "column " << column;
                previous = word;
            }
            // The last column shows the word its position truncates to, not a drifted one.
            EXPECT_EQ(previous, uint32_t(uint64_t(width - 1) * words / width));
        }
    }
}

TEST(WaveColumns, RowsPutSilenceOnTheCentreLine)
{
    // Silence (2048) lands on the centre row, 0 on the bottom row and 4095 on row 1 at height 100,
    // while 1024 and 3072 sit a quarter from each edge. At height 185 the range spans rows 0 to
    // 184, and a word wider than 12 bits is drawn as 4095.
    struct Case {
        uint16_t word;
        uint32_t height;
        int row;
    } cases[] = {
        {2048, 100, 50}, {0, 100, 100}, {4095, 100, 1}, {1024, 100, 75}, {3072, 100, 25},
        {0, 185, 92 + 92}, {4095, 185, 0}, {0xFFFF, 100, 1},  // a word above 12 bits draws as 4095
    };
    for (const Case& c : cases)
        EXPECT_EQ(wavemath::rowForWord(c.word, c.height), c.row) << c.word << " at height " << c.height;
}

TEST(WaveColumns, VisibleSliceStartsFromTheColumnBeforeItAndMatchesTheWhole)
{
    std::vector<uint16_t> words(1000);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = uint16_t((i * 37) % 4096);
    const uint32_t width = 4000, height = 120;
    // The whole view has width + 1 points. The extra leading point is the start of the first
    // segment, on the centre row 60.
    const std::vector<wxPoint> whole = wavemath::waveformPolyline(words.data(), 1000, width, height, 0, width);
    ASSERT_EQ(whole.size(), width + 1);
    EXPECT_EQ(whole.front(), wxPoint(0, 60));  // the first segment starts on the centre line

    struct Slice {
        uint32_t first, end;
    } slices[] = {{0, 500}, {1, 2}, {1234, 1734}, {3500, 4000}, {3900, 9000}};
    for (const Slice& s : slices) {
        SCOPED_TRACE(s.first);
        // A slice from first to end gives end - first + 1 points, equal to the whole view's from
        // index first. The end is held at the width, so 3900..9000 gives 101 points.
        const std::vector<wxPoint> part = wavemath::waveformPolyline(words.data(), 1000, width, height, s.first, s.end);
        const uint32_t end = std::min(s.end, width);
        ASSERT_EQ(part.size(), end - s.first + 1);
        for (size_t i = 0; i < part.size(); ++i)
            EXPECT_EQ(part[i], whole[s.first + i]) << i;
    }
    // A first column at or past the width gives an empty polyline, and so do null data and zero
    // words.
    EXPECT_TRUE(wavemath::waveformPolyline(words.data(), 1000, width, height, 4000, 4100).empty());
    EXPECT_TRUE(wavemath::waveformPolyline(nullptr, 1000, width, height, 0, 100).empty());
    EXPECT_TRUE(wavemath::waveformPolyline(words.data(), 0, width, height, 0, 100).empty());
}

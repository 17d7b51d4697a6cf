#pragma once
// Helpers shared by the tests of the loop editor's point model and searches: a sink that
// records what the model writes, a model just switched to a sound, and sample words in a
// buffer exactly as long as the sample, so the sanitizer build sees any read past it.
#include "sound/boundedsamples.h"
#include "sound/looppoints.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace looppoints {

struct RecordingSink : LoopPointSink {
    void writePoints(const LoopPointValues& points) override { written.push_back(points); }
    void refreshPage() override { ++refreshes; }
    std::vector<LoopPointValues> written;
    int refreshes = 0;
};

// A sound just switched to, as the page does it: the points loaded and each remembered as
// it reads.
struct LoadedModel {
    LoadedModel(const LoopPointValues& points, uint32_t words) : model(sink)
    {
        model.setUpdateActive(false);
        model.load(points, words);
        model.rememberAll();
        model.setUpdateActive(true);
    }
    RecordingSink sink;
    LoopPointModel model;
};

// Sample words on the heap, exactly `count` of them.
struct Words {
    explicit Words(const std::vector<uint16_t>& values) : data(new uint16_t[values.size()]), count(uint32_t(values.size()))
    {
        std::copy(values.begin(), values.end(), data.get());
    }
    // `count` words of `fill`, with the marked positions set to their own words.
    Words(uint32_t count, uint16_t fill, const std::vector<std::pair<int32_t, uint16_t>>& marks = {})
        : data(new uint16_t[count]), count(count)
    {
        std::fill(data.get(), data.get() + count, fill);
        for (const auto& [position, word] : marks)
            data[position] = word;
    }
    BoundedSamples view() const { return BoundedSamples(data.get(), count); }
    std::unique_ptr<uint16_t[]> data;
    uint32_t count;
};

} // namespace looppoints

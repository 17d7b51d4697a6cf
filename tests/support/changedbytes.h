#pragma once
// Where two byte blocks differ, as a list of positions: what an edit touched.
#include <cstddef>
#include <vector>

inline std::vector<int> changedBytes(const unsigned char* before, const unsigned char* after, std::size_t count)
{
    std::vector<int> changed;
    for (std::size_t i = 0; i < count; ++i)
        if (before[i] != after[i])
            changed.push_back(int(i));
    return changed;
}

// The same for two records of one kind (SoundRecord, MapRecord, PresetRecord).
template <class Record>
std::vector<int> changedBytes(const Record& before, const Record& after)
{
    return changedBytes(before.bytes(), after.bytes(), Record::kSize);
}

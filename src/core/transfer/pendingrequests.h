#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

// Records that the user changed while a transfer job was running and that still have to
// reach the instrument. Each record is kept once however often it was edited (its latest
// contents are read when it is sent), in the order of its first request. The set is
// bounded by the number of records, so it cannot overflow and never drops a request.
class PendingRequests
{
public:
    enum class Kind : uint8_t { Sound, Map, Preset, AllSounds };

    struct Request {
        Kind kind;
        uint8_t item; // sound or map 0..15, preset 0..11; 0 for AllSounds
        bool operator==(const Request& other) const { return kind == other.kind && item == other.item; }
    };

    static constexpr std::size_t kCapacity = 16 + 16 + 12 + 1;

    // False (nothing stored) for an item outside its kind's range. A request already
    // waiting is not added again; the item of an AllSounds request is ignored.
    bool add(Kind kind, uint8_t item);
    bool contains(Kind kind, uint8_t item) const;
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }
    // The oldest request, removed from the set; nothing when the set is empty.
    std::optional<Request> takeFirst();
    void clear() { m_count = 0; }

    static bool validItem(Kind kind, uint8_t item);

private:
    static Request normalised(Kind kind, uint8_t item);

    Request m_entries[kCapacity] = {};
    std::size_t m_count = 0;
};

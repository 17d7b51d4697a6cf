/*
 * Keeps requests in a fixed array in the order they first came. A duplicate is found by a linear
 * search over normalised kind and item pairs. takeFirst shifts the remaining entries down so that
 * the oldest stays at the front.
 */
#include "core/transfer/pendingrequests.h"

#include <algorithm>

bool PendingRequests::validItem(Kind kind, uint8_t item)
{
    switch (kind) {
    case Kind::Sound:
    case Kind::Map:
        return item < 16;
    case Kind::Preset:
        return item < 12;
    case Kind::AllSounds:
        return true;
    }
    // Reached only for a Kind value outside the four enumerators.
    return false;
}

PendingRequests::Request PendingRequests::normalised(Kind kind, uint8_t item)
{
    // For example, add(AllSounds, 7) stores {AllSounds, 0}, so a later contains(AllSounds, 3)
    // finds it.
    return Request{kind, kind == Kind::AllSounds ? uint8_t(0) : item};
}

bool PendingRequests::add(Kind kind, uint8_t item)
{
    if (!validItem(kind, item))
        return false;
    if (contains(kind, item))
        return true;
    // Every distinct valid request fits: the capacity is the number of distinct requests.
    m_entries[m_count++] = normalised(kind, item);
    return true;
}

bool PendingRequests::contains(Kind kind, uint8_t item) const
{
    const Request wanted = normalised(kind, item);
    return std::find(m_entries, m_entries + m_count, wanted) != m_entries + m_count;
}

std::optional<PendingRequests::Request> PendingRequests::takeFirst()
{
    if (m_count == 0)
        return std::nullopt;
    const Request first = m_entries[0];
    // With three entries, entries 1 and 2 move to 0 and 1.
    std::copy(m_entries + 1, m_entries + m_count, m_entries);
    --m_count;
    return first;
}

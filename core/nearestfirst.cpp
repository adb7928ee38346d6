// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/nearestfirst.h"

#include <algorithm>

NearestFirst::NearestFirst(int count)
    : m_taken(std::size_t(std::max(0, count)), false)
    , m_left(std::max(0, count))
{
}

void NearestFirst::focus(int first, int last)
{
    const int n = int(m_taken.size());
    if (n == 0)
        return;
    m_first = std::clamp(first, 0, n - 1);
    m_last = std::clamp(last, m_first, n - 1);
    // Both searches start again from the focus; they pass over what was handed out, which
    // costs one pass at most per focus change.
    m_after = m_first;
    m_before = m_first - 1;
}

int NearestFirst::distance(int index) const
{
    return index < m_first ? m_first - index : index > m_last ? index - m_last : 0;
}

int NearestFirst::next()
{
    const int n = int(m_taken.size());
    while (m_after < n && m_taken[std::size_t(m_after)])
        ++m_after;
    while (m_before >= 0 && m_taken[std::size_t(m_before)])
        --m_before;
    int index = -1;
    if (m_after < n && (m_before < 0 || distance(m_after) <= distance(m_before)))
        index = m_after;
    else if (m_before >= 0)
        index = m_before;
    else
        return -1;
    m_taken[std::size_t(index)] = true;
    --m_left;
    return index;
}

void NearestFirst::grow(int count)
{
    const int n = int(m_taken.size());
    if (count <= n)
        return;
    m_taken.resize(std::size_t(count), false);
    m_left += count - n;
}

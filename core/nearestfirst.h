// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

// Hands out the indices 0 .. count - 1, each once, those nearest a focus range first: the
// range in ascending order, then outwards, the one after it before the one before it at
// equal distance. The focus may move at any time; what was handed out stays handed out.
// Left at its start, the order is 0, 1, 2, ... One thread at a time.
class NearestFirst
{
public:
    explicit NearestFirst(int count = 0);

    // The range the user looks at; clamped to the indices.
    void focus(int first, int last);
    // The nearest index not handed out yet, or -1 once all are.
    int next();
    // Hands out indices up to count - 1 from now on (a smaller count changes nothing).
    void grow(int count);
    int left() const { return m_left; }

private:
    int distance(int index) const;

    std::vector<bool> m_taken;
    int m_first = 0;
    int m_last = 0;
    int m_after = 0; // the search going forwards from the focus's first index
    int m_before = -1; // the one going backwards from just before it
    int m_left = 0;
};

// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/turn.h"

#include <array>

namespace {

// Each orientation as the 2 x 2 matrix it applies to (x, y), y pointing down.
using Matrix = std::array<int, 4>; // a b / c d
constexpr std::array<Matrix, 8> Orientations = {{
    {1, 0, 0, 1}, // 1 as stored
    {-1, 0, 0, 1}, // 2 mirrored
    {-1, 0, 0, -1}, // 3 half turn
    {1, 0, 0, -1}, // 4 upside down mirrored
    {0, 1, 1, 0}, // 5 transposed
    {0, -1, 1, 0}, // 6 clockwise quarter
    {0, -1, -1, 0}, // 7 transverse
    {0, 1, -1, 0}, // 8 anticlockwise quarter
}};

Matrix product(const Matrix &m, const Matrix &n)
{
    return {m[0] * n[0] + m[1] * n[2], m[0] * n[1] + m[1] * n[3], m[2] * n[0] + m[3] * n[2],
            m[2] * n[1] + m[3] * n[3]};
}

} // namespace

int ThenOrientation(int first, int then)
{
    const auto matrix = [](int o) { return Orientations[std::size_t(o >= 1 && o <= 8 ? o - 1 : 0)]; };
    const Matrix whole = product(matrix(then), matrix(first));
    for (std::size_t i = 0; i < Orientations.size(); ++i)
        if (Orientations[i] == whole)
            return int(i) + 1;
    return 1; // unreachable: the eight form a group
}

int TurnedOrientation(int orientation, Turn turn)
{
    return ThenOrientation(orientation, turn == Turn::Left ? 8 : turn == Turn::Right ? 6 : 2);
}

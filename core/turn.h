// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Turning a picture as the user sees it. A stored picture is shown through its EXIF
// orientation (1..8); a turn acts on what is shown, so the stored pixels must go through
// the orientation first and the turn after. Pure functions, any thread.

enum class Turn {
    Left, // a quarter turn anticlockwise
    Right, // a quarter turn clockwise
    Mirror, // left and right exchanged
};

// The one orientation (1..8, as EXIF numbers them) that does `orientation` then `turn`:
// the transform that takes the stored pixels to the turned picture shown upright. An
// orientation out of range counts as 1.
int TurnedOrientation(int orientation, Turn turn);

// The one orientation that does `first`, then `then` (both 1..8; out of range counts as 1).
int ThenOrientation(int first, int then);

// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/geometry.h"

#include <optional>

// Where the slideshow draws a picture on the sheet. Pure arithmetic, any thread.

// The place of a pw x ph picture on a wc x hc sheet with a silver background: centred, drawn
// at its own size, or with `stretch` shrunk when it is wider or taller than the sheet, until
// its limiting side is 16 pixels shorter than the sheet (single precision, halves to even).
// A picture is never enlarged; an unscaled one may reach past the sheet on every side.
// Nothing when there is nothing to draw: a picture without area, or a stretched one that the
// 16-pixel margin leaves without width or height.
std::optional<Rect> SlideRect(int wc, int hc, int pw, int ph, bool stretch);

// The slideshow's delay in milliseconds between two pictures for a speed `position` on a
// scale whose highest (fastest) value is `maximum`.
inline int SlideDelay(int position, int maximum)
{
    return (maximum - position) * 200 + 500;
}

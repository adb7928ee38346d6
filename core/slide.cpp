// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/slide.h"

#include <algorithm>
#include <cmath>

std::optional<Rect> SlideRect(int wc, int hc, int pw, int ph, bool stretch)
{
    if (pw <= 0 || ph <= 0)
        return std::nullopt;
    // Division truncating toward zero: negative when the picture is larger than the sheet.
    int left = (wc - pw) / 2;
    int top = (hc - ph) / 2;
    if (!stretch || (left >= 0 && top >= 0))
        return Rect{left, top, left + pw, top + ph};

    // volatile keeps every intermediate at float precision whatever the compiler's
    // evaluation method.
    const float wf = std::max(float(pw), 8.0f);
    const float hf = std::max(float(ph), 8.0f);
    volatile float sx = float(wc) / wf;
    volatile float sy = float(hc) / hf;
    const float s = sx < sy ? sx : sy;
    volatile float ws = wf * s;
    volatile float hs = hf * s;
    // lrint rounds halves to even in the default rounding mode.
    const int w = int(std::lrint(ws)) - 16;
    const int h = int(std::lrint(hs)) - 16;
    // A very narrow or flat picture would get a negative size: nothing is drawn.
    if (w <= 0 || h <= 0)
        return std::nullopt;
    left = (wc - w) / 2;
    top = (hc - h) / 2;
    return Rect{left, top, left + w, top + h};
}

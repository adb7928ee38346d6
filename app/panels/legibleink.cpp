// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panels/legibleink.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double ReadableRatio = 4.5;

double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// In 8-bit channels, as it will be drawn.
QColor mixed(const QColor &from, const QColor &to, double t)
{
    const auto mix = [t](int a, int b) { return qRound(a + (b - a) * t); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor legibleInk(const QColor &ink, const QColor &ground)
{
    if (contrastRatio(ink, ground) >= ReadableRatio)
        return ink;
    const QColor white(Qt::white), black(Qt::black);
    const QColor target = contrastRatio(white, ground) > contrastRatio(black, ground) ? white : black;
    const QColor from = ink.toRgb();
    // Black or white itself always reads at 4.5:1 or more on one side of any ground.
    for (int step = 1; step < 20; ++step) {
        const QColor c = mixed(from, target, step / 20.0);
        if (contrastRatio(c, ground) >= ReadableRatio)
            return c;
    }
    return target;
}

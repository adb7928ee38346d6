// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// Contrast of two colours as WCAG 2 measures it, from 1 (same luminance) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// `ink` when it reads on `ground` at 4.5:1 (WCAG AA for body text); otherwise `ink` mixed
// toward black or white, whichever reads better on `ground`, no further than needed. Keeps
// a theme's link hue where its palette sets a link colour too dim for its own windows.
QColor legibleInk(const QColor &ink, const QColor &ground);

// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/turn.h"

#include <QByteArray>
#include <QString>

// A GIF file turned by rewriting it through giflib: every frame's colour indices turned
// and its rectangle moved on the turned logical screen; palettes, delays, transparency,
// disposal and the loop extension kept as they were. Nothing is quantised again, so no
// colour changes. Pure: bytes in, bytes out; any thread.
struct TurnedGif
{
    QByteArray bytes; // empty when it failed
    QString reason; // giflib's words, then
};

TurnedGif turnGif(const QByteArray &bytes, Turn turn);

// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// Writes `picture` as a 24-bit Windows bitmap (40-byte header, no compression, rows
// bottom-up padded to 4 bytes), whole or not at all; creates the folder when missing.
// On failure `error` holds a French sentence naming the file.
bool writeBitmapFile(const QImage &picture, const QString &path, QString &error);

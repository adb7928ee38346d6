// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The search page's thumbnail of a picture: at most thumbSize x thumbSize, the picture's
// own pixels when it fits, else shrunk to ThumbnailSize of its full size. `picture` may be
// decoded reduced from fullWidth x fullHeight. Transparent parts come out white. Null for
// a picture without area. Any thread, several at once; fits ThumbRenderer.
QImage MakeThumbnail(const QImage &picture, int fullWidth, int fullHeight, int thumbSize);

// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pictures/pictureregistry.h"

#include <QImage>

// Drawing of one thumbnail cell's picture. Pure functions on QImage: renderThumbnail may be
// called from any thread, several at once.

// A thumbSize x thumbSize white Format_RGB32 image with the picture fitted into
// R = FitRect(fullWidth, fullHeight, thumbSize, thumbSize, centre) and a black one-pixel
// frame on the outermost pixels of R. R comes from the picture's full size, so a picture
// decoded reduced lands exactly where the full one would; `picture` is scaled into R
// (area averaging when shrinking, bilinear when enlarging). A picture without area leaves
// the thumbnail white; thumbSize <= 0 gives a null image.
QImage renderThumbnail(const QImage &picture, int fullWidth, int fullHeight, int thumbSize);

// A video's mark on its thumbnail: a strip of film, black with light sprocket holes, down
// both sides of R as renderThumbnail places the picture (fullWidth x fullHeight).
void paintFilmStrip(QImage *thumbnail, int fullWidth, int fullHeight);

// Shown for a picture that cannot be decoded: 100 x 40, red, "erreur" in black at its
// top-left corner. Draws text, so call it where fonts may be used: the GUI thread, or any
// thread when QFontDatabase::supportsThreadedFontRendering().
QImage unreadablePlaceholder();

// Whether a picture that failed to read is shown as that placeholder: one that cannot be
// decoded or is too large, of any kind but a bitmap. A bitmap that fails, a missing file or
// one that cannot be opened is an error instead. Any thread.
bool showsPlaceholder(const DecodedPicture &picture, const QString &fileName);

// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's choices on how pictures are read, for the whole process. Set on the window
// thread (at start, from the preferences); read by any thread when a request or a build
// begins, so a change applies to the next picture asked for.
struct PictureOptions
{
    bool upright = true; // turn pictures by their EXIF orientation
    bool embeddedThumbnails = true; // JPEG thumbnails from the file's own EXIF thumbnail
    bool sharedCache = true; // read and fill the desktop's shared thumbnail cache
    // HEIC/HEIF, AVIF, WebP and TIFF in the folder's list and the search window
    // (PictureRegistry::isExtraFormat); off, they list as before.
    bool extraFormats = true;
    // File commands take a picture's companions (RAW, sidecars, motion video) along; off,
    // they stay as they are. Either way a companion is no picture of its own on the sheet.
    bool companionsFollow = true;
};

PictureOptions pictureOptions();
void setPictureOptions(const PictureOptions &options);

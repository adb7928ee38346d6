// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/capturetime.h"

#include <QString>

#include <ctime>
#include <optional>

// When and with what a picture was taken, as the sheet keeps it (PictureCapture). Any
// thread, several at once.

// From the EXIF facts, else from the file's modification time `mtime` (Source::FileTime).
// A time without its offset is placed in this machine's zone as of that date.
PictureCapture captureOf(const ExifFacts &facts, const timespec &mtime);

// Reads the file's EXIF facts (PictureRegistry::readExif) and its modification time;
// Source::None when the file cannot be read at all.
PictureCapture readCapture(const QString &path);
// A video's capture: its container's creation time; none for a picture, or a video
// without one (which then takes its file's time like a picture).
std::optional<PictureCapture> videoCapture(const QString &path);

// The machine's offset from UTC, in minutes, at the local clock reading `wallMicros`
// (CaptureTime::wallMicros).
int localOffsetAt(std::int64_t wallMicros);

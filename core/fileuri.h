// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The file URI of an absolute local path, as the desktop's shared thumbnail cache keys its
// entries (the MD5 of this text names the entry): "file://" and the path's bytes with
// every byte outside the letters, digits and !$&'()*+,-./:=@_~ written as %XX (upper-case
// hex), so blanks and UTF-8 accents are escaped and '/' is kept. Pure, any thread.
std::string FileUri(const std::string &absolutePath);

// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Which files of a folder go with a picture: its RAW, its editors' sidecars and its motion
// video. A file belongs to a picture when its name is the picture's stem plus a companion
// extension, or the picture's whole name plus ".xmp". Pure functions, any thread.

enum class CompanionKind {
    None, // not a companion extension
    Raw, // cr2, nef, dng, ...: a picture of its own when no other picture shares its stem
    Video, // mp4, mov, ...: the same, for a Live Photo or a motion photo
    Sidecar, // xmp, pp3, dop, aae, thm: never a picture
};

// The kind of a name's extension, letter case ignored.
CompanionKind CompanionKindOf(std::u16string_view name);

// How names are compared when no exact match exists; the default folds A-Z alone.
using NameFold = std::function<std::u16string(std::u16string_view)>;
std::u16string AsciiFold(std::u16string_view name);

// For each of `names`, the index of the picture it goes with, or -1 (a picture, or a file
// that goes with none). `pictures[i]` tells whether names[i] is listed as a picture.
// A RAW or a video goes with a picture of its stem that is neither RAW nor video; without
// one it stays a picture, and a sidecar may go with it. A name is matched spelt exactly
// first, then through `fold`; among several matches the first in `names` wins. Linear in
// the count of names.
std::vector<int> CompanionOwners(const std::vector<std::u16string> &names, const std::vector<bool> &pictures,
                                 const NameFold &fold = AsciiFold);

// The name a companion takes when its picture goes from `pictureOld` to `pictureNew`: the
// new stem and the companion's own extension, or for a sidecar of the whole name
// (IMG.JPG.xmp) the new whole name and the companion's own ".xmp".
std::u16string CompanionNewName(std::u16string_view pictureOld, std::u16string_view pictureNew,
                                std::u16string_view companion);

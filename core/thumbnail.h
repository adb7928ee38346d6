// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

// The pixels of one thumbnail. core never looks inside: the window layer derives from it
// (it holds a QImage there), core only owns and moves the handles.
class Thumbnail
{
public:
    virtual ~Thumbnail() = default;
};

using ThumbHandle = std::unique_ptr<Thumbnail>;

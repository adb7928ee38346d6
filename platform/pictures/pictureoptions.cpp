// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/pictureoptions.h"

#include <atomic>

namespace {

// One atomic per choice, so any thread reads them without a lock; all start on, like the struct's
// defaults.
std::atomic<bool> g_upright {true};
std::atomic<bool> g_embedded {true};
std::atomic<bool> g_cache {true};
std::atomic<bool> g_extra {true};
std::atomic<bool> g_companions {true};

} // namespace

// Each flag is loaded on its own, so a setPictureOptions running at the same time on another
// thread can leave a mix of old and new choices here.
PictureOptions pictureOptions()
{
    return PictureOptions {g_upright.load(), g_embedded.load(), g_cache.load(), g_extra.load(), g_companions.load()};
}

void setPictureOptions(const PictureOptions &options)
{
    g_upright.store(options.upright);
    g_embedded.store(options.embeddedThumbnails);
    g_cache.store(options.sharedCache);
    g_extra.store(options.extraFormats);
    g_companions.store(options.companionsFollow);
}

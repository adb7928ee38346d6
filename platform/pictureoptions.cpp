/*
 * Keeps three picture options in process-wide atomics, each true until set, so any thread may read
 * or replace them; every field is loaded and stored on its own.
 */
#include "pictureoptions.h"

#include <atomic>

namespace {

std::atomic<bool> g_upright {true};
std::atomic<bool> g_embedded {true};
std::atomic<bool> g_cache {true};

} // namespace

PictureOptions pictureOptions()
{
    return PictureOptions {g_upright.load(), g_embedded.load(), g_cache.load()};
}

void setPictureOptions(const PictureOptions &options)
{
    g_upright.store(options.upright);
    g_embedded.store(options.embeddedThumbnails);
    g_cache.store(options.sharedCache);
}

// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/composition.h"

#include <algorithm>
#include <cmath>

namespace {

// n / 100 rounded to the nearest integer, halves to the even neighbour.
std::int64_t divideBy100HalfEven(std::int64_t n)
{
    std::int64_t q = n / 100;
    std::int64_t r = n % 100;
    // For negative n, / and % truncate toward zero; stepping q down and r up by 100 turns them
    // into the floor and a remainder in 0 to 99, so the test below works for both signs. Example:
    // n = -150 gives q = -1, r = -50, then q = -2, r = 50.
    if (r < 0) {
        --q;
        r += 100;
    }
    // Above half rounds up; exactly half rounds up only from an odd q: 250 stays 2, 350 becomes 4,
    // and -150 (q = -2, even) stays -2.
    if (r > 50 || (r == 50 && (q & 1) != 0))
        ++q;
    return q;
}

// The weighted sum is formed in 64 bits so any int percent stays exact; masking keeps the low byte
// of a result outside 0 to 255. Example: pixel 200, colour 0, percent 25 gives n = 5000 and 50.
std::uint8_t blendChannel(int pixel, int colour, int percent)
{
    const std::int64_t n = std::int64_t(pixel) * percent + std::int64_t(colour) * (100 - std::int64_t(percent));
    return std::uint8_t(std::uint64_t(divideBy100HalfEven(n)) & 0xFF);
}

// The result is empty (right <= left or bottom <= top) when r misses the picture, and then the
// callers' loops run zero times.
Rect clipTo(const PixelView &picture, const Rect &r)
{
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, picture.width), std::min(r.bottom, picture.height)};
}

void fillRect(const PixelView &picture, const Rect &r, ColourRef colour)
{
    const Rect c = clipTo(picture, r);
    for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x) {
            std::uint8_t *p = picture.pixel(x, y);
            p[0] = std::uint8_t(BlueOf(colour));
            p[1] = std::uint8_t(GreenOf(colour));
            p[2] = std::uint8_t(RedOf(colour));
        }
}

int roundHalfEven(double v)
{
    // std::nearbyint follows the current rounding mode, which by default rounds halves to even:
    // 2.5 gives 2, 3.5 gives 4.
    return int(std::nearbyint(v));
}

} // namespace

// Negative sizes become 0; the zero-filled bytes are black, packed width × 3 bytes a row, the
// stride view() reports.
PixelBuffer24::PixelBuffer24(int width, int height)
    : m_width(std::max(0, width))
    , m_height(std::max(0, height))
    , m_bytes(std::size_t(m_width) * std::size_t(m_height) * 3, 0)
{
}

ColourRef PixelBuffer24::at(int x, int y) const
{
    // Rows are packed, so a pixel starts at (y × width + x) × 3; bytes are blue first, hence red
    // comes from p[2].
    const std::uint8_t *p = m_bytes.data() + (std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 3;
    return Rgb(p[2], p[1], p[0]);
}

void PixelBuffer24::set(int x, int y, ColourRef colour)
{
    std::uint8_t *p = m_bytes.data() + (std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 3;
    p[0] = std::uint8_t(BlueOf(colour));
    p[1] = std::uint8_t(GreenOf(colour));
    p[2] = std::uint8_t(RedOf(colour));
}

ColourRef PixelAt(const PixelView &picture, int x, int y)
{
    const std::uint8_t *p = picture.pixel(x, y);
    return Rgb(p[2], p[1], p[0]);
}

void FillPicture(const PixelView &picture, ColourRef colour)
{
    fillRect(picture, {0, 0, picture.width, picture.height}, colour);
}

void BlendBox(const PixelView &picture, const Rect &box, ColourRef colour, int percent)
{
    const Rect c = clipTo(picture, box);
    if (c.right <= c.left || c.bottom <= c.top)
        return;
    // Each channel's result depends only on its old value: one table per channel.
    std::uint8_t table[3][256];
    const int channels[3] = {BlueOf(colour), GreenOf(colour), RedOf(colour)};
    // All 256 results of each channel, 768 blends in all, so each pixel below costs three lookups
    // whatever the box's size.
    for (int k = 0; k < 3; ++k)
        for (int v = 0; v < 256; ++v)
            table[k][v] = blendChannel(v, channels[k], percent);
    for (int y = c.top; y < c.bottom; ++y) {
        std::uint8_t *p = picture.pixel(c.left, y);
        for (int x = c.left; x < c.right; ++x, p += 3) {
            p[0] = table[0][p[0]];
            p[1] = table[1][p[1]];
            p[2] = table[2][p[2]];
        }
    }
}

std::vector<Outline> FrameOutlines(const Rect &b, FrameStyle style)
{
    const Rect outside{b.left - 1, b.top - 1, b.right + 1, b.bottom + 1};
    switch (style) {
    // Example b = {10, 10, 20, 20}, outside {9, 9, 21, 21}. Thick: a 2-pixel pen on outside covers
    // the ring just outside b and b's own edge. Single: b's edge only. Double: the ring outside b
    // and the ring {11, 11, 19, 19}, leaving b's edge between them untouched. None and any other
    // value give no outline.
    case FrameStyle::Thick:
        return {{outside, 2}};
    case FrameStyle::Single:
        return {{b, 1}};
    case FrameStyle::Double:
        return {{outside, 1}, {{b.left + 1, b.top + 1, b.right - 1, b.bottom - 1}, 1}};
    case FrameStyle::None:
        break;
    }
    return {};
}

void DrawOutline(const PixelView &picture, const Outline &o, ColourRef colour)
{
    const Rect &r = o.rect;
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    for (int i = 0; i < o.penWidth; ++i) {
        const int l = r.left + i;
        const int t = r.top + i;
        const int rr = r.right - 1 - i; // last column
        const int bb = r.bottom - 1 - i; // last row
        // A ring narrower than the pen collapses: for a 3-pixel-wide rect and pen 3, step 1 draws
        // the single middle column and step 2 stops here.
        if (rr < l || bb < t)
            break;
        fillRect(picture, {l, t, rr + 1, t + 1}, colour);
        fillRect(picture, {l, bb, rr + 1, bb + 1}, colour);
        fillRect(picture, {l, t, l + 1, bb + 1}, colour);
        fillRect(picture, {rr, t, rr + 1, bb + 1}, colour);
    }
}

void FrameBox(const PixelView &picture, const Rect &box, FrameStyle style, ColourRef colour)
{
    for (const Outline &o : FrameOutlines(box, style))
        DrawOutline(picture, o, colour);
}

PicturePlan PlacePicture(int arrangement, int placement, int W, int H, int w, int h)
{
    PicturePlan plan;
    switch (arrangement) {
    case 0: {
        // Centre offsets truncate toward zero and go negative when the picture is larger than the
        // screen: W = 100, w = 300 gives -100, overhanging both sides equally.
        const int centreX = (W - w) / 2;
        const int centreY = (H - h) / 2;
        int x = 0;
        int y = 0;
        switch (placement) {
        // Placement 0 centres; 1 to 8 go clockwise round the edges from the top-left corner. Any
        // other value leaves Mode::None.
        case 0: x = centreX; y = centreY; break;
        case 1: x = 0; y = 0; break;
        case 2: x = centreX; y = 0; break;
        case 3: x = W - w; y = 0; break;
        case 4: x = W - w; y = centreY; break;
        case 5: x = W - w; y = H - h; break;
        case 6: x = centreX; y = H - h; break;
        case 7: x = 0; y = H - h; break;
        case 8: x = 0; y = centreY; break;
        default: return plan;
        }
        plan.mode = PicturePlan::Mode::Single;
        plan.first = {x, y, x + w, y + h};
        return plan;
    }
    case 1:
        // The tiling steps would not advance over a picture without pixels.
        if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
            return plan;
        plan.mode = PicturePlan::Mode::Tiled;
        plan.first = {0, 0, w, h};
        // Ceiling division counts the partly covered last column and row: W = 1920, w = 500 gives
        // 4 columns, the fourth cut at 1920.
        plan.columns = (W + w - 1) / w;
        plan.rows = (H + h - 1) / h;
        return plan;
    case 2:
        plan.mode = PicturePlan::Mode::Single;
        plan.first = {0, 0, W, H};
        return plan;
    default:
        return plan;
    }
}

PixelBuffer24 ReducePicture(const PixelView &source, int width, int height)
{
    PixelBuffer24 target(width, height);
    if (target.width() == 0 || target.height() == 0)
        return target;
    const PixelView out = target.view();
    const double sx = double(source.width) / width;
    const double sy = double(source.height) / height;
    // Sample centres start at 1 and advance by sy and sx, so at a scale of exactly 3 the windows
    // centred on 1, 4, 7 cover columns 0 to 2, 3 to 5, 6 to 8. Positions are summed, not
    // multiplied, so rounding error builds up over long rows.
    double fy = 1;
    for (int r = 0; r < height; ++r, fy += sy) {
        const int cy = roundHalfEven(fy);
        // The first window reaching past the source ends the whole reduction; later rows stay
        // black. At sx = 1, fx = c + 1, so from column width − 2 on the window already leaves the
        // source.
        if (cy - 1 < 0 || cy + 1 >= source.height)
            return target;
        double fx = 1;
        for (int c = 0; c < width; ++c, fx += sx) {
            const int columns[3] = {roundHalfEven(fx - 1), roundHalfEven(fx), roundHalfEven(fx + 1)};
            if (columns[0] < 0 || columns[2] >= source.width)
                return target;
            // Nine bytes sum to at most 2295, well within int; the mean truncates, and channels
            // keep their byte order.
            int sum[3] = {0, 0, 0};
            for (int y = cy - 1; y <= cy + 1; ++y)
                for (int x : columns) {
                    const std::uint8_t *p = source.pixel(x, y);
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            std::uint8_t *q = out.pixel(c, r);
            for (int k = 0; k < 3; ++k)
                q[k] = std::uint8_t(sum[k] / 9);
        }
    }
    return target;
}

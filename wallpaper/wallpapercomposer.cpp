// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaper/wallpapercomposer.h"

#include "core/composition.h"
#include "platform/desktop/calendartext.h"

#include <QPainter>

namespace {

// Wraps the image's own buffer, so writes through the view change the image; bytesPerLine is the
// stride because rows may be padded beyond width times pixel size.
PixelView viewOf(QImage &image)
{
    return {image.bits(), image.width(), image.height(), image.bytesPerLine()};
}

QRect toQRect(const Rect &r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

} // namespace

// Copies the request into the layout inputs and passes measureText, so boxes are sized from the
// fonts' real metrics; the timestamp goes in as UTF-16 so it is measured like the other text.
CalendarLayout layoutFor(const CompositionRequest &request)
{
    CalendarInputs in;
    in.options = request.options;
    in.today = request.today;
    in.names = request.names;
    in.measure = measureText;
    in.screenWidth = request.screenWidth;
    in.screenHeight = request.screenHeight;
    in.timestampText = request.timestampText.toStdU16String();
    return LayoutCalendar(in);
}

Composition composeWallpaper(const CompositionRequest &request)
{
    const CalendarOptions &o = request.options;
    const auto colourOf = [&](ColourRef c) { return toQColor(c, request.palette); };
    // Tints and frames work on colour numbers; a system colour is resolved first.
    const auto plain = [&](ColourRef c) { return toColourRef(colourOf(c)); };

    Composition result;
    result.layout = layoutFor(request);
    const CalendarLayout &layout = result.layout;
    result.picture = QImage(request.screenWidth, request.screenHeight, QImage::Format_BGR888);
    QImage &picture = result.picture;
    // The fill covers the whole screen, so wherever the background picture does not reach, the
    // desktop colour shows.
    picture.fill(colourOf(o.DesktopColour));
    // Taken before the painter starts so that the pixels never detach under it.
    const PixelView pixels = viewOf(picture);

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);

    if (!request.background.isNull()) {
        const PicturePlan plan = PlacePicture(o.PictureArrangement, o.PicturePlacement, picture.width(), picture.height(),
                                              request.background.width(), request.background.height());
        // Any plan mode other than Single or Tiled draws no picture and leaves the desktop colour.
        if (plan.mode == PicturePlan::Mode::Single) {
            painter.drawImage(toQRect(plan.first), request.background);
        } else if (plan.mode == PicturePlan::Mode::Tiled) {
            // Same pixels as drawing every copy from the top-left corner.
            painter.fillRect(QRect(0, 0, plan.columns * plan.first.width(), plan.rows * plan.first.height()),
                             QBrush(request.background));
        }
    }

    // Every string is centred horizontally on a single line; callers choose only the vertical
    // alignment.
    const auto drawText = [&](const Rect &box, const std::u16string &text, int alignment) {
        painter.drawText(toQRect(box), alignment | Qt::AlignHCenter | Qt::TextSingleLine, QString::fromStdU16String(text));
    };

    // Month title: the frame comes after the text, unlike every other box.
    const ElementStyle &title = o.style(Element::MonthTitle);
    painter.setFont(toQFont(o.TitleFont));
    // The tint goes under the text so the letters stay fully opaque over it.
    BlendBox(pixels, layout.TitleBox, plain(title.background), title.transparency);
    painter.setPen(colourOf(title.fontColour));
    drawText(layout.TitleBox, layout.TitleText, Qt::AlignVCenter);
    if (o.ShowTimestamp)
        drawText(layout.TimestampBox, request.timestampText.toStdU16String(), Qt::AlignTop);
    FrameBox(pixels, layout.TitleBox, title.frame, plain(title.frameColour));

    const QFont dayFont = toQFont(o.DayFont);
    const QFont dayNameFont = toQFont(o.DayNameFont);
    for (const CalendarBox &box : layout.Boxes) {
        const ElementStyle &style = o.style(StyleOf(box.kind));
        // Day-name and corner boxes use the day-name font; every other kind uses the day font.
        painter.setFont(box.kind == BoxKind::DayNames || box.kind == BoxKind::Corner ? dayNameFont : dayFont);
        // Each box is tinted, then framed, then lettered, so the text is drawn over its frame.
        BlendBox(pixels, box.rect, plain(style.background), style.transparency);
        FrameBox(pixels, box.rect, style.frame, plain(style.frameColour));
        // A box with no text still gets its tint and frame.
        if (!box.text.empty()) {
            painter.setPen(colourOf(style.fontColour));
            drawText(box.rect, box.text, Qt::AlignVCenter);
        }
    }
    // Painting is finished before the image leaves in the result.
    painter.end();
    return result;
}

QImage reduceComposition(const QImage &picture, int width, int height)
{
    // The conversion yields a writable image in the three-byte layout that viewOf describes,
    // whatever format the caller passed.
    QImage source = picture.convertToFormat(QImage::Format_BGR888);
    const PixelBuffer24 reduced = ReducePicture(viewOf(source), width, height);
    QImage out(reduced.width(), reduced.height(), QImage::Format_BGR888);
    // ReducePicture returns packed colours, so each one is split into red, green and blue and
    // written back one pixel at a time.
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, QColor(RedOf(reduced.at(x, y)), GreenOf(reduced.at(x, y)), BlueOf(reduced.at(x, y))).rgb());
    return out;
}

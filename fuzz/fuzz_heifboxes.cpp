// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The HEIF item tables as a turn reads and rewrites them: any input is read within its
// bounds, and a file that turns reads back with the primary picture turned and every
// item's data where it was.

#include "core/heifboxes.h"
#include "fuzz/fuzzsupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using fuzzsupport::broken;

// The bytes an item's data points at, empty when they are not one range in the file.
std::vector<std::uint8_t> dataOf(const std::uint8_t *data, std::size_t size, const HeifBoxes &boxes,
                                 const HeifItem &item)
{
    const auto range = HeifItemRange(boxes, item);
    if (!range || range->offset > size || range->length > size - range->offset)
        return {};
    return std::vector<std::uint8_t>(data + range->offset, data + range->offset + range->length);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const Turn turn = Turn(data[0] % 3);
    ++data;
    --size;
    const HeifBoxes boxes = ReadHeifBoxes(data, size);
    if (boxes.ok())
        for (const HeifItem &item : boxes.items) {
            HeifOrientation(data, boxes, item);
            if (item.type == "grid")
                if (const auto range = HeifItemRange(boxes, item); range && range->offset < size)
                    ParseHeifGrid(data + range->offset, std::size_t(std::min<std::uint64_t>(range->length, size - range->offset)));
        }
    const HeifTurned turned = TurnHeif(data, size, turn);
    if (turned.fault != HeifBoxes::Fault::None)
        return 0;
    const std::vector<std::uint8_t> bytes = turned.bytes(data);
    const HeifBoxes after = ReadHeifBoxes(bytes.data(), bytes.size());
    if (!after.ok())
        broken("a turned file does not read back");
    const HeifItem *before = boxes.item(boxes.primary);
    const HeifItem *primary = after.item(after.primary);
    if (!before || !primary || after.primary != boxes.primary)
        broken("the primary item changed");
    if (HeifOrientation(bytes.data(), after, *primary) != TurnedOrientation(HeifOrientation(data, boxes, *before), turn))
        broken("the primary picture is not turned as asked");
    for (const HeifItem &item : boxes.items) {
        const HeifItem *same = after.item(item.id);
        if (!same)
            broken("an item went missing");
        const auto old = dataOf(data, size, boxes, item);
        if (!old.empty() && item.constructionMethod == 0 && dataOf(bytes.data(), bytes.size(), after, *same) != old)
            broken("an item's data moved without its offset");
    }
    return 0;
}

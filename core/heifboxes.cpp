// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/heifboxes.h"

#include <algorithm>
#include <limits>

namespace {

using Fault = HeifBoxes::Fault;

// Big-endian reads within [pos, end) of one buffer; any read past the end fails the
// reader for good, so a caller checks once after a run of reads.
struct Reader
{
    const std::uint8_t *data;
    std::size_t pos;
    std::size_t end;
    bool good = true;

    // Written as n <= end - pos rather than pos + n <= end so a huge n cannot overflow; this
    // relies on pos never passing end.
    bool has(std::size_t n) const { return good && n <= end - pos; }
    // Reads a big-endian number; 0 bytes reads 0 without moving, which is how a field of size 0 is
    // read. A failed read sets pos to end, so loops running while pos < end also stop.
    std::uint64_t read(int bytes)
    {
        if (bytes < 0 || !has(std::size_t(bytes))) {
            good = false;
            pos = end;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | data[pos++];
        return value;
    }
    std::uint32_t u8() { return std::uint32_t(read(1)); }
    std::uint32_t u16() { return std::uint32_t(read(2)); }
    std::uint32_t u32() { return std::uint32_t(read(4)); }
    std::string type()
    {
        if (!has(4)) {
            good = false;
            pos = end;
            return {};
        }
        std::string t(reinterpret_cast<const char *>(data + pos), 4);
        pos += 4;
        return t;
    }
};

// Positions in the buffer being read: the header's first byte, the first byte after the header
// (and after any 64-bit size), and one past the last byte.
struct Box
{
    std::string type;
    std::size_t offset = 0; // of the header
    std::size_t content = 0;
    std::size_t end = 0;
};

// The box at r.pos, which must end within r.end; r moves past it. Only a file's last box
// may say 0 for "to the end".
bool nextBox(Reader &r, Box *box, bool topLevel = false)
{
    box->offset = r.pos;
    std::uint64_t size = r.u32();
    box->type = r.type();
    if (!r.good)
        return false;
    // A size field of 1 means a 64-bit size follows; 0 means "to the end" only on the top level,
    // and elsewhere fails the check below, being smaller than the header.
    if (size == 1)
        size = r.read(8);
    else if (size == 0 && topLevel)
        size = r.end - box->offset;
    // The size must cover at least the header just read and end within the reader's range; a box
    // of exactly 8 bytes has content == end.
    if (!r.good || size < r.pos - box->offset || size > r.end - box->offset)
        return false;
    box->content = r.pos;
    box->end = box->offset + std::size_t(size);
    r.pos = box->end;
    return true;
}

bool validSize(std::uint32_t bytes)
{
    return bytes == 0 || bytes == 4 || bytes == 8;
}

bool readIloc(const std::uint8_t *data, const Box &box, HeifBoxes *out)
{
    Reader r {data, box.content, box.end};
    const std::uint32_t version = r.u8();
    r.read(3);
    // The offset size is this byte's high nibble and the length size its low; the next byte holds
    // the base-offset size and, from version 1, the index size.
    const std::uint32_t sizes = r.u8();
    const std::uint32_t more = r.u8();
    const int offsetSize = int(sizes >> 4), lengthSize = int(sizes & 15), baseSize = int(more >> 4);
    const int indexSize = version >= 1 ? int(more & 15) : 0;
    if (version > 2 || !validSize(std::uint32_t(offsetSize)) || !validSize(std::uint32_t(lengthSize))
        || !validSize(std::uint32_t(baseSize)) || !validSize(std::uint32_t(indexSize)))
        return false;
    // Item counts and ids are 16-bit before version 2 and 32-bit from it.
    const std::uint32_t count = version < 2 ? r.u16() : r.u32();
    for (std::uint32_t i = 0; i < count && r.good; ++i) {
        HeifItem item;
        item.id = version < 2 ? r.u16() : r.u32();
        if (version >= 1)
            item.constructionMethod = int(r.u16() & 15);
        item.dataReference = std::uint16_t(r.u16());
        // The positions of the base offset and of each extent offset are kept so TurnHeif can
        // patch them in place when bytes before them move.
        item.baseOffsetField = r.pos;
        item.baseOffsetSize = baseSize;
        item.baseOffset = r.read(baseSize);
        item.offsetSize = offsetSize;
        const std::uint32_t extents = r.u16();
        // Checked before the loop, so a large extent count in a short box fails at once instead of
        // adding extents of zeros.
        if (!r.has(std::size_t(extents) * std::size_t(indexSize + offsetSize + lengthSize)))
            return false;
        for (std::uint32_t e = 0; e < extents; ++e) {
            HeifExtent extent;
            r.read(indexSize);
            extent.offsetField = r.pos;
            extent.offset = r.read(offsetSize);
            extent.length = r.read(lengthSize);
            item.extents.push_back(extent);
        }
        // Items of the same id are one item (iinf gave its type first, or comes later).
        if (const HeifItem *known = out->item(item.id)) {
            HeifItem &same = out->items[std::size_t(known - out->items.data())];
            item.type = same.type;
            item.properties = same.properties;
            item.listed = same.listed;
            same = item;
        } else {
            out->items.push_back(item);
        }
    }
    return r.good;
}

// Finds the item with this id or appends an empty one carrying it; the reference lasts only until
// the next item is appended.
HeifItem &itemFor(HeifBoxes *out, std::uint32_t id)
{
    if (const HeifItem *known = out->item(id))
        return out->items[std::size_t(known - out->items.data())];
    out->items.push_back({});
    out->items.back().id = id;
    return out->items.back();
}

bool readIinf(const std::uint8_t *data, const Box &box, HeifBoxes *out)
{
    Reader r {data, box.content, box.end};
    const std::uint32_t version = r.u8();
    r.read(3);
    const std::uint32_t count = version == 0 ? r.u16() : r.u32();
    for (std::uint32_t i = 0; i < count; ++i) {
        Box infe;
        // Each entry must be an infe box; fewer boxes than the count makes the whole box damaged.
        if (!nextBox(r, &infe) || infe.type != "infe")
            return false;
        Reader e {data, infe.content, infe.end};
        const std::uint32_t infeVersion = e.u8();
        e.read(3);
        if (infeVersion < 2)
            continue; // old entries name no type
        // infe version 2 has a 16-bit item id, later versions a 32-bit one, then a 16-bit
        // protection index and the 4-character item type.
        const std::uint32_t id = infeVersion == 2 ? e.u16() : e.u32();
        e.u16(); // protection
        const std::string type = e.type();
        if (!e.good)
            return false;
        itemFor(out, id).type = type;
    }
    return r.good;
}

bool readIref(const std::uint8_t *data, const Box &box, HeifBoxes *out)
{
    Reader r {data, box.content, box.end};
    const std::uint32_t version = r.u8();
    r.read(3);
    const int idSize = version == 0 ? 2 : 4;
    while (r.good && r.pos < r.end) {
        Box ref;
        if (!nextBox(r, &ref))
            return false;
        Reader e {data, ref.content, ref.end};
        HeifBoxes::Reference reference;
        // The child box's own type names the reference kind, such as "thmb"; it holds one source
        // id, then a 16-bit count of target ids.
        reference.type = ref.type;
        reference.from = std::uint32_t(e.read(idSize));
        const std::uint32_t count = e.u16();
        // Checked before the loop so a false count fails instead of filling the list with zeros.
        if (!e.has(std::size_t(count) * std::size_t(idSize)))
            return false;
        for (std::uint32_t i = 0; i < count; ++i)
            reference.to.push_back(std::uint32_t(e.read(idSize)));
        out->references.push_back(std::move(reference));
    }
    return r.good;
}

bool readIpma(const std::uint8_t *data, const Box &box, HeifBoxes *out)
{
    Reader r {data, box.content, box.end};
    const std::uint32_t version = r.u8();
    // Flag bit 0 selects 2-byte associations with a 15-bit property index, else 1-byte ones with a
    // 7-bit index; the top bit marks the association essential. Example: byte 0x83 is essential
    // index 3.
    const std::uint32_t flags = std::uint32_t(r.read(3));
    const std::uint32_t count = r.u32();
    for (std::uint32_t i = 0; i < count && r.good; ++i) {
        HeifItem &item = itemFor(out, version < 1 ? r.u16() : r.u32());
        // Marks that the item had an ipma entry, so TurnHeif writes one back even when no
        // association remains.
        item.listed = true;
        const std::uint32_t associations = r.u8();
        for (std::uint32_t a = 0; a < associations && r.good; ++a) {
            const std::uint32_t value = flags & 1 ? r.u16() : r.u8();
            const int bits = flags & 1 ? 15 : 7;
            item.properties.push_back({std::uint16_t(value & ((1u << bits) - 1)), (value >> bits) != 0});
        }
    }
    return r.good;
}

bool readIprp(const std::uint8_t *data, const Box &box, HeifBoxes *out)
{
    Reader r {data, box.content, box.end};
    bool ipco = false, ipma = false;
    while (r.pos < r.end) {
        Box child;
        if (!nextBox(r, &child))
            return false;
        // Each property box is recorded in order with its header offset and full size; association
        // index k names properties[k - 1].
        if (child.type == "ipco") {
            if (ipco)
                return false;
            ipco = true;
            Reader p {data, child.content, child.end};
            while (p.pos < p.end) {
                Box property;
                if (!nextBox(p, &property))
                    return false;
                out->properties.push_back({property.type, property.offset, property.end - property.offset});
            }
        } else if (child.type == "ipma") {
            // A second ipma is not read: the result is marked Unsupported with detail "ipma", and
            // returning true keeps readMeta from calling it damaged.
            if (ipma) {
                out->fault = Fault::Unsupported;
                out->detail = "ipma";
                return true;
            }
            ipma = true;
            if (!readIpma(data, child, out))
                return false;
        }
    }
    return ipco && ipma;
}

HeifBoxes readMeta(const std::uint8_t *data, const Box &meta)
{
    HeifBoxes out;
    out.metaOffset = meta.offset;
    out.metaEnd = meta.end;
    Reader r {data, meta.content, meta.end};
    r.read(4); // version and flags
    bool pitm = false;
    // Changed below by parse failures, or by readIprp's Unsupported.
    out.fault = Fault::None;
    while (r.good && r.pos < r.end) {
        Box child;
        if (!nextBox(r, &child)) {
            out.fault = Fault::Damaged;
            return out;
        }
        bool read = true;
        if (child.type == "pitm") {
            Reader p {data, child.content, child.end};
            const std::uint32_t version = p.u8();
            p.read(3);
            // The primary item's id, 16-bit in version 0 and 32-bit after.
            out.primary = version == 0 ? p.u16() : p.u32();
            read = p.good;
            pitm = true;
        } else if (child.type == "iloc") {
            read = readIloc(data, child, &out);
        } else if (child.type == "iinf") {
            read = readIinf(data, child, &out);
        } else if (child.type == "iref") {
            read = readIref(data, child, &out);
        } else if (child.type == "iprp") {
            // These bounds are the bytes TurnHeif replaces.
            out.iprpOffset = child.offset;
            out.iprpEnd = child.end;
            read = readIprp(data, child, &out);
        } else if (child.type == "idat") {
            // Only idat's content range is kept; items with construction method 1 point into it.
            out.idatData = child.content;
            out.idatEnd = child.end;
        }
        if (!read) {
            out.fault = Fault::Damaged;
            return out;
        }
    }
    // Without a pitm, an item for the primary id or an iprp, the meta counts as damaged even if
    // every box parsed.
    if (!pitm || !out.item(out.primary) || out.iprpEnd == 0)
        out.fault = Fault::Damaged;
    return out;
}

// --- Orientation ---------------------------------------------------------------------

// irot turns anticlockwise by quarters. imir's axis is read as libheif reads it, which is
// how our decoder and the desktop's viewers show it: 0 exchanges top and bottom, 1 left
// and right (the standard's words, "vertical axis" for 0, are read the other way by some).
constexpr int RotationOrientation[4] = {1, 8, 3, 6};

// An irot gives the orientation of its quarter turns (low 2 bits), an imir 2 or 4 by its low bit;
// any other property, or a box with no byte after its 8-byte header, gives step 1.
int stepOf(const std::uint8_t *data, const HeifProperty &property)
{
    const std::size_t header = 8;
    if (property.size <= header)
        return 1;
    // property.offset is the header's position in data, so data must be the buffer the boxes were
    // read from.
    const std::uint8_t value = data[property.offset + header];
    if (property.type == "irot")
        return RotationOrientation[value & 3];
    if (property.type == "imir")
        return value & 1 ? 2 : 4;
    return 1;
}

bool isTransform(const std::string &type)
{
    return type == "irot" || type == "imir";
}

void put(std::vector<std::uint8_t> &out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

void putAt(std::uint8_t *at, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = std::uint8_t(value >> (8 * (bytes - 1 - i)));
}

void putBox(std::vector<std::uint8_t> &out, const char *type, const std::vector<std::uint8_t> &content)
{
    // The 32-bit size counts the 8-byte header too: a one-byte irot box is 9 bytes.
    put(out, content.size() + 8, 4);
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), content.begin(), content.end());
}

HeifTurned refused(Fault fault, std::string detail = {})
{
    HeifTurned out;
    out.fault = fault;
    out.detail = std::move(detail);
    return out;
}

// A transform property wanted for an item: its type and its one byte.
struct Wanted
{
    const char *type;
    std::uint8_t value;
};

} // namespace

// Linear search for the first item with this id, or null; the pointer is invalidated when items
// grows.
const HeifItem *HeifBoxes::item(std::uint32_t id) const
{
    const auto found = std::find_if(items.begin(), items.end(), [id](const HeifItem &i) { return i.id == id; });
    return found == items.end() ? nullptr : &*found;
}

HeifBoxes ReadHeifMeta(const std::uint8_t *meta, std::size_t size)
{
    Reader r {meta, 0, size};
    Box box;
    // The buffer must start with the meta box itself; every recorded offset is then relative to
    // this buffer.
    if (!nextBox(r, &box) || box.type != "meta")
        return {};
    return readMeta(meta, box);
}

HeifBoxes ReadHeifBoxes(const std::uint8_t *data, std::size_t size)
{
    Reader r {data, 0, size};
    HeifBoxes found;
    bool sequence = false;
    while (r.pos < r.end) {
        Box box;
        if (!nextBox(r, &box, true))
            break; // a box cut short: a file's first bytes, or damage found below
        if (box.type == "meta") {
            // A second meta box makes the whole result empty.
            if (found.metaEnd != 0)
                return {};
            found = readMeta(data, box);
        } else if (box.type == "moov") {
            sequence = true;
        }
    }
    if (found.metaEnd == 0)
        return {};
    // A moov box marks a picture sequence; it is reported only when the meta was otherwise read
    // without fault.
    if (found.ok() && sequence)
        found.fault = Fault::Sequence;
    return found;
}

std::optional<HeifGrid> ParseHeifGrid(const std::uint8_t *data, std::size_t size)
{
    Reader r {data, 0, size};
    // Rows and columns are each stored less one; width and height take 2 bytes, or 4 when flag bit
    // 0 is set. Example: rows byte 1 and columns byte 2 give 2 rows of 3 columns.
    const std::uint32_t version = r.u8();
    const std::uint32_t flags = r.u8();
    HeifGrid grid;
    grid.rows = int(r.u8()) + 1;
    grid.columns = int(r.u8()) + 1;
    const int fieldSize = flags & 1 ? 4 : 2;
    grid.width = std::uint32_t(r.read(fieldSize));
    grid.height = std::uint32_t(r.read(fieldSize));
    if (!r.good || version != 0)
        return std::nullopt;
    return grid;
}

std::optional<HeifRange> HeifItemRange(const HeifBoxes &boxes, const HeifItem &item, std::uint64_t fileOffset)
{
    if (item.extents.size() != 1 || item.dataReference != 0)
        return std::nullopt;
    const HeifExtent &extent = item.extents.front();
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    // Refuses a base offset plus extent offset that would overflow 64 bits.
    if (item.baseOffset > max - extent.offset)
        return std::nullopt;
    const std::uint64_t start = item.baseOffset + extent.offset;
    // Method 0 offsets already count from the file's start, so fileOffset is not added.
    if (item.constructionMethod == 0)
        return HeifRange {start, extent.length};
    if (item.constructionMethod != 1 || boxes.idatEnd == 0)
        return std::nullopt;
    // Method 1 offsets count from idat's content, a zero length runs to idat's end, and fileOffset
    // turns a buffer position into a file position. Example: idat content 100 to 160, start 10,
    // length 0 gives {fileOffset + 110, 50}.
    const std::uint64_t idatSize = boxes.idatEnd - boxes.idatData;
    if (start > idatSize || extent.length > idatSize - start)
        return std::nullopt;
    const std::uint64_t length = extent.length == 0 ? idatSize - start : extent.length;
    return HeifRange {fileOffset + boxes.idatData + start, length};
}

int HeifOrientation(const std::uint8_t *data, const HeifBoxes &boxes, const HeifItem &item)
{
    int orientation = 1;
    // Transforms combine in association order through ThenOrientation; index 0 or one past the
    // property table is passed over.
    for (const HeifItem::Association &a : item.properties)
        if (a.index >= 1 && a.index <= boxes.properties.size())
            orientation = ThenOrientation(orientation, stepOf(data, boxes.properties[a.index - 1u]));
    return orientation;
}

HeifTurned TurnHeif(const std::uint8_t *data, std::size_t size, Turn turn)
{
    // Nothing is copied here: the result holds the new iprp and a list of field patches that
    // write() applies to the original bytes.
    const HeifBoxes boxes = ReadHeifBoxes(data, size);
    if (!boxes.ok())
        return refused(boxes.fault, boxes.detail);

    // The primary picture and its thumbnails are turned alike.
    std::vector<std::uint32_t> turned {boxes.primary};
    // A thmb reference runs from a thumbnail to the pictures it shows, so a known source is turned
    // when the primary is among its targets.
    for (const HeifBoxes::Reference &reference : boxes.references)
        if (reference.type == "thmb"
            && std::find(reference.to.begin(), reference.to.end(), boxes.primary) != reference.to.end()
            && boxes.item(reference.from))
            turned.push_back(reference.from);

    // Each item's associations, its transforms replaced by placeholders (index 0) that
    // name what they want.
    std::vector<HeifItem> items = boxes.items;
    std::vector<std::vector<Wanted>> wanted(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        HeifItem &item = items[i];
        if (std::find(turned.begin(), turned.end(), item.id) == turned.end())
            continue;
        for (const HeifItem::Association &a : item.properties)
            if (a.index > boxes.properties.size())
                return refused(Fault::Damaged);
        const int target = TurnedOrientation(HeifOrientation(data, boxes, item), turn);
        int rotation = 0;
        bool mirror = false;
        // Tries each rotation alone, then the same rotation followed by the step-2 mirror, and
        // keeps the first that yields the target; rotation 0 alone adds no transform.
        for (int r = 0; r < 4; ++r) {
            if (RotationOrientation[r] == target) {
                rotation = r;
                break;
            }
            if (ThenOrientation(RotationOrientation[r], 2) == target) {
                rotation = r;
                mirror = true;
                break;
            }
        }
        // The transforms go last, rotation before mirror: descriptive properties (ispe
        // above all, which libheif reads in order) come first.
        std::vector<HeifItem::Association> kept;
        for (const HeifItem::Association &a : item.properties)
            if (a.index == 0 || !isTransform(boxes.properties[a.index - 1u].type))
                kept.push_back(a);
        const std::size_t place = kept.size();
        std::vector<HeifItem::Association> placeholders;
        if (rotation != 0) {
            wanted[i].push_back({"irot", std::uint8_t(rotation)});
            // A placeholder is an essential association with index 0 until boxFor gives it a real
            // property.
            placeholders.push_back({0, true});
        }
        if (mirror) {
            wanted[i].push_back({"imir", 1});
            placeholders.push_back({0, true});
        }
        kept.insert(kept.begin() + std::ptrdiff_t(place), placeholders.begin(), placeholders.end());
        item.properties = std::move(kept);
    }

    // Properties: the old boxes, a transform that no association uses any more free to be
    // rewritten in place; a wanted transform takes an identical box, else a free one of its
    // type, else a new one at the end.
    std::vector<std::vector<std::uint8_t>> ipco;
    for (const HeifProperty &p : boxes.properties)
        ipco.emplace_back(data + p.offset, data + p.offset + p.size);
    // libheif 1.15 lists an irot before the ispe and writes there the size after the turn
    // (which is how it reads it back). With the transforms now last, that ispe must say the
    // size before them.
    for (const HeifItem &item : boxes.items) {
        if (std::find(turned.begin(), turned.end(), item.id) == turned.end())
            continue;
        // quarters sums the irot turns met before each ispe; only an odd sum means that ispe holds
        // the turned size.
        int quarters = 0;
        for (const HeifItem::Association &a : item.properties) {
            if (a.index == 0)
                continue;
            const HeifProperty &property = boxes.properties[a.index - 1u];
            if (property.type == "irot" && property.size > 8)
                quarters += data[property.offset + 8] & 3;
            if (property.type != "ispe" || quarters % 2 == 0)
                continue;
            std::vector<std::uint8_t> &ispe = ipco[a.index - 1u];
            int users = 0;
            for (const HeifItem &other : boxes.items)
                for (const HeifItem::Association &b : other.properties)
                    users += b.index == a.index;
            // Swapped in place only when it is the usual 20 bytes and no other association uses
            // it, since others would see the change.
            if (ispe.size() != 20 || users != 1)
                return refused(Fault::Unsupported, "ispe");
            // Bytes 12 to 15 and 16 to 19 are the two 32-bit sizes after the 8-byte header and 4
            // version-and-flags bytes; rotating by four exchanges them.
            std::rotate(ispe.begin() + 12, ispe.begin() + 16, ispe.end());
            break;
        }
    }
    // used[k] tells whether property k is still named by any item's association now that old
    // transforms are dropped; slot 0 stands for placeholders.
    std::vector<bool> used(ipco.size() + 1, false);
    for (const HeifItem &item : items)
        for (const HeifItem::Association &a : item.properties)
            if (a.index < used.size())
                used[a.index] = true;
    auto boxFor = [&](const Wanted &w) -> std::uint16_t {
        // The wanted box, 9 bytes for one value. It reuses a byte-for-byte equal property first,
        // then rewrites an unused old property of the same type and size, else appends a new one;
        // the returned index is 1-based.
        std::vector<std::uint8_t> box;
        putBox(box, w.type, {w.value});
        for (std::size_t p = 0; p < ipco.size(); ++p)
            if (ipco[p] == box) {
                used[p + 1] = true;
                return std::uint16_t(p + 1);
            }
        for (std::size_t p = 0; p < boxes.properties.size(); ++p)
            if (!used[p + 1] && boxes.properties[p].type == w.type && ipco[p].size() == box.size()) {
                ipco[p] = box;
                used[p + 1] = true;
                return std::uint16_t(p + 1);
            }
        ipco.push_back(box);
        used.push_back(true);
        return std::uint16_t(ipco.size());
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::size_t next = 0;
        for (HeifItem::Association &a : items[i].properties)
            if (a.index == 0 && next < wanted[i].size())
                a.index = boxFor(wanted[i][next++]);
    }
    // 0x7FFF is the largest index a 15-bit association field holds.
    if (ipco.size() > 0x7FFF)
        return refused(Fault::Unsupported, "ipco");

    // The property tables written again; every other box of iprp kept as it was.
    std::vector<std::uint8_t> ipcoContent;
    for (const auto &box : ipco)
        ipcoContent.insert(ipcoContent.end(), box.begin(), box.end());
    // Indices past 0x7F need the 2-byte association form (flag bit 0); an id past 0xFFFF needs
    // ipma version 1 with 4-byte ids.
    bool wideIndex = ipco.size() > 0x7F, wideId = false;
    std::vector<const HeifItem *> associated;
    // Every item that had an entry keeps one, even with no property left.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (const HeifItem &item = items[i]; !item.properties.empty() || item.listed) {
            associated.push_back(&item);
            wideId = wideId || item.id > 0xFFFF;
            if (item.properties.size() > 0xFF)
                return refused(Fault::Unsupported, "ipma");
        }
    std::sort(associated.begin(), associated.end(), [](const HeifItem *a, const HeifItem *b) { return a->id < b->id; });
    std::vector<std::uint8_t> ipmaContent;
    put(ipmaContent, wideId ? 1 : 0, 1);
    put(ipmaContent, wideIndex ? 1 : 0, 3);
    put(ipmaContent, associated.size(), 4);
    for (const HeifItem *item : associated) {
        put(ipmaContent, item->id, wideId ? 4 : 2);
        put(ipmaContent, item->properties.size(), 1);
        for (const HeifItem::Association &a : item->properties)
            put(ipmaContent, std::uint64_t(a.essential) << (wideIndex ? 15 : 7) | a.index, wideIndex ? 2 : 1);
    }
    std::vector<std::uint8_t> iprpContent;
    {
        // The old iprp is walked again from the offsets readMeta kept; every child is copied in
        // its old order, only ipco and ipma rebuilt.
        Reader r {data, boxes.iprpOffset, boxes.iprpEnd};
        Box iprp;
        nextBox(r, &iprp);
        Reader c {data, iprp.content, iprp.end};
        Box child;
        while (c.pos < c.end && nextBox(c, &child)) {
            if (child.type == "ipco")
                putBox(iprpContent, "ipco", ipcoContent);
            else if (child.type == "ipma")
                putBox(iprpContent, "ipma", ipmaContent);
            else
                iprpContent.insert(iprpContent.end(), data + child.offset, data + child.end);
        }
    }
    std::vector<std::uint8_t> iprp;
    putBox(iprp, "iprp", iprpContent);

    // Every offset into the bytes after the old iprp moves by the difference.
    const std::int64_t delta = std::int64_t(iprp.size()) - std::int64_t(boxes.iprpEnd - boxes.iprpOffset);
    HeifTurned result;
    result.size = std::size_t(std::int64_t(size) + delta);
    result.iprpOffset = boxes.iprpOffset;
    result.iprpEnd = boxes.iprpEnd;
    result.iprp = std::move(iprp);
    // Patches are recorded at their positions in the old bytes; write() maps them to the new
    // layout.
    const auto rewrite = [&result](std::size_t at, std::uint64_t value, int bytes) {
        result.fields.push_back({at, value, bytes});
    };
    // The shifted offset must fit its field: a 4-byte field holds at most 0xFFFFFFFF, and a field
    // of size 0 holds nothing.
    const auto moved = [&](std::uint64_t offset, int fieldSize, std::uint64_t *value) {
        const std::uint64_t shifted = std::uint64_t(std::int64_t(offset) + delta);
        const std::uint64_t max = fieldSize >= 8 ? std::numeric_limits<std::uint64_t>::max()
                                                 : (std::uint64_t(1) << (8 * fieldSize)) - 1;
        if (fieldSize == 0 || shifted > max)
            return false;
        *value = shifted;
        return true;
    };
    if (delta != 0) {
        for (const HeifItem &item : boxes.items) {
            if (item.dataReference != 0 || item.constructionMethod != 0)
                continue; // in another file, in idat or from other items: relative, not moved
            bool after = false, before = false;
            for (const HeifExtent &e : item.extents) {
                // A zero or overflowing length runs to the end of the file, so an extent starting
                // before the iprp's end counts as reaching into it.
                const std::uint64_t at = item.baseOffset + e.offset;
                const std::uint64_t end = e.length == 0 || at > std::numeric_limits<std::uint64_t>::max() - e.length
                        ? std::numeric_limits<std::uint64_t>::max()
                        : at + e.length;
                if (at >= boxes.iprpEnd)
                    after = true;
                else if (end > boxes.iprpOffset)
                    return refused(Fault::Damaged); // data within the tables being rewritten
                else
                    before = true;
            }
            if (!after)
                continue;
            std::uint64_t value = 0;
            // When every extent lies past the iprp and the base offset alone points past it,
            // patching the base moves them all; otherwise each extent offset past the iprp is
            // patched by itself.
            if (!before && item.baseOffsetSize > 0 && item.baseOffset >= boxes.iprpEnd) {
                if (!moved(item.baseOffset, item.baseOffsetSize, &value))
                    return refused(Fault::Unsupported, "iloc");
                rewrite(item.baseOffsetField, value, item.baseOffsetSize);
                continue;
            }
            for (const HeifExtent &e : item.extents) {
                if (item.baseOffset + e.offset < boxes.iprpEnd)
                    continue;
                if (!moved(e.offset, item.offsetSize, &value))
                    return refused(Fault::Unsupported, "iloc");
                rewrite(e.offsetField, value, item.offsetSize);
            }
        }
        // The meta box's size follows.
        const std::uint32_t metaSize = std::uint32_t(data[boxes.metaOffset]) << 24
                | std::uint32_t(data[boxes.metaOffset + 1]) << 16 | std::uint32_t(data[boxes.metaOffset + 2]) << 8
                | data[boxes.metaOffset + 3];
        if (metaSize == 1) {
            std::uint64_t value = 0;
            const std::uint64_t old = boxes.metaEnd - boxes.metaOffset;
            if (!moved(old, 8, &value))
                return refused(Fault::Unsupported, "meta");
            rewrite(boxes.metaOffset + 8, value, 8);
        } else if (metaSize != 0) {
            std::uint64_t value = 0;
            if (!moved(metaSize, 4, &value))
                return refused(Fault::Unsupported, "meta");
            rewrite(boxes.metaOffset, value, 4);
        }
    }
    return result;
}

void HeifTurned::write(const std::uint8_t *data, std::uint8_t *out) const
{
    // size is the new total, so tail is the byte count after the old iprp; out must hold size
    // bytes.
    const std::size_t tail = size - iprpOffset - iprp.size();
    std::copy_n(data, iprpOffset, out);
    std::copy(iprp.begin(), iprp.end(), out + iprpOffset);
    std::copy_n(data + iprpEnd, tail, out + iprpOffset + iprp.size());
    for (const Field &field : fields) {
        // Fields before the iprp keep their place; later ones move by the new iprp's size minus
        // the old's. Example: iprp 300 to 500 replaced by 209 bytes moves a field at 800 to 809.
        const std::size_t at = field.at < iprpOffset ? field.at : field.at - iprpEnd + iprpOffset + iprp.size();
        putAt(out + at, field.value, field.bytes);
    }
}

std::vector<std::uint8_t> HeifTurned::bytes(const std::uint8_t *data) const
{
    std::vector<std::uint8_t> out(size);
    write(data, out.data());
    return out;
}

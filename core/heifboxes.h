// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The item tables of a HEIF or AVIF file (ISO base media file format boxes): the primary
// item, each item's type, properties and data extents, a grid's output size, and the
// orientation (irot/imir) of the primary picture and its thumbnails, which can be turned
// without touching a coded byte. Works on byte buffers only; every read is bounds-checked.

#include "core/turn.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct HeifExtent
{
    std::uint64_t offset = 0; // from the item's base (see HeifItem::constructionMethod)
    std::uint64_t length = 0; // 0: to the end of the file (or idat)
    std::size_t offsetField = 0; // where extent_offset is written in the buffer
};

struct HeifItem
{
    std::uint32_t id = 0;
    std::string type; // "hvc1", "av01", "grid", "Exif"...; empty when iinf does not say
    // 0: offsets in this file; 1: in the meta box's idat; 2: from other items.
    int constructionMethod = 0;
    std::uint16_t dataReference = 0; // 0: this file
    std::uint64_t baseOffset = 0;
    std::size_t baseOffsetField = 0; // where base_offset is written
    int baseOffsetSize = 0; // bytes: 0, 4 or 8
    int offsetSize = 0; // bytes of each extent_offset
    std::vector<HeifExtent> extents;
    struct Association
    {
        std::uint16_t index = 0; // 1-based in ipco; 0 means none
        bool essential = false;
    };
    std::vector<Association> properties; // in the order they apply
    bool listed = false; // has an ipma entry, maybe of no property
};

struct HeifProperty
{
    std::string type;
    std::size_t offset = 0; // the whole box in the buffer
    std::size_t size = 0;
};

struct HeifBoxes
{
    enum class Fault {
        None,
        Damaged, // not an item-based HEIF file, or a box runs past its parent
        Sequence, // an image sequence (moov): its sample tables hold offsets too
        Unsupported, // a table this reader does not know how to keep (`detail` says which)
    };
    Fault fault = Fault::Damaged;
    std::string detail;
    std::uint32_t primary = 0;
    std::vector<HeifItem> items;
    std::vector<HeifProperty> properties; // ipco's boxes; index 1 is the first
    struct Reference
    {
        std::string type; // "thmb", "auxl", "dimg"...
        std::uint32_t from = 0;
        std::vector<std::uint32_t> to;
    };
    std::vector<Reference> references;
    // Boxes in the buffer, as [offset, end).
    std::size_t metaOffset = 0, metaEnd = 0;
    std::size_t iprpOffset = 0, iprpEnd = 0;
    std::size_t idatData = 0, idatEnd = 0; // idat's content, when there is one

    bool ok() const { return fault == Fault::None; }
    const HeifItem *item(std::uint32_t id) const;
};

// The tables of a whole file, or of a file's first bytes through its meta box.
HeifBoxes ReadHeifBoxes(const std::uint8_t *data, std::size_t size);

// The tables of one meta box given alone (its offsets are then in that buffer); extents of
// construction method 0 stay file offsets.
HeifBoxes ReadHeifMeta(const std::uint8_t *meta, std::size_t size);

struct HeifGrid
{
    int rows = 0;
    int columns = 0;
    std::uint32_t width = 0; // of the output picture, before its transforms
    std::uint32_t height = 0;
};

// A 'grid' item's data (ImageGrid): nullopt when damaged.
std::optional<HeifGrid> ParseHeifGrid(const std::uint8_t *data, std::size_t size);

// Where an item's data lies in the file as one range [offset, offset + length): method 0
// with one extent, or method 1 inside the buffer's idat (offsets then are in the buffer
// ReadHeif* was given, plus `fileOffset`). nullopt for more extents or other methods.
struct HeifRange
{
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};
std::optional<HeifRange> HeifItemRange(const HeifBoxes &boxes, const HeifItem &item, std::uint64_t fileOffset = 0);

// The orientation (1..8, as EXIF numbers them) that the item's irot and imir properties
// apply to its stored pixels, in their order.
int HeifOrientation(const std::uint8_t *data, const HeifBoxes &boxes, const HeifItem &item);

// How to write a turned file from the old one, in one pass over its bytes.
struct HeifTurned
{
    HeifBoxes::Fault fault = HeifBoxes::Fault::None;
    std::string detail;
    std::size_t size = 0; // of the turned file

    // Writes the turned file, `size` bytes, to `out` from the old file's `data`.
    void write(const std::uint8_t *data, std::uint8_t *out) const;
    std::vector<std::uint8_t> bytes(const std::uint8_t *data) const;

    // The old iprp box [iprpOffset, iprpEnd) replaced by `iprp`; fields given at their
    // place in the old file written again.
    std::size_t iprpOffset = 0, iprpEnd = 0;
    std::vector<std::uint8_t> iprp;
    struct Field
    {
        std::size_t at = 0;
        std::uint64_t value = 0;
        int bytes = 0;
    };
    std::vector<Field> fields;
};

// The file turned as shown: the primary item and its thumbnails get the irot/imir that
// compose their present orientation with `turn`. An irot or imir that no other item uses is
// changed in place; otherwise one is added, and every offset into the bytes after the
// property tables moves by what they grew or shrank.
HeifTurned TurnHeif(const std::uint8_t *data, std::size_t size, Turn turn);

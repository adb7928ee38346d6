// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/heifboxes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low `bytes` bytes of value in big-endian order, so put(out, 0x0102, 2) appends 01
// 02. Higher bytes are dropped.
void put(Bytes &out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

// A plain box: a 32-bit size that counts its own 8-byte header, then the first four characters of
// type, then the content.
Bytes box(const char *type, const Bytes &content)
{
    Bytes out;
    put(out, content.size() + 8, 4);
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

// A full box puts a version byte and three zero flag bytes in front of the content.
Bytes fullBox(const char *type, int version, const Bytes &content)
{
    Bytes body;
    put(body, std::uint64_t(version), 1);
    put(body, 0, 3);
    body.insert(body.end(), content.begin(), content.end());
    return box(type, body);
}

// Takes `a` by value, so chains like x + y + z build up a new vector and leave their operands
// unchanged.
Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes text(const std::string &s)
{
    return Bytes(s.begin(), s.end());
}

// A small HEIF file: item 1 ("hvc1", primary, data "PIXELS") and item 2 (its thumbnail,
// "THUMB"), both in an mdat after meta, located with 4-byte offsets (a base offset when
// `base`); `transforms` are property boxes associated with both, after their ispe.
Bytes makeFile(const std::vector<Bytes> &transforms = {}, bool base = false, bool sequence = false,
               std::uint32_t thumbOffset = 0)
{
    // Major brand heic, minor version 0, then the compatible brands mif1 and heic.
    const Bytes ftyp = box("ftyp", text("heic") + Bytes {0, 0, 0, 0} + text("mif1heic"));
    // ispe content: width 64, then height 48, each 4 bytes.
    Bytes ispe;
    put(ispe, 64, 4);
    put(ispe, 48, 4);
    // ispe is property 1. The transforms follow it as properties 2, 3 and so on, which is the
    // numbering ipma uses below.
    Bytes ipco = fullBox("ispe", 0, ispe);
    for (const Bytes &t : transforms)
        ipco = ipco + t;
    // ipma version 0 with flags 0: a 4-byte entry count, then for each item a 16-bit id, a
    // one-byte association count and one byte per association. In each association byte, the high
    // bit marks the property essential and the low 7 bits hold its 1-based index, so 0x81 is ispe.
    Bytes ipma;
    put(ipma, 2, 4);
    for (int id = 1; id <= 2; ++id) {
        put(ipma, std::uint64_t(id), 2);
        put(ipma, 1 + transforms.size(), 1);
        put(ipma, 0x81, 1);
        for (std::size_t t = 0; t < transforms.size(); ++t)
            put(ipma, 0x80 | (t + 2), 1);
    }
    const Bytes iprp = box("iprp", box("ipco", ipco) + fullBox("ipma", 0, ipma));
    Bytes infe1, infe2;
    put(infe1, 1, 2);
    put(infe1, 0, 2);
    infe1 = infe1 + text("hvc1");
    put(infe2, 2, 2);
    put(infe2, 0, 2);
    infe2 = infe2 + text("hvc1");
    Bytes iinfContent;
    // The iinf entry count, 2, is 16 bits wide because iinf is version 0.
    put(iinfContent, 2, 2);
    const Bytes iinf = fullBox("iinf", 0, iinfContent + fullBox("infe", 2, infe1) + fullBox("infe", 2, infe2));
    Bytes pitm;
    put(pitm, 1, 2);
    // A thmb reference from item 2 with a count of 1, pointing to item 1. This is what makes item
    // 2 the thumbnail.
    Bytes thmb;
    put(thmb, 2, 2);
    put(thmb, 1, 2);
    put(thmb, 1, 2);
    const Bytes iref = fullBox("iref", 0, box("thmb", thmb));
    // Four pre_defined zero bytes, handler type pict, then twelve reserved zero bytes and the
    // empty name's terminating zero.
    const Bytes hdlr = fullBox("hdlr", 0, Bytes(4, 0) + text("pict") + Bytes(13, 0));

    // The iloc is written twice: once to learn where mdat starts, once with the offsets.
    auto iloc = [&](std::uint64_t mdatData) {
        Bytes c;
        put(c, 0x44, 1); // offset and length: 4 bytes
        put(c, base ? 0x40 : 0x00, 1); // base offset: 4 bytes when asked
        put(c, 2, 2);
        // The thumbnail normally follows the 6 bytes of PIXELS. A non-zero thumbOffset replaces
        // its offset outright.
        const std::uint64_t offsets[2] = {mdatData, thumbOffset ? thumbOffset : mdatData + 6};
        const std::uint64_t lengths[2] = {6, 5};
        for (int i = 0; i < 2; ++i) {
            put(c, std::uint64_t(i + 1), 2);
            put(c, 0, 2); // construction method 0
            put(c, 0, 2); // data reference: this file
            // With a base offset, the item's position goes into base_offset and its one extent
            // starts at 0 relative to it.
            if (base)
                put(c, offsets[i], 4);
            put(c, 1, 2);
            put(c, base ? 0 : offsets[i], 4);
            put(c, lengths[i], 4);
        }
        // iloc version 1 is the version that carries the 16-bit construction-method field written
        // above.
        return fullBox("iloc", 1, c);
    };
    auto meta = [&](std::uint64_t mdatData) {
        return fullBox("meta", 0, hdlr + fullBox("pitm", 0, pitm) + iloc(mdatData) + iinf + iref + iprp);
    };
    // Every iloc field is fixed-width, so meta(0) is the same size as the final meta. Its size
    // plus ftyp and the 8-byte mdat header therefore gives the offset of PIXELS.
    const std::size_t before = ftyp.size() + meta(0).size() + 8;
    Bytes file = ftyp + meta(before) + box("mdat", text("PIXELSTHUMB"));
    // A moov box is what turns the file into an image sequence for the refusal test.
    if (sequence)
        file = file + box("moov", Bytes(8, 0));
    return file;
}

// Gives the item's bytes as text, or a marker string, so a failing assertion shows what was found.
std::string dataOf(const Bytes &file, const HeifBoxes &boxes, std::uint32_t id)
{
    const HeifItem *item = boxes.item(id);
    if (!item)
        return "(no item)";
    const auto range = HeifItemRange(boxes, *item);
    if (!range || range->offset + range->length > file.size())
        return "(out of the file)";
    return std::string(file.begin() + std::ptrdiff_t(range->offset),
                       file.begin() + std::ptrdiff_t(range->offset + range->length));
}

// Gives -1 when the file has no item with that id.
int orientationOf(const Bytes &file, std::uint32_t id)
{
    const HeifBoxes boxes = ReadHeifBoxes(file.data(), file.size());
    const HeifItem *item = boxes.item(id);
    return item ? HeifOrientation(file.data(), boxes, *item) : -1;
}

// irot's single content byte is the angle. 1 reads as a quarter turn anticlockwise, orientation 8.
Bytes irot(int angle)
{
    return box("irot", {std::uint8_t(angle)});
}

Bytes imir(int axis)
{
    return box("imir", {std::uint8_t(axis)});
}

// Fails the test on any fault. bytes() is handed the source buffer, so the result is built from
// the HeifTurned together with the buffer it was made from.
Bytes turned(const Bytes &file, Turn turn)
{
    const HeifTurned out = TurnHeif(file.data(), file.size(), turn);
    EXPECT_EQ(out.fault, HeifBoxes::Fault::None) << out.detail;
    return out.bytes(file.data());
}

} // namespace

TEST(HeifBoxes, ReadsThePrimaryItemItsTypePropertiesAndData)
{
    const Bytes file = makeFile({irot(1)});
    const HeifBoxes boxes = ReadHeifBoxes(file.data(), file.size());
    ASSERT_TRUE(boxes.ok());
    EXPECT_EQ(boxes.primary, 1u);
    ASSERT_NE(boxes.item(1), nullptr);
    EXPECT_EQ(boxes.item(1)->type, "hvc1");
    ASSERT_EQ(boxes.item(1)->properties.size(), 2u);
    // Property indexes are 1-based, so index - 1 selects from boxes.properties.
    EXPECT_EQ(boxes.properties[boxes.item(1)->properties[0].index - 1u].type, "ispe");
    EXPECT_EQ(boxes.properties[boxes.item(1)->properties[1].index - 1u].type, "irot");
    EXPECT_EQ(dataOf(file, boxes, 1), "PIXELS");
    EXPECT_EQ(dataOf(file, boxes, 2), "THUMB");
    EXPECT_EQ(orientationOf(file, 1), 8); // a quarter anticlockwise
}

TEST(HeifBoxes, OrientationComposesRotationThenMirrorInTheirOrder)
{
    struct Case
    {
        std::vector<Bytes> transforms;
        int orientation;
    };
    const Case cases[] = {
            {{}, 1},
            {{irot(1)}, 8},
            {{irot(2)}, 3},
            {{irot(3)}, 6},
            {{imir(1)}, 2}, // as libheif reads it: left and right exchanged
            {{imir(0)}, 4},
            {{irot(1), imir(1)}, 7}, // anticlockwise, then left and right exchanged
            {{irot(3), imir(1)}, 5},
            {{imir(1), irot(1)}, 5}, // the other order gives the other diagonal
    };
    for (const Case &c : cases) {
        const Bytes file = makeFile(c.transforms);
        EXPECT_EQ(orientationOf(file, 1), c.orientation) << c.transforms.size();
    }
}

// The new orientation combines the old one with the turn. irot(3), orientation 6, turned Right
// gives 3. irot(1), orientation 8, turned Right gives 1. Each case runs with and without a base
// offset. Both items share the same associations, so the thumbnail must turn too.
TEST(HeifBoxes, TurnsComposeWithThePresentOrientationAndKeepTheData)
{
    struct Case
    {
        std::vector<Bytes> transforms;
        Turn turn;
        int orientation;
    };
    const Case cases[] = {
            {{}, Turn::Right, 6},
            {{}, Turn::Left, 8},
            {{}, Turn::Mirror, 2},
            {{irot(3)}, Turn::Right, 3},
            {{irot(1)}, Turn::Right, 1},
            {{imir(1)}, Turn::Mirror, 1},
            {{irot(2), imir(1)}, Turn::Left, TurnedOrientation(4, Turn::Left)},
            {{imir(0)}, Turn::Right, TurnedOrientation(4, Turn::Right)},
    };
    for (const Case &c : cases) {
        for (const bool base : {false, true}) {
            const Bytes file = makeFile(c.transforms, base);
            const Bytes out = turned(file, c.turn);
            const HeifBoxes boxes = ReadHeifBoxes(out.data(), out.size());
            ASSERT_TRUE(boxes.ok());
            EXPECT_EQ(orientationOf(out, 1), c.orientation) << int(c.turn) << " base " << base;
            EXPECT_EQ(orientationOf(out, 2), c.orientation) << "the thumbnail turns alike";
            EXPECT_EQ(dataOf(out, boxes, 1), "PIXELS");
            EXPECT_EQ(dataOf(out, boxes, 2), "THUMB");
        }
    }
}

// Only the first turn adds a box. Later turns rewrite its angle in place, so the size stays the
// same. After four quarters the irot stays in the file, no longer associated, which leaves the
// file irot(0).size() larger than the original.
TEST(HeifBoxes, AnExistingRotationChangesInPlace)
{
    Bytes file = makeFile({});
    const Bytes once = turned(file, Turn::Right);
    EXPECT_GT(once.size(), file.size()); // an irot added
    Bytes again = once;
    for (int i = 0; i < 2; ++i) {
        again = turned(again, Turn::Right);
        EXPECT_EQ(again.size(), once.size()) << "the same irot rewritten, turn " << i + 2;
    }
    // Four quarters: back to the first picture, the rotation no longer associated.
    again = turned(again, Turn::Right);
    EXPECT_EQ(orientationOf(again, 1), 1);
    EXPECT_EQ(again.size(), file.size() + irot(0).size());
    const Bytes withMirror = turned(file, Turn::Mirror);
    EXPECT_EQ(turned(withMirror, Turn::Mirror).size(), file.size() + imir(0).size())
            << "an unused imir stays as a property, not associated";
    EXPECT_EQ(orientationOf(turned(withMirror, Turn::Mirror), 1), 1);
}

TEST(HeifBoxes, RefusesWhatItCannotKeep)
{
    // An image sequence's sample tables point into mdat too.
    const Bytes sequence = makeFile({}, false, true);
    EXPECT_EQ(TurnHeif(sequence.data(), sequence.size(), Turn::Right).fault, HeifBoxes::Fault::Sequence);
    // An offset that would not fit in its 4-byte field once moved.
    const Bytes far = makeFile({}, false, false, 0xFFFFFFFE);
    // Turning grows meta, which would push an offset near 2^32 past its 4-byte field. detail names
    // the box that could not be kept.
    const HeifTurned refused = TurnHeif(far.data(), far.size(), Turn::Right);
    EXPECT_EQ(refused.fault, HeifBoxes::Fault::Unsupported);
    EXPECT_EQ(refused.detail, "iloc");
    // Not a HEIF file at all.
    const Bytes png = text("\x89PNG\r\n\x1a\n0000");
    EXPECT_EQ(TurnHeif(png.data(), png.size(), Turn::Right).fault, HeifBoxes::Fault::Damaged);
}

TEST(HeifBoxes, EveryCutShortOrDamagedFileIsReadSafely)
{
    const Bytes file = makeFile({irot(3), imir(1)}, true);
    // Every prefix of the file is read and turned. The orientation is asked for only when the read
    // succeeded.
    for (std::size_t size = 0; size < file.size(); ++size) {
        // Reads past the end would be caught by the sanitizer build.
        Bytes cut(file.begin(), file.begin() + std::ptrdiff_t(size));
        const HeifBoxes boxes = ReadHeifBoxes(cut.data(), cut.size());
        TurnHeif(cut.data(), cut.size(), Turn::Left);
        if (boxes.ok())
            HeifOrientation(cut.data(), boxes, *boxes.item(boxes.primary));
    }
    // Flips each byte in turn. Any turn that still reports no fault must produce a file that reads
    // back as ok.
    for (std::size_t at = 0; at < file.size(); ++at) {
        Bytes damaged = file;
        damaged[at] ^= 0xFF;
        const HeifTurned out = TurnHeif(damaged.data(), damaged.size(), Turn::Right);
        if (out.fault == HeifBoxes::Fault::None) {
            const Bytes bytes = out.bytes(damaged.data());
            EXPECT_TRUE(ReadHeifBoxes(bytes.data(), bytes.size()).ok()) << at;
        }
    }
}

TEST(HeifBoxes, GridOutputSize)
{
    struct Case
    {
        Bytes data;
        std::optional<HeifGrid> grid;
    };
    // Version 0 with flags 0 stores sizes in 16 bits: rows 1 + 1 = 2, columns 2 + 1 = 3, width
    // 0x0100 = 256, height 0x00C0 = 192. Flags 1 switches to 32-bit sizes, so that case needs 12
    // bytes and its 8-byte copy is too short.
    const Case cases[] = {
            {{0, 0, 1, 2, 0x01, 0x00, 0x00, 0xC0}, HeifGrid {2, 3, 256, 192}},
            {{0, 1, 0, 0, 0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30}, HeifGrid {1, 1, 30000, 30000}},
            {{0, 1, 0, 0, 0, 0, 0x75, 0x30}, std::nullopt}, // cut short
            {{1, 0, 0, 0, 0, 1, 0, 1}, std::nullopt}, // unknown version
    };
    for (const Case &c : cases) {
        const auto grid = ParseHeifGrid(c.data.data(), c.data.size());
        ASSERT_EQ(grid.has_value(), c.grid.has_value());
        if (grid) {
            EXPECT_EQ(grid->rows, c.grid->rows);
            EXPECT_EQ(grid->columns, c.grid->columns);
            EXPECT_EQ(grid->width, c.grid->width);
            EXPECT_EQ(grid->height, c.grid->height);
        }
    }
}

namespace {

// Merges stderr into the output. A non-zero exit status adds the "(failed) " prefix, which callers
// detect with rfind at position 0. "(popen)" means the command never started.
std::string run(const std::string &command)
{
    std::string out;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return "(popen)";
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    const int status = pclose(pipe);
    return status == 0 ? out : "(failed) " + out;
}

Bytes readFile(const std::filesystem::path &path)
{
    // Gives an empty vector when the file cannot be opened.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace

// Files written by libheif's own encoder (heif-enc), turned, decoded by heif-convert: the
// same pixels as the decoded original turned by ImageMagick.
TEST(HeifBoxes, RealFilesTurnAsShown)
{
    // The directory name includes the process id, so runs at the same time write to separate
    // directories.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("heifboxes-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string d = dir.string();
    // A gradient with an off-centre white rectangle looks different under each rotation and under
    // the mirror, so a wrong turn shows up as differing pixels.
    ASSERT_EQ(run("convert -size 64x48 gradient:red-blue -depth 8 -fill white -draw 'rectangle 4,4 20,12' " + d + "/a.png").rfind("(failed)", 0), std::string::npos);
    struct Case
    {
        const char *encoder;
        const char *extension;
    };
    // heif-enc's -A switch writes AVIF; with no switch it writes HEIC. If one encoder fails, the
    // test records the failure and goes on to the other format.
    for (const Case c : {Case {"", "heic"}, Case {"-A", "avif"}}) {
        const std::string source = d + "/a." + c.extension;
        const std::string encoded = run(std::string("heif-enc ") + c.encoder + " -q 90 " + d + "/a.png -o " + source);
        if (encoded.rfind("(failed)", 0) == 0) {
            ADD_FAILURE() << c.extension << ": " << encoded;
            continue;
        }
        ASSERT_EQ(run("heif-convert " + source + " " + d + "/decoded.png").rfind("(failed)", 0), std::string::npos);
        struct Turning
        {
            Turn turn;
            const char *magick;
        };
        for (const Turning t : {Turning {Turn::Right, "-rotate 90"}, Turning {Turn::Left, "-rotate -90"},
                                Turning {Turn::Mirror, "-flop"}}) {
            Bytes bytes = readFile(source);
            bytes = turned(bytes, t.turn);
            writeFile(dir / "turned.heif", bytes);
            const std::string converted = run("heif-convert " + d + "/turned.heif " + d + "/turned.png");
            ASSERT_EQ(converted.rfind("(failed)", 0), std::string::npos) << converted;
            run("convert " + d + "/decoded.png " + t.magick + " " + d + "/expected.png");
            // compare prints the count of differing pixels on stderr, which run captures, so "0"
            // means the two pictures are identical.
            const std::string differing = run("compare -metric AE " + d + "/expected.png " + d + "/turned.png null:");
            EXPECT_EQ(differing, "0") << c.extension << " " << t.magick;
            // The turn back gives the first file's orientation again.
            const Bytes back = turned(turned(turned(bytes, t.turn), t.turn), t.turn);
            EXPECT_EQ(orientationOf(back, ReadHeifBoxes(back.data(), back.size()).primary), 1);
        }
    }
    std::filesystem::remove_all(dir);
}

// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/thumblist.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace {

// Widens each byte to one char16_t with no decoding, so only ASCII text such as digits comes out
// right.
std::u16string ascii(const std::string &s)
{
    return std::u16string(s.begin(), s.end());
}

std::u16string padLeft(std::u16string s, std::size_t width)
{
    // Pads on the left, so "12" at width 4 becomes "  12"; text already at least `width` long
    // comes back whole.
    if (s.size() < width)
        s.insert(0, width - s.size(), u' ');
    return s;
}

} // namespace

std::u16string FormatKilobytes(std::uint64_t bytes, char16_t decimalSeparator)
{
    const float kilobytes = float(double(bytes) / 1000.0);
    // The exact decimal expansion of the float, then rounding half away from zero at the
    // second decimal, as a decimal formatter does (printf would round halves to even).
    // to_chars writes a point whatever the C locale (Qt sets the user's, which may say ',').
    char buf[128];
    // Fixed format with 40 decimals always writes a point and at least three decimals, so `dot` is
    // found and `frac[2]` exists.
    const auto end = std::to_chars(buf, buf + sizeof buf, double(kilobytes), std::chars_format::fixed, 40).ptr;
    const std::string digits(buf, end);
    const auto dot = digits.find('.');
    std::string whole = digits.substr(0, dot);
    std::string frac = digits.substr(dot + 1);
    std::string kept = whole + frac.substr(0, 2);
    // Only the third decimal decides the rounding. For example, 2125 bytes gives exactly 2.125, so
    // `kept` "212" becomes "213" and the result is "2,13".
    if (frac[2] >= '5') {
        int i = int(kept.size()) - 1;
        // Trailing nines become zeros and the carry moves left. If every digit was a nine, a
        // leading 1 is added, so "999" becomes "1000" and the result reads 10.00.
        while (i >= 0 && kept[std::size_t(i)] == '9')
            kept[std::size_t(i--)] = '0';
        if (i < 0)
            kept.insert(0, 1, '1');
        else
            ++kept[std::size_t(i)];
    }
    // The last two digits of `kept` are the decimals. `whole` holds at least "0", so the integer
    // part is never empty.
    std::u16string out = ascii(kept.substr(0, kept.size() - 2));
    out += decimalSeparator;
    out += ascii(kept.substr(kept.size() - 2));
    return out;
}

std::u16string InfoLine::text() const
{
    std::u16string line(1, selected ? u'1' : u'0');
    line += padLeft(sizeText, 7);
    line += padLeft(ascii(std::to_string(width)), 4);
    line += padLeft(ascii(std::to_string(height)), 4);
    return line;
}

InfoLine MakeInfoLine(std::uint64_t fileSize, int width, int height, char16_t decimalSeparator)
{
    return InfoLine{false, FormatKilobytes(fileSize, decimalSeparator), width, height, {}};
}

std::u16string TrimLeadingSpaces(const std::u16string &text)
{
    const auto first = text.find_first_not_of(u' ');
    return first == std::u16string::npos ? std::u16string() : text.substr(first);
}

void ThumbSheet::ClearThumbs()
{
    // Clearing `thumbList` destroys its owning handles, which frees the thumbnails.
    thumbList.clear();
    thumbInfo.clear();
}

void ThumbSheet::AppendName(std::u16string name)
{
    thumbList.push_back(ThumbItem{std::move(name), nullptr});
}

bool ThumbSheet::IsValidItem(int index) const
{
    // A name counts as an item only once its thumbnail exists, so a name still waiting cannot be
    // hit, marked or moved.
    return index >= 0 && index < count() && thumbList[std::size_t(index)].thumbnail != nullptr;
}

bool ThumbSheet::IsSelected(int index) const
{
    // `thumbInfo` may be shorter than `thumbList` while information lines are still arriving.
    return IsValidItem(index) && index < int(thumbInfo.size()) && thumbInfo[std::size_t(index)].selected;
}

void ThumbSheet::SetSelected(int index, bool on)
{
    if (!IsValidItem(index) || index >= int(thumbInfo.size()))
        return;
    thumbInfo[std::size_t(index)].selected = on;
    // The anchor moves on unmarking as well as marking.
    RangeAnchor = index;
}

int ThumbSheet::SelectedCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        n += IsSelected(i) ? 1 : 0;
    return n;
}

int ThumbSheet::ItemAt(int x, int y) const
{
    // Cells holding no built thumbnail, or lying past the list, answer -1.
    const int i = CellIndexAt(geometry, x, y);
    return IsValidItem(i) ? i : -1;
}

std::u16string ThumbSheet::InfoText(int index, std::u16string_view unit) const
{
    if (index < 0 || index >= int(thumbInfo.size()))
        return u"Erreur";
    const InfoLine &line = thumbInfo[std::size_t(index)];
    // The ", " followed by " (" gives the two blanks before the bracket. For example: "  1,50 Ko,
    // (640 x 480)".
    return u"  " + TrimLeadingSpaces(line.sizeText) + u" " + std::u16string(unit) + u", " + u" ("
        + ascii(std::to_string(line.width))
        + u" x " + ascii(std::to_string(line.height)) + u")";
}

namespace {

template<typename List>
void moveElement(List &list, int a, int b)
{
    auto first = list.begin();
    // For [A,B,C,D], moving 1 to 3 gives [A,C,D,B], and moving 3 to 1 gives [A,D,B,C].
    if (a < b)
        std::rotate(first + a, first + a + 1, first + b + 1);
    else
        std::rotate(first + b, first + a, first + a + 1);
}

} // namespace

void ThumbSheet::MoveItem(int a, int b)
{
    if (a == b || !IsValidItem(a) || !IsValidItem(b))
        return;
    moveElement(thumbList, a, b);
    // The information moves only when both indices lie inside it.
    if (std::max(a, b) < int(thumbInfo.size()))
        moveElement(thumbInfo, a, b);
}

void ThumbSheet::Arrange(const std::vector<int> &order)
{
    const std::size_t n = thumbList.size();
    if (order.size() != n || thumbInfo.size() != n)
        return;
    std::vector<bool> seen(n, false);
    // With n entries and no repeat or out-of-range index, `order` is a permutation.
    for (const int i : order) {
        if (i < 0 || std::size_t(i) >= n || seen[std::size_t(i)])
            return;
        seen[std::size_t(i)] = true;
    }
    ThumbList items;
    ThumbInfo info;
    items.reserve(n);
    info.reserve(n);
    // Every check is finished before anything is moved, so a rejected order leaves both lists
    // untouched.
    for (const int i : order) {
        items.push_back(std::move(thumbList[std::size_t(i)]));
        info.push_back(std::move(thumbInfo[std::size_t(i)]));
    }
    thumbList = std::move(items);
    thumbInfo = std::move(info);
}

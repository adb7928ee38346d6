// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/renamejournal.h"

#include "core/naming.h"

#include <algorithm>

namespace {

// This must be the whole first line of a journal; anything after it on that line is refused.
constexpr std::u16string_view Magic = u"orvalis-journal 1";
// A batch's end, then its undo's mark on it; a recovery's end.
constexpr std::size_t MostStateMarks = 3;

struct KindName
{
    BatchKind kind;
    std::u16string_view name;
};
// Searched linearly both when writing and when reading, so the order of the entries carries no
// meaning. The names must stay distinct so that each reads back to one kind.
constexpr KindName KindNames[] = {
    {BatchKind::Commit, u"commit"},     {BatchKind::RenameAll, u"rename-all"},
    {BatchKind::RemovePrefixes, u"remove-prefixes"}, {BatchKind::RenameOne, u"rename-one"},
    {BatchKind::Move, u"move"},         {BatchKind::Undo, u"undo"},
    {BatchKind::Turn, u"turn"},
};

struct StateName
{
    BatchState state;
    std::u16string_view name;
};
// Running has no name here, so StateLine gives it an empty string and no journal line stands for
// it.
constexpr StateName StateNames[] = {
    {BatchState::Complete, u"complete"},
    {BatchState::Undone, u"undone"},
    {BatchState::Left, u"left"},
};

// Takes v from 0 to 15 and writes lowercase, the form the escapes use.
char16_t hexDigit(unsigned v)
{
    return char16_t(v < 10 ? u'0' + v : u'a' + (v - 10));
}

// Accepts either case; -1 marks anything that is not a hex digit.
int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

bool startsWith(std::u16string_view line, std::u16string_view word, std::u16string_view &rest)
{
    if (line.substr(0, word.size()) != word)
        return false;
    rest = line.substr(word.size());
    return true;
}

// Takes plain decimal digits only, at most 12 of them, so a sign, a space or an overlong number is
// refused. After a failure, value may hold a partial result.
bool parseIndex(std::u16string_view text, std::size_t &value)
{
    if (text.empty() || text.size() > 12)
        return false;
    value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + std::size_t(c - u'0');
    }
    return true;
}

std::u16string decimal(std::size_t value)
{
    std::u16string digits;
    // A do-while, so that 0 still gives "0".
    do {
        digits.insert(digits.begin(), char16_t(u'0' + value % 10));
        value /= 10;
    } while (value > 0);
    return digits;
}

bool isAbsoluteFolder(const std::u16string &path)
{
    // No ".." either: the folder must name itself, not climb out of a lookalike.
    if (path.empty() || path.front() != u'/' || path.find(u'\0') != std::u16string::npos)
        return false;
    // Walks each segment between slashes. "/home/a/../b" is refused at its third segment, while
    // segments such as "..b" or "." pass, because only an exact ".." is compared.
    std::size_t start = 1;
    while (start <= path.size()) {
        // A trailing slash leaves an empty last segment, which never equals "..".
        const std::size_t end = std::min(path.find(u'/', start), path.size());
        if (path.compare(start, end - start, u"..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

std::u16string EscapeJournalName(std::u16string_view name)
{
    std::u16string out;
    out.reserve(name.size() + 4);
    for (const char16_t c : name) {
        switch (c) {
        // The backslash is doubled so that a literal backslash followed by t is not read back as a
        // tab.
        case u'\\': out += u"\\\\"; break;
        case u'\t': out += u"\\t"; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        default:
            // Other control characters and DEL become \x and two lowercase hex digits, 0x01 giving
            // "\x01". Everything else, non-ASCII included, is kept as it is.
            if (c < 0x20 || c == 0x7f) {
                out += u"\\x";
                out += hexDigit(c >> 4);
                out += hexDigit(c & 0xf);
            } else {
                out += c;
            }
        }
    }
    return out;
}

bool UnescapeJournalName(std::u16string_view text, std::u16string &name)
{
    name.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x20 || c == 0x7f)
            return false; // written escaped, so this line was not written by us
        if (c != u'\\') {
            name += c;
            continue;
        }
        // A lone backslash at the end of the text is refused.
        if (++i >= text.size())
            return false;
        switch (text[i]) {
        case u'\\': name += u'\\'; break;
        case u't': name += u'\t'; break;
        case u'n': name += u'\n'; break;
        case u'r': name += u'\r'; break;
        case u'x': {
            // Both hex digits must lie inside the text. Any pair, in either case, is accepted and
            // gives a unit from 0 to 255.
            if (i + 2 >= text.size())
                return false;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return false;
            name += char16_t(high * 16 + low);
            // Skips the two digits; the loop's ++i then moves past the second.
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return true;
}

std::u16string JournalHead(const RenameBatch &batch)
{
    std::u16string text;
    // Reserved from a rough guess per pair; it only sizes the first allocation.
    text.reserve(128 + batch.pairs.size() * 48);
    // Layout: the magic line, "kind", "folder", "target", "count N", one line per pair and "end".
    // The head ends with a line end so that appended done and state lines start on fresh lines.
    text += Magic;
    text += u"\nkind ";
    // Each kind appears once in KindNames, so exactly one name is appended.
    for (const KindName &k : KindNames)
        if (k.kind == batch.kind)
            text += k.name;
    text += u"\nfolder " + EscapeJournalName(batch.folder);
    text += u"\ntarget " + EscapeJournalName(batch.target);
    text += u"\ncount " + decimal(batch.pairs.size()) + u'\n';
    for (const RenamePair &p : batch.pairs) {
        text += EscapeJournalName(p.oldName);
        text += u'\t';
        text += EscapeJournalName(p.newName);
        // The group mark is a third tab-separated field, written only when the flag is set.
        if (p.withPrevious)
            text += u"\t+";
        text += u'\n';
    }
    text += u"end\n";
    return text;
}

std::u16string DoneLine(std::size_t index)
{
    // index counts pairs from 0; ParseJournal refuses one that is not below the pair count.
    return u"done " + decimal(index) + u'\n';
}

std::u16string StateLine(BatchState state)
{
    for (const StateName &s : StateNames)
        if (s.state == state)
            return std::u16string(s.name) + u'\n';
    // Reached only for Running, so appending the result writes nothing.
    return {};
}

namespace {

std::vector<std::u16string_view> wholeLines(std::u16string_view text)
{
    // The lines are views into text, which must outlive them. Empty lines are kept, so a blank
    // line reaches the parsers and is refused there.
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos)
            break; // a line cut short counts for nothing
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Magic, kind and both folders; `at` is left on the next line.
bool parseStart(const std::vector<std::u16string_view> &lines, std::size_t &at, RenameBatch &batch)
{
    // next advances at even when the word does not match. That does no harm, because every
    // mismatch ends the parse.
    auto next = [&](std::u16string_view word, std::u16string_view &rest) {
        return at < lines.size() && startsWith(lines[at++], word, rest);
    };
    std::u16string_view rest;
    if (!next(Magic, rest) || !rest.empty())
        return false;
    if (!next(u"kind ", rest))
        return false;
    // The rest of the line must equal a kind name exactly, with no trailing space.
    const auto kind = std::find_if(std::begin(KindNames), std::end(KindNames),
                                   [&](const KindName &k) { return k.name == rest; });
    if (kind == std::end(KindNames))
        return false;
    batch.kind = kind->kind;
    // Each folder is unescaped before the absolute check, so an escaped ".." or NUL is still
    // caught.
    if (!next(u"folder ", rest) || !UnescapeJournalName(rest, batch.folder)
        || !isAbsoluteFolder(batch.folder) || !next(u"target ", rest)
        || !UnescapeJournalName(rest, batch.target) || !isAbsoluteFolder(batch.target))
        return false;
    // Only a move, or the undo of one, leaves its folder.
    return batch.kind == BatchKind::Move || batch.kind == BatchKind::Undo || batch.target == batch.folder;
}

} // namespace

bool ParseJournalStart(std::u16string_view text, RenameBatch &batch, std::size_t &pairCount)
{
    // Cleared first so that fields from an earlier batch do not carry over.
    batch = RenameBatch{};
    const std::vector<std::u16string_view> lines = wholeLines(text);
    std::size_t at = 0;
    std::u16string_view rest;
    // The count line is checked without moving past it; the pairs after it are neither read nor
    // checked.
    return parseStart(lines, at, batch) && at < lines.size() && startsWith(lines[at], u"count ", rest)
        && parseIndex(rest, pairCount);
}

std::size_t LargestJournalFor(std::size_t pairs)
{
    // A name is at most 255 bytes, each escaped in at most 4; tab, group mark and line end.
    constexpr std::size_t PairLine = 2 * 255 * 4 + 4;
    // The done line for index pairs has at least as many digits as the line for any real index
    // below it, so it bounds them all. Example: 100 pairs give 65 536 + 100 × (2 044 + 9) + 48 + 8
    // = 270 892.
    const std::size_t doneLine = DoneLine(pairs).size();
    return JournalStartBytes + pairs * (PairLine + doneLine) + MostStateMarks * 16 + 8;
}

BatchState JournalEndState(std::u16string_view tail)
{
    const std::vector<std::u16string_view> lines = wholeLines(tail);
    // Only the last whole line counts. A tail ending "complete\nundone\n" gives Undone, and a last
    // line cut short is dropped, so the line before it decides.
    if (lines.empty())
        return BatchState::Running;
    for (const StateName &s : StateNames)
        if (s.name == lines.back())
            return s.state;
    return BatchState::Running;
}

bool ParseJournal(std::u16string_view text, JournalRecord &record)
{
    record = JournalRecord{};
    const std::vector<std::u16string_view> lines = wholeLines(text);
    std::size_t at = 0;
    auto next = [&](std::u16string_view word, std::u16string_view &rest) {
        return at < lines.size() && startsWith(lines[at++], word, rest);
    };
    std::u16string_view rest;
    RenameBatch &batch = record.batch;
    std::size_t count = 0;
    // A count above the number of lines is refused before resize, because each pair needs a line
    // of its own. A forged count therefore cannot allocate more than the text could fill.
    if (!parseStart(lines, at, batch) || !next(u"count ", rest) || !parseIndex(rest, count)
        || count > lines.size())
        return false;
    batch.pairs.resize(count);
    for (RenamePair &pair : batch.pairs) {
        if (at >= lines.size())
            return false;
        const std::u16string_view line = lines[at++];
        // Escaped names hold no raw tab, so the first tab splits the old name from the rest:
        // "a.jpg\tb.jpg\t+" gives "a.jpg" and "b.jpg\t+".
        const std::size_t tab = line.find(u'\t');
        if (tab == std::u16string_view::npos)
            return false;
        std::u16string_view newText = line.substr(tab + 1);
        const std::size_t mark = newText.find(u'\t');
        // A second tab must be followed by exactly "+"; a further field or any other text is
        // refused.
        if (mark != std::u16string_view::npos) {
            // The group mark; the first pair has none to go with.
            if (newText.substr(mark + 1) != u"+" || &pair == &batch.pairs.front())
                return false;
            pair.withPrevious = true;
            newText = newText.substr(0, mark);
        }
        // Names are unescaped before IsPlainFileName, so "\x2f" cannot bring a "/" in.
        if (!UnescapeJournalName(line.substr(0, tab), pair.oldName) || !UnescapeJournalName(newText, pair.newName)
            || !IsPlainFileName(pair.oldName) || !IsPlainFileName(pair.newName))
            return false;
    }
    if (!next(u"end", rest) || !rest.empty())
        return false;
    record.done.assign(count, false);
    // Each pair is recorded once at most: more lines were not written by a batch.
    if (lines.size() - at > count + MostStateMarks)
        return false;
    std::size_t marks = 0;
    for (; at < lines.size(); ++at) {
        std::size_t index = 0;
        if (startsWith(lines[at], u"done ", rest)) {
            // A done index must lie below count and appear only once.
            if (!parseIndex(rest, index) || index >= count || record.done[index])
                return false;
            record.done[index] = true;
            continue;
        }
        const auto state = std::find_if(std::begin(StateNames), std::end(StateNames),
                                        [&](const StateName &s) { return s.name == lines[at]; });
        // Any other line, a blank one included, or a fourth state mark makes the journal invalid.
        if (state == std::end(StateNames) || ++marks > MostStateMarks)
            return false;
        record.state = state->state; // the last mark wins: complete, then undone
    }
    return true;
}

PairStep FinishStep(bool recordedDone, PairOnDisk disk)
{
    // Checked in this order. An unrecorded pair whose file sits whole under both names is a
    // Duplicate. A recorded pair needs nothing, whatever the disk shows. The new name alone means
    // done but not recorded. Neither name means Gone. Both names holding different files means
    // Taken. Only the old name alone still needs a Rename.
    if (!recordedDone && disk.oldPresent && disk.newPresent && disk.sameFile)
        return PairStep::Duplicate;
    if (recordedDone || (!disk.oldPresent && disk.newPresent))
        return PairStep::Nothing;
    if (!disk.oldPresent)
        return PairStep::Gone;
    return disk.newPresent ? PairStep::Taken : PairStep::Rename;
}

PairStep TakeBackStep(bool recordedDone, PairOnDisk disk)
{
    // An unrecorded pair is renamed back only when its new name alone exists. A recorded pair
    // needs its new name; if its old name is also present, sameFile is not consulted and the
    // result is Taken.
    if (!recordedDone && disk.oldPresent && disk.newPresent && disk.sameFile)
        return PairStep::Duplicate;
    if (!recordedDone)
        return disk.newPresent && !disk.oldPresent ? PairStep::Rename : PairStep::Nothing;
    if (!disk.newPresent)
        return PairStep::Gone;
    return disk.oldPresent ? PairStep::Taken : PairStep::Rename;
}

RenameBatch UndoBatch(const JournalRecord &record)
{
    RenameBatch undo;
    undo.kind = BatchKind::Undo;
    // An undo renames in the target, back into the folder.
    undo.folder = record.batch.target;
    undo.target = record.batch.folder;
    // Whether the next pair taken back goes with the one taken back before it.
    bool joins = false;
    // Walks from the last pair down; the unsigned i-- > 0 test stops after index 0 without
    // wrapping.
    for (std::size_t i = record.batch.pairs.size(); i-- > 0;) {
        const RenamePair &pair = record.batch.pairs[i];
        // If done is shorter than pairs, the extra pairs count as not done.
        if (i < record.done.size() && record.done[i]) {
            undo.pairs.push_back({pair.newName, pair.oldName, joins});
            // After this pair is pushed, joins takes its own flag, because the next pair handled
            // is the one it followed. Example: a→b, then a.xmp→b.xmp with +, then c→d, all done,
            // give d→c, b.xmp→a.xmp, and b→a with +.
            joins = pair.withPrevious;
        } else {
            // A skipped pair passes the link on only if it was itself grouped with its
            // predecessor. Example: with pairs 0, 1+ and 2+, where only 1 is not done, the undo of
            // 0 still joins that of 2; a skipped pair that starts a group breaks the chain.
            joins = joins && pair.withPrevious;
        }
    }
    return undo;
}

std::size_t GroupEnd(const std::vector<RenamePair> &pairs, std::size_t first)
{
    // The flag of first itself is not read. Example: with flags false, true, true, false, starting
    // from 0 or from 1 gives 3.
    std::size_t end = first + 1;
    while (end < pairs.size() && pairs[end].withPrevious)
        ++end;
    return end;
}

std::size_t DoneCount(const JournalRecord &record)
{
    return std::size_t(std::count(record.done.begin(), record.done.end(), true));
}

// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The rename journal reader on any content: the file reader (regular files only, refused
// unread when larger than its count of pairs allows) must agree with the rules that parse
// the text, and what those accept is plain names in absolute folders, one "done" line a
// pair at most, and reads back the same once written again.

#include "core/naming.h"
#include "core/renamejournal.h"
#include "fuzz/fuzzsupport.h"
#include "platform/files/journalfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

using fuzzsupport::broken;

// Scratch folder made once by LLVMFuzzerInitialize and kept for the whole run; XDG_STATE_HOME is
// pointed at it before journalFolder() is first asked for.
QTemporaryDir *state = nullptr;

// Compares kind, both folders, the done flags, the state and every pair's old and new names in
// order. The pair counts are compared first, so the loop never indexes past the end of b's pairs.
bool sameRecord(const JournalRecord &a, const JournalRecord &b)
{
    if (a.batch.kind != b.batch.kind || a.batch.folder != b.batch.folder || a.batch.target != b.batch.target
        || a.done != b.done || a.state != b.state || a.batch.pairs.size() != b.batch.pairs.size())
        return false;
    for (std::size_t i = 0; i < a.batch.pairs.size(); ++i)
        if (a.batch.pairs[i].oldName != b.batch.pairs[i].oldName || a.batch.pairs[i].newName != b.batch.pairs[i].newName)
            return false;
    return true;
}

// Each rule calls broken, which aborts at the first failure. The last step rebuilds the text from
// its parts and parses it again.
void checkRecord(const JournalRecord &record)
{
    const RenameBatch &batch = record.batch;
    if (batch.folder.empty() || batch.folder.front() != u'/' || batch.target.empty() || batch.target.front() != u'/')
        broken("a folder that is not absolute");
    // Only Move and Undo batches may have a target that differs from their folder.
    if (batch.folder != batch.target && batch.kind != BatchKind::Move && batch.kind != BatchKind::Undo)
        broken("a rename that leaves its folder");
    // done holds one flag per pair, indexed like pairs, so DoneLine(i) below names pair i.
    if (record.done.size() != batch.pairs.size())
        broken("done records not one a pair");
    for (const RenamePair &pair : batch.pairs)
        if (!IsPlainFileName(pair.oldName) || !IsPlainFileName(pair.newName))
            broken("a name that reaches out of its folder");
    // Written again, it reads back the same.
    std::u16string text = JournalHead(batch);
    for (std::size_t i = 0; i < record.done.size(); ++i)
        if (record.done[i])
            text += DoneLine(i);
    // Running is written as no state line, so a parse with no state line must give Running back
    // for the comparison to hold.
    if (record.state != BatchState::Running)
        text += StateLine(record.state);
    JournalRecord again;
    if (!ParseJournal(text, again) || !sameRecord(record, again))
        broken("a journal changed through a write and a read");
}

} // namespace

// Runs once, before any input, so the environment is already set when journalFolder() is called
// here and in every run.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    state = fuzzsupport::scratchFolder();
    qputenv("XDG_STATE_HOME", QFile::encodeName(state->path()));
    QDir().mkpath(journalFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Invalid UTF-8 becomes replacement characters in text, while the file below gets the raw
    // bytes; the reader must still agree with this decoded parse.
    const std::u16string text = QString::fromUtf8(bytes).toStdU16String();
    JournalRecord parsed;
    const bool parses = ParseJournal(text, parsed);
    if (parses)
        checkRecord(parsed);

    // The same file name in every run, truncated each time, so the folder holds this one journal
    // at most, and more than one summary is a fault.
    const QString path = QDir(journalFolder()).filePath(QStringLiteral("s1.journal"));
    {
        // The inner scope closes the file before readJournal opens it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            broken("cannot write the journal");
    }
    StoredJournal stored;
    if (readJournal(path, stored)) {
        if (!parses || !sameRecord(stored.record, parsed))
            broken("the file reader and the text rules disagree");
        if (std::size_t(size) > LargestJournalFor(parsed.batch.pairs.size()))
            broken("a journal larger than its pairs allow was read");
    }
    const std::vector<JournalSummary> summaries = journalSummaries();
    if (summaries.size() > 1)
        broken("more journals listed than there are");
    if (!summaries.empty()) {
        const RenameBatch &listed = summaries.front().batch;
        RenameBatch start;
        std::size_t pairs = 0;
        // A listed journal's start must parse and match in folder and kind, even when ParseJournal
        // rejected the whole text; pairs is not checked.
        if (!ParseJournalStart(text, start, pairs) || listed.folder != start.folder || listed.kind != start.kind)
            broken("a listed journal whose start does not parse");
    }
    return 0;
}

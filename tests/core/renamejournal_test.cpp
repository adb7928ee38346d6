// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/renamejournal.h"

#include <gtest/gtest.h>

namespace {

RenameBatch sampleBatch()
{
    RenameBatch batch;
    batch.kind = BatchKind::Commit;
    batch.folder = batch.target = u"/home/léa/Photos été";
    batch.pairs = {{u"plage.jpg", u"A0plage.jpg"},
                   {u"tab\there.jpg", u"A1tab\there.jpg"},
                   {u"back\\slash\nline.jpg", u"A2back\\slash\nline.jpg"}};
    return batch;
}

} // namespace

TEST(JournalName, EscapesRoundTrip)
{
    const std::u16string names[] = {u"plain.jpg", u"a\\b", u"a\tb", u"line\nend\r", u"\x01\x1f\x7f",
                                    u"x\\n", u"été ☀.jpg", u"\\x41"};
    for (const auto &name : names) {
        const std::u16string escaped = EscapeJournalName(name);
        EXPECT_EQ(escaped.find_first_of(u"\t\n\r"), std::u16string::npos);
        std::u16string back;
        ASSERT_TRUE(UnescapeJournalName(escaped, back));
        EXPECT_EQ(back, name);
    }
    std::u16string out;
    for (const std::u16string_view bad : {u"end\\", u"\\q", u"\\x4", u"\\xzz", u"raw\ttab"})
        EXPECT_FALSE(UnescapeJournalName(bad, out)) << std::string(bad.begin(), bad.end());
}

TEST(Journal, HeadDoneAndStateReadBack)
{
    const RenameBatch batch = sampleBatch();
    std::u16string text = JournalHead(batch) + DoneLine(0) + DoneLine(2);
    JournalRecord record;
    ASSERT_TRUE(ParseJournal(text, record));
    EXPECT_EQ(record.batch.folder, batch.folder);
    ASSERT_EQ(record.batch.pairs.size(), 3u);
    EXPECT_EQ(record.batch.pairs[2].newName, batch.pairs[2].newName);
    EXPECT_EQ(record.done, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(record.state, BatchState::Running);
    EXPECT_EQ(DoneCount(record), 2u);

    // A record appended in part when the process died counts for nothing.
    ASSERT_TRUE(ParseJournal(text + u"done 1", record));
    EXPECT_FALSE(record.done[1]);

    text += DoneLine(1) + StateLine(BatchState::Complete);
    ASSERT_TRUE(ParseJournal(text, record));
    EXPECT_EQ(record.state, BatchState::Complete);
    ASSERT_TRUE(ParseJournal(text + StateLine(BatchState::Undone), record));
    EXPECT_EQ(record.state, BatchState::Undone);

    // Listing reads only the start and the end.
    RenameBatch start;
    std::size_t pairs = 0;
    ASSERT_TRUE(ParseJournalStart(text.substr(0, 100), start, pairs));
    EXPECT_EQ(start.folder, batch.folder);
    EXPECT_EQ(pairs, 3u);
    EXPECT_TRUE(start.pairs.empty());
    EXPECT_EQ(JournalEndState(text.substr(text.size() - 12)), BatchState::Complete);
    EXPECT_EQ(JournalEndState(u"ne 2\ndone 1\n"), BatchState::Running);
    EXPECT_EQ(JournalEndState(u"complete\nund"), BatchState::Complete);
}

// A damaged or hostile journal is refused whole: nothing of it may rename a file.
TEST(Journal, RefusesDamagedAndHostileText)
{
    const std::u16string head = JournalHead(sampleBatch());
    auto replaced = [&](std::u16string_view from, std::u16string_view to) {
        std::u16string text = head;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::u16string cases[] = {
        u"",
        head.substr(0, head.size() - 4), // no end line: the head was never whole
        replaced(u"orvalis-journal 1", u"orvalis-journal 2"),
        replaced(u"kind commit", u"kind shell"),
        replaced(u"folder /home", u"folder home"), // relative folder
        replaced(u"folder /home/léa", u"folder /home/../etc"),
        replaced(u"target /home/léa", u"target /tmp"), // a rename that leaves its folder
        replaced(u"plage.jpg\tA0plage.jpg", u"plage.jpg\t../A0plage.jpg"),
        replaced(u"plage.jpg\tA0plage.jpg", u"plage.jpg\tsous/A0plage.jpg"),
        replaced(u"plage.jpg\tA0plage.jpg", u"..\tA0plage.jpg"),
        replaced(u"plage.jpg\tA0plage.jpg", u"plage.jpg\t"),
        replaced(u"plage.jpg\tA0plage.jpg", u"plage.jpg\tA\\x00.jpg"), // NUL cuts the name
        replaced(u"plage.jpg\tA0plage.jpg", u"plage.jpg A0plage.jpg"),
        replaced(u"count 3", u"count 4"),
        replaced(u"count 3", u"count 99999999999999"),
        head + u"done 3\n",
        head + DoneLine(1) + DoneLine(1), // each pair is recorded once
        head + u"complete\nundone\nleft\ncomplete\n",
        head + u"done -1\n",
        head + u"rm -rf\n",
        replaced(u"plage.jpg\tA0plage.jpg", u"plage.jpg\tA0plage.jpg\t+"), // the first pair joins none
        replaced(u"A1tab\\there.jpg", u"A1tab\\there.jpg\t-"), // a mark of another kind
        replaced(u"A1tab\\there.jpg", u"A1tab\\there.jpg\t+\t+"),
    };
    for (const auto &text : cases) {
        JournalRecord record;
        EXPECT_FALSE(ParseJournal(text, record)) << std::string(text.begin(), text.end());
    }
    // A move leaves its folder, to an absolute one.
    RenameBatch move = sampleBatch();
    move.kind = BatchKind::Move;
    move.target = u"/media/clé/photos";
    JournalRecord record;
    EXPECT_TRUE(ParseJournal(JournalHead(move), record));
    EXPECT_EQ(record.batch.target, move.target);
}

// The size bound holds for the largest journal batches write: the longest folders and
// names, every byte escaped, every pair done, its end and its undo's mark.
TEST(Journal, LargestJournalForBoundsWhatBatchesWrite)
{
    RenameBatch batch;
    batch.kind = BatchKind::Move;
    batch.folder = u"/" + std::u16string(4094, u'\x01');
    batch.target = u"/" + std::u16string(4094, u'\t');
    for (std::size_t i = 0; i < 1000; ++i)
        batch.pairs.push_back({std::u16string(255, u'\x02'), std::u16string(255, u'\n')});
    std::u16string text = JournalHead(batch);
    for (std::size_t i = 0; i < batch.pairs.size(); ++i)
        text += DoneLine(i);
    text += StateLine(BatchState::Complete) + StateLine(BatchState::Undone);
    JournalRecord record;
    ASSERT_TRUE(ParseJournal(text, record));
    // Escapes are ASCII: one byte of UTF-8 a character.
    EXPECT_LE(text.size(), LargestJournalFor(batch.pairs.size()));
    EXPECT_LE(JournalHead(batch).find(u"count"), JournalStartBytes);
    // One pair: a few kilobytes at most, however many lines follow.
    EXPECT_LT(LargestJournalFor(1), 100u * 1024);
}

struct StepCase
{
    bool recordedDone;
    bool oldPresent;
    bool newPresent;
    bool sameFile;
    PairStep finish;
    PairStep takeBack;
};

class PairSteps : public testing::TestWithParam<StepCase>
{
};

TEST_P(PairSteps, FromTheRecordAndTheDisk)
{
    const StepCase c = GetParam();
    EXPECT_EQ(FinishStep(c.recordedDone, {c.oldPresent, c.newPresent, c.sameFile}), c.finish);
    EXPECT_EQ(TakeBackStep(c.recordedDone, {c.oldPresent, c.newPresent, c.sameFile}), c.takeBack);
}

INSTANTIATE_TEST_SUITE_P(
    Journal, PairSteps,
    testing::Values(
        // Not recorded: the disk tells whether it was done before the crash.
        StepCase{false, true, false, false, PairStep::Rename, PairStep::Nothing},
        StepCase{false, false, true, false, PairStep::Nothing, PairStep::Rename},
        StepCase{false, true, true, false, PairStep::Taken, PairStep::Nothing},
        StepCase{false, false, false, false, PairStep::Gone, PairStep::Nothing},
        // A move killed between its copy and the removal of its source: one of them goes.
        StepCase{false, true, true, true, PairStep::Duplicate, PairStep::Duplicate},
        // Recorded done: nothing left to finish; taking back needs the new name alone.
        StepCase{true, false, true, false, PairStep::Nothing, PairStep::Rename},
        StepCase{true, true, true, false, PairStep::Nothing, PairStep::Taken},
        StepCase{true, true, true, true, PairStep::Nothing, PairStep::Taken},
        StepCase{true, false, false, false, PairStep::Nothing, PairStep::Gone},
        StepCase{true, true, false, false, PairStep::Nothing, PairStep::Gone}));

TEST(Journal, UndoTakesTheDonePairsBackInReverse)
{
    JournalRecord record;
    record.batch = sampleBatch();
    record.batch.kind = BatchKind::Move;
    record.batch.target = u"/ailleurs";
    record.done = {true, false, true};
    const RenameBatch undo = UndoBatch(record);
    EXPECT_EQ(undo.kind, BatchKind::Undo);
    EXPECT_EQ(undo.folder, u"/ailleurs");
    EXPECT_EQ(undo.target, record.batch.folder);
    ASSERT_EQ(undo.pairs.size(), 2u);
    EXPECT_EQ(undo.pairs[0].oldName, record.batch.pairs[2].newName);
    EXPECT_EQ(undo.pairs[0].newName, record.batch.pairs[2].oldName);
    EXPECT_EQ(undo.pairs[1].oldName, u"A0plage.jpg");
    JournalRecord back;
    EXPECT_TRUE(ParseJournal(JournalHead(undo), back));
}

// A picture's companions are marked as going with the pair before; the mark reads back, and
// the undo keeps each group together, its last pair leading.
TEST(Journal, GroupsReadBackAndStayTogetherInTheUndo)
{
    RenameBatch batch;
    batch.folder = batch.target = u"/photos";
    batch.pairs = {{u"b.jpg", u"A0b.jpg"},
                   {u"a.jpg", u"A1a.jpg"},
                   {u"a.cr2", u"A1a.cr2", true},
                   {u"a.jpg.xmp", u"A1a.jpg.xmp", true},
                   {u"c.jpg", u"A2c.jpg"},
                   {u"c.mov", u"A2c.mov", true}};
    JournalRecord record;
    ASSERT_TRUE(ParseJournal(JournalHead(batch) + DoneLine(1) + DoneLine(2) + DoneLine(3) + DoneLine(4), record));
    std::vector<bool> marks;
    for (const RenamePair &pair : record.batch.pairs)
        marks.push_back(pair.withPrevious);
    EXPECT_EQ(marks, (std::vector<bool>{false, false, true, true, false, true}));
    EXPECT_EQ(GroupEnd(record.batch.pairs, 0), 1u);
    EXPECT_EQ(GroupEnd(record.batch.pairs, 1), 4u);
    EXPECT_EQ(GroupEnd(record.batch.pairs, 4), 6u);

    // c.mov was not done: c.jpg goes back alone.
    const RenameBatch undo = UndoBatch(record);
    std::vector<std::u16string> names;
    marks.clear();
    for (const RenamePair &pair : undo.pairs) {
        names.push_back(pair.oldName);
        marks.push_back(pair.withPrevious);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"A2c.jpg", u"A1a.jpg.xmp", u"A1a.cr2", u"A1a.jpg"}));
    EXPECT_EQ(marks, (std::vector<bool>{false, false, true, true}));
    JournalRecord back;
    ASSERT_TRUE(ParseJournal(JournalHead(undo), back));
    EXPECT_EQ(GroupEnd(back.batch.pairs, 1), 4u);
}

// A turn names each file twice and stays in its folder; one that claims another folder
// was not written by a turn.
TEST(Journal, TurnBatchesReadBackInTheirFolder)
{
    RenameBatch turn;
    turn.kind = BatchKind::Turn;
    turn.folder = turn.target = u"/home/anne/photos";
    turn.pairs = {{u"a.jpg", u"a.jpg"}, {u"b.png", u"b.png"}};
    JournalRecord record;
    ASSERT_TRUE(ParseJournal(JournalHead(turn) + DoneLine(1) + StateLine(BatchState::Complete), record));
    EXPECT_EQ(record.batch.kind, BatchKind::Turn);
    EXPECT_EQ(record.batch.pairs.size(), 2u);
    EXPECT_EQ(record.done, (std::vector<bool>{false, true}));
    EXPECT_EQ(record.state, BatchState::Complete);
    turn.target = u"/tmp";
    EXPECT_FALSE(ParseJournal(JournalHead(turn), record));
}

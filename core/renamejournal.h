// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The rename journal's records and rules. A batch of renames (or moves) of one folder is
// written down whole before its first rename, each finished rename is recorded as done,
// and the end is marked; the record is then the folder's undo, and a record without its
// end is a batch cut short by a crash. The text is for people too: one line per pair,
// names escaped. Pure functions, any thread.

// A Turn's pairs name each turned file twice (old and new name alike): its old bytes are
// kept beside the journal, and it is undone by writing them back, never by renames.
enum class BatchKind { Commit, RenameAll, RemovePrefixes, RenameOne, Move, Undo, Turn };

struct RenamePair
{
    std::u16string oldName; // plain names, no folder
    std::u16string newName;
    // Goes with the pair before it, all or none: a picture's companion file after its
    // picture. Written as a third field, "+", on the pair's line.
    bool withPrevious = false;
};

// Where the group that starts at pair `first` ends: past its last pair.
std::size_t GroupEnd(const std::vector<RenamePair> &pairs, std::size_t first);

struct RenameBatch
{
    BatchKind kind = BatchKind::Commit;
    std::u16string folder; // absolute: where the files are before the batch
    std::u16string target; // absolute: where they go; the folder itself but for a move
    std::vector<RenamePair> pairs; // in the order they are done
};

enum class BatchState {
    Running, // no end mark: running, or cut short
    Complete,
    Undone, // taken back; no undo of it
    Left, // cut short, and the user chose to leave the folder as it is
};

struct JournalRecord
{
    RenameBatch batch;
    std::vector<bool> done; // one per pair: recorded as done
    BatchState state = BatchState::Running;
};

// Backslash escapes for "\\", tab, line ends and every other control character, so that
// a name holds on one line and splits from its partner at the tab.
std::u16string EscapeJournalName(std::u16string_view name);
bool UnescapeJournalName(std::u16string_view text, std::u16string &name);

// The head of a journal: kind, folders and every pair; written and synced before the
// first rename.
std::u16string JournalHead(const RenameBatch &batch);
// Lines appended later.
std::u16string DoneLine(std::size_t index);
std::u16string StateLine(BatchState state);

// Reads a journal back. False for anything damaged or hostile: an unknown head, a folder
// that is not absolute, a name that is not plain (it would reach out of its folder), a
// pair index out of range, more "done" lines than pairs or more state marks than a batch
// and its undo write. A last line without its line end (a write cut short) is ignored.
bool ParseJournal(std::u16string_view text, JournalRecord &record);

// The start of a journal alone (kind, folders and how many pairs follow, no pairs), for
// listing journals without reading them whole. False where ParseJournal would refuse
// those lines.
bool ParseJournalStart(std::u16string_view text, RenameBatch &batch, std::size_t &pairCount);

// Where a journal's start (magic, kind, folders, count) ends at the latest, in bytes of
// UTF-8: two folders of PATH_MAX bytes, every byte escaped.
constexpr std::size_t JournalStartBytes = 64 * 1024;

// The most bytes of UTF-8 a journal of `pairs` pairs holds as batches write it: its
// start, each pair and one "done" line for it, the state marks. A larger file was not
// written by a batch, and is refused unread.
std::size_t LargestJournalFor(std::size_t pairs);

// The state that the last whole line of a journal's end gives: Running unless it is a
// state mark.
BatchState JournalEndState(std::u16string_view tail);

// What one pair's names are on disk now (in the folder for the old name, in the target
// for the new one).
struct PairOnDisk
{
    bool oldPresent = false;
    bool newPresent = false;
    // Both names hold the file whole: a move killed between its copy and the removal of
    // its source.
    bool sameFile = false;
};

enum class PairStep {
    Rename, // do it: old to new when finishing, new to old when taking back
    Nothing, // already as wanted, or never done
    Gone, // the file is under neither name: renamed, moved or deleted meanwhile
    Taken, // the name to go to holds another file
    Duplicate, // both names hold the file whole: the old one goes when finishing, the new one
               // when taking back
};

// Finishing a batch cut short, pairs in order. A pair done but not yet recorded shows as
// the new name alone.
PairStep FinishStep(bool recordedDone, PairOnDisk disk);

// Taking a batch back, pairs in reverse order, so that a pair whose new name was another
// pair's old name is undone after that one freed it. A pair not recorded as done is taken
// back only when its new name alone is there.
PairStep TakeBackStep(bool recordedDone, PairOnDisk disk);

// The batch that takes back the recorded done pairs of `record`: each new name to its old
// one, in reverse order, each group kept together (its last pair now leads it).
RenameBatch UndoBatch(const JournalRecord &record);

// How many pairs are recorded as done.
std::size_t DoneCount(const JournalRecord &record);

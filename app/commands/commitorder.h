#pragma once

#include "core/thumblist.h"

#include <QString>

#include <functional>

class FolderFileList;

// Makes the sheet's order permanent: every entry's file is renamed to "A" + its position
// (zero-padded to the digits the count needs) + its current name, in position order, each
// straight to its final name and never over an existing file. A failure is reported and
// the loop goes on; the entry then keeps its name. Window thread only.
struct CommitReport
{
    std::function<void(const QString &message)> failed; // shown before the loop goes on
    std::function<void(int position)> progressed;
};

// `listing` is the folder's file list (names looked up without regard to case); file
// names are resolved against the current directory, which is the shown folder.
void commitOrder(ThumbList &list, const FolderFileList &listing, const CommitReport &report);

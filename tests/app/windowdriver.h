// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drives the main window as a user does: its controls found by name, the mouse on the sheet.

#include "app/formorvalis.h"
#include "app/sheet/sheetview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QTest>

template<typename T>
T *control(const FormOrvalis &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Waits until the folder just opened, read off the window thread, is on the sheet whole (a
// large folder's first screen comes before); its thumbnails may still be being built. For a
// folder with pictures.
inline bool folderListed(const FormOrvalis &w)
{
    return QTest::qWaitFor([&w] { return w.folder().FileList.count() > 0 || !w.isBuilding(); }, 60000);
}

inline QString itemName(const FormOrvalis &w, int i)
{
    return w.folder().nameAt(i);
}

inline QStringList sheetNames(const FormOrvalis &w)
{
    QStringList out;
    for (const ThumbItem &item : w.folder().Sheet.thumbList)
        out << QString::fromStdU16String(item.name);
    return out;
}

inline QList<int> selectedItems(const FormOrvalis &w)
{
    QList<int> out;
    for (int i = 0; i < w.folder().Sheet.count(); ++i)
        if (w.folder().Sheet.IsSelected(i))
            out << i;
    return out;
}

// The middle of cell `index`'s thumbnail, in sheet pixels.
inline QPoint cellCentre(const FormOrvalis &w, int index)
{
    const Point o = w.folder().Sheet.CellOrigin(index);
    return QPoint(o.x + 30, o.y + 30);
}

inline void pressOn(const FormOrvalis &w, QPoint at, Qt::MouseButton b = Qt::LeftButton,
                    Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::mousePress(w.sheetView()->surface(), b, m, at);
}

inline void releaseOn(const FormOrvalis &w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
{
    QTest::mouseRelease(w.sheetView()->surface(), b, Qt::NoModifier, at);
}

// A move with the left button held (QTest::mouseMove carries no button).
inline void dragTo(const FormOrvalis &w, QPoint at)
{
    QWidget *s = w.sheetView()->surface();
    QMouseEvent move(QEvent::MouseMove, at, s->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s, &move);
}

inline void clickItem(const FormOrvalis &w, int index, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    pressOn(w, cellCentre(w, index), Qt::LeftButton, m);
    releaseOn(w, cellCentre(w, index));
}

// Drags picture `from` onto picture `to`, which leaves a pending move.
inline void dragItem(const FormOrvalis &w, int from, int to)
{
    pressOn(w, cellCentre(w, from));
    dragTo(w, cellCentre(w, to));
    releaseOn(w, cellCentre(w, to));
}

// Picks an entry of the thumbnail size list as the user does.
inline void chooseSize(const FormOrvalis &w, int index)
{
    auto *combo = control<QComboBox>(w, "sizeCombo");
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// The window's action whose menu text is `text`, as the menu or the toolbar triggers it.
inline QAction *windowAction(const FormOrvalis &w, const QString &text)
{
    for (QAction *a : w.findChildren<QAction *>())
        if (a->text() == text)
            return a;
    qFatal("no action %s", qPrintable(text));
}

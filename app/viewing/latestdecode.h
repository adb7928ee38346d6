// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pictures/pictureregistry.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

// Decodes one picture at a time off the window thread, the latest request winning: a new
// request cancels the one before it, whose result is then dropped. The result comes back on
// the window thread. Destruction cancels and waits for the running decodes, so that none
// outlives its owner.
class LatestDecode : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const DecodedPicture &)>;

    explicit LatestDecode(QObject *parent = nullptr);
    ~LatestDecode() override;

    // `done` runs on this object's thread once the picture is decoded, unless a later
    // request or cancel() came first, or the decode ended as Cancelled.
    void start(PictureRequest request, Done done);
    void cancel();
    // A request whose result has not landed yet.
    bool isPending() const { return m_cancel != nullptr; }

private:
    QThreadPool m_pool;
    quint64 m_generation = 0;
    std::shared_ptr<std::atomic<bool>> m_cancel; // of the pending request
};

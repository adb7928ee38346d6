// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/viewing/latestdecode.h"

LatestDecode::LatestDecode(QObject *parent)
    : QObject(parent)
{
    // A second thread so that a decode slow to notice its cancel does not hold up the next.
    m_pool.setMaxThreadCount(2);
}

LatestDecode::~LatestDecode()
{
    cancel();
    m_pool.waitForDone();
}

void LatestDecode::cancel()
{
    if (m_cancel)
        m_cancel->store(true);
    m_cancel.reset();
    ++m_generation;
}

void LatestDecode::start(PictureRequest request, Done done)
{
    cancel();
    const quint64 generation = m_generation;
    auto flag = std::make_shared<std::atomic<bool>>(false);
    m_cancel = flag;
    request.cancelled = [flag, outer = std::move(request.cancelled)] { return flag->load() || (outer && outer()); };
    m_pool.start([this, flag, generation, request = std::move(request), done = std::move(done)] {
        DecodedPicture picture;
        picture.status = DecodedPicture::Status::Cancelled;
        // A request overtaken while it waited for a thread is not read at all.
        if (!flag->load())
            picture = PictureRegistry::instance().read(request);
        if (picture.status == DecodedPicture::Status::Cancelled)
            return;
        // Queued to this object: dropped by Qt if it is gone, which the destructor's wait
        // rules out anyway while this runs.
        QMetaObject::invokeMethod(
            this,
            [this, generation, done, picture = std::move(picture)] {
                if (generation != m_generation)
                    return;
                m_cancel.reset();
                done(picture);
            },
            Qt::QueuedConnection);
    });
}

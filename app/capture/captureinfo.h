// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/capturetime.h"

#include <QCoreApplication>
#include <QString>

// How a capture reads for the user, in the interface's language. Window thread only.
class CaptureInfo
{
    Q_DECLARE_TR_FUNCTIONS(CaptureInfo)
public:
    // The camera's name with its serial, or "Inconnu".
    static QString cameraText(const std::string &name, const std::string &serial);
    // An instant in the user's zone, to the second.
    static QString instantText(std::int64_t micros);
    // The "Info" page's lines: capture time as the camera's clock read it (with its zone
    // when known), its source and the camera.
    static QString pageText(const QString &fileName, const PictureCapture &capture);
};

// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fileuri.h"

#include <cstring>

namespace {

bool keptAsIs(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // c != 0 is needed because strchr also finds the terminating null, which would keep a NUL byte
    // unescaped.
    return c != 0 && std::strchr("!$&'()*+,-./:=@_~", c) != nullptr;
}

} // namespace

std::string FileUri(const std::string &absolutePath)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    uri.reserve(uri.size() + absolutePath.size() * 3);
    for (const char ch : absolutePath) {
        const auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            uri += ch;
        } else {
            uri += '%';
            // High nibble, then low: a blank (0x20) becomes %20, and each byte of a UTF-8 sequence
            // is escaped on its own.
            uri += Hex[c >> 4];
            uri += Hex[c & 15];
        }
    }
    return uri;
}

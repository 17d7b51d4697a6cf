#pragma once
// Byte strings written the way MIDI messages are read in documentation: "F0 7E 00 7F 05 F7".
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

using ByteString = std::vector<unsigned char>;

// Whitespace-separated hex bytes; anything else ends the string.
inline ByteString hexBytes(const std::string& text)
{
    ByteString bytes;
    const char* at = text.c_str();
    for (;;) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(at, &end, 16);
        if (end == at || value > 0xFF)
            return bytes;
        bytes.push_back(static_cast<unsigned char>(value));
        at = end;
    }
}

inline std::string hexString(const ByteString& bytes)
{
    std::string text;
    char cell[4];
    for (unsigned char byte : bytes) {
        std::snprintf(cell, sizeof cell, "%02X ", byte);
        text += cell;
    }
    if (!text.empty())
        text.pop_back();
    return text;
}

inline ByteString concat(std::initializer_list<ByteString> parts)
{
    ByteString all;
    for (const ByteString& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

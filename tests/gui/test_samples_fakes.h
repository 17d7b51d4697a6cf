#pragma once
// Answers for the sample pages' modal questions, and small files the tests import.
#include "support/scriptedsampledialogs.h"
#include "support/riffbuilder.h"
#include "support/tempdir.h"

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/dialog.h>

// A folder of the test's own, removed with everything in it.
struct SampleTestFolder {
    std::filesystem::path path;
    explicit SampleTestFolder(const std::string& tag)
    {
        path = std::filesystem::temp_directory_path() / ("karvenna-" + tag + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~SampleTestFolder() { std::filesystem::remove_all(path); }
    std::string write(const std::string& name, const Bytes& bytes) const
    {
        const std::filesystem::path file = path / name;
        std::filesystem::create_directories(file.parent_path());
        writeFileBytes(file, bytes);
        return file.string();
    }
};

// Mono 16-bit PCM whose words (after the reader's conversion) are `words`.
inline Bytes monoWavOfWords(const std::vector<uint16_t>& words, uint32_t rate, const Bytes& after = {})
{
    std::vector<int16_t> pcm;
    for (uint16_t w : words)
        pcm.push_back(static_cast<int16_t>((int(w) - 2048) * 16));
    WavFormat format;
    format.rate = rate;
    return wavFile(format, s16Frames(pcm), after);
}

// Runs `action` once the next modal loop is running (the dialog is shown then).
inline void whenModal(std::function<void()> action)
{
    wxTheApp->CallAfter([action] { action(); });
}

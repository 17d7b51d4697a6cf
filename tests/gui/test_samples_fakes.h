#pragma once
// Answers for the sample pages' modal questions, and small files the tests import.
#include "samples/sampledialogs.h"
#include "support/riffbuilder.h"
#include "support/tempdir.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/dialog.h>

// Answers every question from queues and records what was asked; an empty queue
// answers as a cancel or a No.
class ScriptedSampleDialogs : public SampleDialogs
{
public:
    struct Question {
        std::string kind; // "open", "save", "yesno", "error"
        std::string message;
        std::string caption;
        bool confirmOverwrite = false;
    };

    wxString chooseFileToOpen(wxWindow*, const wxString& message, const wxString& wildcard) override
    {
        asked.push_back({"open", message.ToStdString(), wildcard.ToStdString()});
        return next(paths);
    }
    wxString chooseFileToSave(wxWindow*, const wxString& message, const wxString& wildcard,
                              bool confirmOverwrite) override
    {
        asked.push_back({"save", message.ToStdString(), wildcard.ToStdString(), confirmOverwrite});
        return next(paths);
    }
    bool askYesNo(wxWindow*, const wxString& message, const wxString& caption) override
    {
        asked.push_back({"yesno", message.ToStdString(), caption.ToStdString()});
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void showError(wxWindow*, const wxString& message) override
    {
        asked.push_back({"error", message.ToStdString(), "Error"});
    }

    std::deque<std::string> paths;
    std::deque<bool> answers;
    std::vector<Question> asked;

private:
    static wxString next(std::deque<std::string>& queue)
    {
        if (queue.empty())
            return wxString();
        const std::string value = queue.front();
        queue.pop_front();
        return wxString::FromUTF8(value);
    }
};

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

#pragma once
// Answers for the pages' modal file questions, so that nothing waits for a person.
#include "samples/sampledialogs.h"

#include <deque>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Answers every question from queues and records what was asked; an empty queue
// answers as a cancel or a No.
class ScriptedSampleDialogs : public SampleDialogs
{
public:
    struct Question {
        std::string kind; // "open", "save", "overwrite" (the save chooser's own), "yesno", "error"
        std::string message;
        std::string caption;
        bool confirmOverwrite = false;
    };

    wxString chooseFileToOpen(wxWindow*, const wxString& message, const wxString& wildcard) override
    {
        asked.push_back({"open", utf8(message), utf8(wildcard)});
        return next(paths);
    }
    // With `confirmOverwrite`, a chosen file that exists brings the chooser's own question
    // (kind "overwrite", the path as its message), answered from `answers`; No cancels.
    wxString chooseFileToSave(wxWindow*, const wxString& message, const wxString& wildcard,
                              bool confirmOverwrite) override
    {
        asked.push_back({"save", utf8(message), utf8(wildcard), confirmOverwrite});
        const std::string chosen = paths.empty() ? std::string() : paths.front();
        const wxString path = next(paths);
        std::error_code error;
        if (confirmOverwrite && !chosen.empty() && std::filesystem::exists(chosen, error)) {
            asked.push_back({"overwrite", chosen, ""});
            if (!nextAnswer())
                return wxString();
        }
        return path;
    }
    bool askYesNo(wxWindow*, const wxString& message, const wxString& caption) override
    {
        asked.push_back({"yesno", utf8(message), utf8(caption)});
        return nextAnswer();
    }
    void showError(wxWindow*, const wxString& message) override
    {
        asked.push_back({"error", utf8(message), "Error"});
    }

    // The messages of the error boxes shown so far.
    std::vector<std::string> errors() const
    {
        std::vector<std::string> messages;
        for (const auto& question : asked)
            if (question.kind == "error")
                messages.push_back(question.message);
        return messages;
    }

    std::deque<std::string> paths;
    std::deque<bool> answers;
    std::vector<Question> asked;

private:
    // Texts as UTF-8, whatever the locale, so a name with an accent is kept.
    static std::string utf8(const wxString& text) { return std::string(text.utf8_str()); }

    bool nextAnswer()
    {
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    static wxString next(std::deque<std::string>& queue)
    {
        if (queue.empty())
            return wxString();
        const std::string value = queue.front();
        queue.pop_front();
        return wxString(value.c_str(), *wxConvFileName); // a path's bytes, as a chooser gives them
    }
};

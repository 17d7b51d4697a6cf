#pragma once
// Answers for the pages' modal file questions, so that nothing waits for a person.
#include "samples/sampledialogs.h"

#include <deque>
#include <string>
#include <vector>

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

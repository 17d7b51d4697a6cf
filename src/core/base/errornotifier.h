#pragma once
#include <string>

// How the core tells the user about a failure that needs an answer now ("Could not open
// MIDI device", "No Response"). The application shows a message box; tests record it.
class ErrorNotifier
{
public:
    virtual ~ErrorNotifier() = default;
    virtual void notify(const std::string& message, const std::string& caption) = 0;
};

// Used until the application installs its own: forgets the message.
class SilentErrorNotifier : public ErrorNotifier
{
public:
    void notify(const std::string&, const std::string&) override {}
};

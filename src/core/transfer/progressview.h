#pragma once
#include <string>

// The transfer progress window ("Transfer", 0..100). The application shows a real
// progress dialog; headless code and tests use a view that only remembers.
class ProgressView
{
public:
    virtual ~ProgressView() = default;
    virtual void update(int value, const std::string& message) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
};

// Keeps the last values so tests can look at them; shows nothing.
class SilentProgressView : public ProgressView
{
public:
    void update(int v, const std::string& message) override { value = v; text = message; ++updates; }
    void show() override { shown = true; }
    void hide() override { shown = false; }

    int value = 0;
    std::string text;
    int updates = 0;
    bool shown = false;
};

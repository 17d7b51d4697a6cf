#pragma once
#include "core/base/logger.h"

#include <string>
#include <vector>

// Collects every line a Logger writes, for tests that check what was logged.
class LogCapture
{
public:
    explicit LogCapture(Logger& logger) : m_logger(logger)
    {
        m_logger.setSink([this](const char* line) { lines.emplace_back(line); });
    }
    ~LogCapture() { m_logger.setSink(nullptr); }

    bool contains(const std::string& text) const
    {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> lines;

private:
    Logger& m_logger;
};

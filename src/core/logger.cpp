#include "core/logger.h"

#include <cstdarg>
#include <cstdio>
#include <wx/log.h>

namespace {
void toToolkitLog(const char* line)
{
    // Passed as an argument, never as the format: a '%' in a path must stay a '%'.
    wxLogMessage("%s", wxString::FromUTF8(line));
}
} // namespace

Logger::Logger() : m_sink(toToolkitLog) {}

Logger::~Logger() = default;

void Logger::setSink(Sink sink)
{
    m_sink = sink ? std::move(sink) : Sink(toToolkitLog);
}

void Logger::log(const char* format, ...)
{
    char buffer[kBufferSize] = {};
    va_list args;
    va_start(args, format);
    // A limit of size - 1 keeps at most 4094 characters plus the terminator.
    std::vsnprintf(buffer, kBufferSize - 1, format, args);
    va_end(args);
    m_sink(buffer);
}

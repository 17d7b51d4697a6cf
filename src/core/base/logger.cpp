#include "core/base/logger.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <wx/log.h>

namespace {
// Lines are UTF-8, except where a path in another encoding (Latin-1, say) went in or the
// 4094-character cut split a character; the toolkit's UTF-8 conversion then gives an
// empty text, and the line would vanish from the log.
wxString toolkitText(const char* line)
{
    wxString text = wxString::FromUTF8(line);
    const std::size_t length = std::strlen(line);
    for (std::size_t cut = 1; text.empty() && cut <= 3 && cut < length; ++cut)
        text = wxString::FromUTF8(line, length - cut);
    if (text.empty())
        text = wxString::From8BitData(line);
    return text;
}

void toToolkitLog(const char* line)
{
    // Passed as an argument, never as the format: a '%' in a path must stay a '%'.
    wxLogMessage("%s", toolkitText(line));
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

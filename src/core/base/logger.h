#pragma once
#include <functional>
#include <string>

// The one sink for the program's own log lines. Each call formats printf-style into a
// 4096-byte buffer (at most 4094 characters survive) and hands the finished line, as
// literal text, to the sink. The default sink is the toolkit log; tests install their own.
class Logger
{
public:
    using Sink = std::function<void(const char* line)>;

    Logger();
    ~Logger();

    void log(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    // Replaces where lines go; an empty sink restores the toolkit log.
    void setSink(Sink sink);

    static constexpr int kBufferSize = 4096;
    static constexpr int kMaxChars = kBufferSize - 2;

private:
    Sink m_sink;
};

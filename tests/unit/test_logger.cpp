/*
 * Checks that the logger cuts over-long lines, passes formatted arguments through literally and
 * hands every line to the toolkit log as text; that a stop watch measures real sleeps or, on a
 * manual clock, advances without blocking; and that the atomic file writer changes the target only
 * on commit. The toolkit capture swaps itself in as the active wxLog target and puts the previous
 * one back when it goes out of scope. A forced write failure is a class-wide setting on the
 * writer, so its test resets it to -1 before checking the files.
 */
#include "core/files/atomicfile.h"
#include "core/base/logger.h"
#include "core/base/stopwatch.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>
#include <wx/log.h>

TEST(Logger, CutsOverLongLinesAt4094Characters)
{
    Logger logger;
    LogCapture capture(logger);
    // Passing the text as a "%s" argument means its length, not the format, decides the cut.
    logger.log("%s", std::string(5000, 'x').c_str());
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0], std::string(4094, 'x'));
}

TEST(Logger, FormatsArgumentsButNeverReinterpretsThem)
{
    Logger logger;
    LogCapture capture(logger);
    // The argument's own %d and %s must reach the line unchanged, not be formatted a second time.
    logger.log("Wave::load(%s) is no wave file", "/tmp/100%d%s.wav");
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0], "Wave::load(/tmp/100%d%s.wav) is no wave file");
}

namespace {
// Collects what reaches the toolkit log while it is installed.
class ToolkitLogCapture : public wxLog
{
public:
    // SetActiveTarget returns the previous target, which is kept so the destructor can put it
    // back.
    ToolkitLogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ToolkitLogCapture() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<wxString> messages;

protected:
    void DoLogRecord(wxLogLevel, const wxString& text, const wxLogRecordInfo&) override { messages.push_back(text); }

private:
    wxLog* m_previous;
};
} // namespace

// The default sink hands every line to the toolkit log, also those that are not clean
// UTF-8: a path in the file system's own encoding, a multi-byte character cut at 4094.
TEST(Logger, TheToolkitLogGetsEveryLineAsText)
{
    struct Case {
        const char* name;
        std::string line;
        wxString expected;
    };
    // 4093 'x' plus a two-byte UTF-8 character: the cut at 4094 keeps only its lead byte, and the
    // expected text drops that fragment.
    const std::string cutCharacters = std::string(4093, 'x') + "\xC3\xA9";
    // Bytes that are not valid UTF-8 are expected to come through one character per byte, as
    // From8BitData builds them.
    const Case cases[] = {
        {"utf8", "load /tmp/caf\xC3\xA9.p2k", wxString::FromUTF8("load /tmp/caf\xC3\xA9.p2k")},
        {"latin1 path", "load /tmp/caf\xE9.p2k", wxString::From8BitData("load /tmp/caf\xE9.p2k")},
        {"percent", "100%d%s", "100%d%s"},
        {"character cut at the limit", cutCharacters, wxString(std::string(4093, 'x'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Installed before the logger is built, so this line reaches the capture and not the outer
        // target.
        ToolkitLogCapture toolkit;
        Logger logger;
        logger.log("%s", c.line.c_str());
        ASSERT_EQ(toolkit.messages.size(), 1u);
        EXPECT_TRUE(toolkit.messages[0] == c.expected) << toolkit.messages[0].utf8_str().data();
    }
}

TEST(StopWatch, RealClockMeasuresASleep)
{
    StopWatch watch;
    // A new watch reads close to zero before Start is called.
    EXPECT_LT(watch.Time(), 1000) << "a new watch starts from zero";
    watch.Start();
    watch.Sleep_ms(30);
    EXPECT_GE(watch.Time(), 30);
}

TEST(StopWatch, ManualClockSleepAdvancesTimeWithoutBlocking)
{
    ManualClock clock;
    StopWatch watch(clock);
    // On a manual clock the sleep only moves the clock forward, so 100000 ms pass at once, and
    // Start resets the reading to 0.
    watch.Sleep_ms(100000);
    EXPECT_EQ(watch.Time(), 100000);
    watch.Start();
    EXPECT_EQ(watch.Time(), 0);
}


TEST(AtomicFileWriter, ReplacesTheTargetOnlyOnCommit)
{
    TempDir dir{"karvenna-atomic"};
    auto target = dir.path / "file.bin";
    std::ofstream(target) << "old";
    {
        AtomicFileWriter writer(target.string());
        ASSERT_TRUE(writer.write("new contents", 12));
        // Before commit the target still holds the old contents.
        EXPECT_EQ(readFileText(target.string()), "old");
        ASSERT_TRUE(writer.commit());
    }
    EXPECT_EQ(readFileText(target.string()), "new contents");
    // One entry: the temporary file is gone after the commit.
    EXPECT_EQ(dir.entries(), 1u);
}

TEST(AtomicFileWriter, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    TempDir dir{"karvenna-atomic"};
    auto target = dir.path / "file.bin";
    std::ofstream(target) << "old";
    // Every writer fails once 4 bytes are written until this is reset to -1 below, so later tests
    // write normally.
    AtomicFileWriter::failAfterBytes(4);
    {
        AtomicFileWriter writer(target.string());
        EXPECT_FALSE(writer.write("new contents", 12));
        EXPECT_FALSE(writer.commit());
        EXPECT_FALSE(writer.error().empty());
    }
    AtomicFileWriter::failAfterBytes(-1);
    EXPECT_EQ(readFileText(target.string()), "old");
    EXPECT_EQ(dir.entries(), 1u);
}

TEST(AtomicFileWriter, AMissingFolderFailsCleanly)
{
    // With no folder the writer reports not ok, and write and commit both fail.
    AtomicFileWriter writer("/nonexistent-folder-karvenna/file.bin");
    EXPECT_FALSE(writer.ok());
    EXPECT_FALSE(writer.write("x", 1));
    EXPECT_FALSE(writer.commit());
}

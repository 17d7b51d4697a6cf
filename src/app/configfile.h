#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The program's settings file, "Karvenna.cfg": raw bytes in a fixed order, read once
// while the main window is built and written once at quit. The owners of the blocks
// (MIDI, audio, wave generator, main window, main panel) read their bytes one after the
// other through the shared reading handle; the writer assembles all of them in memory
// first (MemoryStream) and then replaces the file in one step.
//
// Byte order of the file: font size, the MIDI block, the audio block, MIDI keyboard
// window shown, the wave generator block, Online, Extended Memory, Intelligent Loop
// Points, RX handshake.
class ConfigFile
{
public:
    static constexpr std::size_t kSize = 2930;
    static constexpr const char* kFileName = "Karvenna.cfg";

    // $XDG_CONFIG_HOME/karvenna/Karvenna.cfg when that variable holds an absolute path,
    // else <home>/.config/karvenna/Karvenna.cfg. Either argument may be null.
    static std::string pathFor(const char* xdgConfigHome, const char* home);
    // The same for the running user's environment.
    static std::string defaultPath();

    explicit ConfigFile(std::string path);
    ~ConfigFile();
    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;

    const std::string& path() const { return m_path; }

    // Opens the file for reading; false (and no handle) when there is no regular file
    // that can be read.
    bool openForReading();
    // The shared reading handle; null while the file is not open.
    FILE* handle() const { return m_file; }
    // The next byte; false, with `byte` untouched, when none could be read.
    bool readByte(unsigned char& byte);
    void close();

    // Replaces the file with `bytes` so that it is either wholly written or left as it
    // was, creating the folder first. False, with the reason, on any failure.
    bool replaceWith(const std::vector<unsigned char>& bytes, std::string& error) const;

private:
    std::string m_path;
    FILE* m_file = nullptr;
};

// A stream that writes into memory, for the block writers that take a FILE*.
class MemoryStream
{
public:
    MemoryStream();
    ~MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // Null when no stream could be made.
    FILE* file() const { return m_file; }
    // Ends the stream and hands over what was written; false when the stream failed.
    bool finish(std::vector<unsigned char>& bytes);

private:
    FILE* m_file = nullptr;
    char* m_buffer = nullptr;
    std::size_t m_size = 0;
};

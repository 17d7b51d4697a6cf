#pragma once
#include <functional>
#include <memory>
#include <string>

class AudioHost;
class ErrorNotifier;
class FileChooser;
class MidiBackend;
class ProgressView;
class SampleDialogs;

// What the shell plugs into the engine's seams. The program leaves every field empty and
// gets the operating system's MIDI service, PortAudio, message boxes, the progress dialog
// and the per-user settings file; tests fill in the loopback wire, a fake audio host, a
// recording notifier, a silent progress view, file choosers and questions that answer in
// the user's place and a settings file of their own.
struct ShellSeams {
    std::function<std::unique_ptr<MidiBackend>()> makeMidiBackend;
    std::function<std::unique_ptr<AudioHost>()> makeAudioHost;
    ErrorNotifier* notifier = nullptr; // not owned
    ProgressView* progress = nullptr;  // not owned
    FileChooser* fileChooser = nullptr; // not owned; null: the toolkit's dialogs
    // The pages' file choosers, questions and error boxes; not owned; null: the toolkit's.
    SampleDialogs* sampleDialogs = nullptr;
    std::string configPath;            // empty: ConfigFile::defaultPath()
    // Wakes the GUI thread's idle loop, from any thread; empty: the toolkit's wxWakeUpIdle.
    std::function<void()> wakeIdleLoop;
};

// How the main window starts: the data file from the command line (may be empty) and the
// seams.
struct ShellOptions {
    std::string dataFile;
    ShellSeams seams;
};

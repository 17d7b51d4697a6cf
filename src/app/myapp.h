#pragma once
#include <string>
#include <vector>
#include <wx/app.h>

class MyFrame;

// The application: keeps a data file named on the command line and opens the main
// window, centred, as the application's top window.
class MyApp : public wxApp
{
public:
    bool OnInit() override;

    // The command line in the file system's bytes, the program's name first; kept by the
    // entry point before the toolkit starts.
    static void setCommandLine(std::vector<std::string> arguments);

private:
    static std::vector<std::string>& commandLine();

    MyFrame* m_frame = nullptr;
};

/*
 * Starts the program: OnInit takes the data file from the stored command line, then creates the
 * main window at a fixed size, centres and shows it, and makes it the top window.
 */
#include "app/myapp.h"

#include "app/commandline.h"
#include "app/myframe.h"

#include <string>
#include <vector>

namespace {
const wxSize kMainWindowSize(1265, 765);
}

std::vector<std::string>& MyApp::commandLine()
{
    // A function-local static exists from its first use, so setCommandLine can fill it before the
    // toolkit starts.
    static std::vector<std::string> arguments;
    return arguments;
}

void MyApp::setCommandLine(std::vector<std::string> arguments)
{
    commandLine() = std::move(arguments);
}

bool MyApp::OnInit()
{
    // The toolkit's own command-line parsing is not used: it would refuse the data file.
    ShellOptions options;
    options.dataFile = dataFileFromCommandLine(commandLine());

    m_frame = new MyFrame(nullptr, wxID_ANY, "Karvenna", wxDefaultPosition, kMainWindowSize, MyFrame::kStyle, "frame",
                          options);
    m_frame->Centre(wxBOTH);
    m_frame->Show(true);
    SetTopWindow(m_frame);
    return true;
}

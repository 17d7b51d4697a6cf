#include "app/myapp.h"

#include "app/commandline.h"
#include "app/myframe.h"

#include <string>
#include <vector>

namespace {
const wxSize kMainWindowSize(1265, 765);
}

bool MyApp::OnInit()
{
    // The toolkit's own command-line parsing is not used: it would refuse the data file.
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i)
        args.emplace_back(argv[i].fn_str());
    ShellOptions options;
    options.dataFile = dataFileFromCommandLine(args);

    m_frame = new MyFrame(nullptr, wxID_ANY, "Karvenna", wxDefaultPosition, kMainWindowSize, MyFrame::kStyle, "frame",
                          options);
    m_frame->Centre(wxBOTH);
    m_frame->Show(true);
    SetTopWindow(m_frame);
    return true;
}

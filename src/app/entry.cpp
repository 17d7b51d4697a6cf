// The program's entry point: the toolkit creates the one MyApp and runs its event loop.
#include "app/commandline.h"
#include "app/myapp.h"

#include <string>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    // The arguments as the file system spells them: the toolkit would convert them to
    // text first and drop a file name that is not valid in the locale's encoding.
    const std::vector<std::string> arguments(argv, argv + argc);
    MyApp::setCommandLine(arguments);
    // The data file is the program's own argument; the toolkit sees it only when it is
    // none, so it neither drops nor warns about a name it cannot convert.
    int toolkitArgc = dataFileFromCommandLine(arguments).empty() ? argc : 1;
    return wxEntry(toolkitArgc, argv);
}

/*
 * Returns the lone command-line argument when it contains the data file extension.
 */
#include "app/commandline.h"

std::string dataFileFromCommandLine(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return {};
    const std::string& argument = args[1];
    if (argument.find(".p2k") == std::string::npos)
        return {};
    return argument;
}

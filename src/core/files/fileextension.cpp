/*
 * Decides whether a path's file name already carries an extension, and appends the extension when
 * it does not. Both functions cut the path down to what follows its last '/' before matching.
 */
#include "core/files/fileextension.h"

#include <cctype>

namespace FileExtension {
namespace {

std::string fileNamePart(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    // With no '/', the whole path is the name. A path ending in '/' gives an empty name, which
    // matches no non-empty extension.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsWithAnyCase(const std::string& name, const std::string& extension)
{
    if (name.size() < extension.size())
        return false;
    const std::size_t at = name.size() - extension.size();
    for (std::size_t i = 0; i < extension.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[at + i])) !=
            std::tolower(static_cast<unsigned char>(extension[i])))
            return false;
    return true;
}

} // namespace

bool has(const std::string& path, const std::string& extension, Match_te rule)
{
    const std::string name = fileNamePart(path);
    if (rule == Match_te::EndsWithAnyCase)
        return endsWithAnyCase(name, extension);
    return name.find(extension) != std::string::npos;
}

std::string with(const std::string& path, const std::string& extension, Match_te rule)
{
    return has(path, extension, rule) ? path : path + extension;
}

} // namespace FileExtension

#pragma once
#include <dlfcn.h>

// GTK reached through the symbols the toolkit has loaded: the program is not built against
// GTK itself. Null where the toolkit is not GTK 3.
template <typename Function>
Function gtkSymbol(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

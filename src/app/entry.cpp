// The program's entry point: the toolkit creates the one MyApp and runs its event loop.
#include "app/myapp.h"

wxIMPLEMENT_APP(MyApp);

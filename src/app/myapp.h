#pragma once
#include <wx/app.h>

class MyFrame;

// The application: keeps a data file named on the command line and opens the main
// window, centred, as the application's top window.
class MyApp : public wxApp
{
public:
    bool OnInit() override;

private:
    MyFrame* m_frame = nullptr;
};

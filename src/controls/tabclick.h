#pragma once
class wxNotebook;

// A left click on another tab brings its page in front. The keyboard focus stays on the
// tabs that had it, this notebook's or those of a notebook around it; else it goes to the
// new page's first control, as the toolkit leaves it, but without the toolkit's stops on
// the way: GTK's notebook takes the focus itself, then hands it to the page, and each time
// the focus enters or leaves a notebook GTK restyles every control in it.
namespace TabClick {
void install(wxNotebook* notebook);
}

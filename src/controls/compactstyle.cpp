#include "controls/compactstyle.h"

#include "controls/gtksymbol.h"

#include <wx/window.h>

namespace {
// The style class that marks the program's own top-level windows.
const char* const kStyleClass = "karvenna";

// Paddings and least heights for a line of text with a thin frame around it; the tabs
// keep room for their text and a small margin. Every change of a control's look shows at
// once: the theme's fades (200-400 ms) replay whenever a page is shown whose controls
// changed colour, state or mark while hidden, a dozen frames each.
const char* const kCss = R"(
.karvenna button { min-height: 0; min-width: 0; padding: 1px 4px; }
.karvenna entry { min-height: 0; padding: 1px 3px; }
.karvenna spinbutton { min-height: 0; }
.karvenna spinbutton entry { min-height: 0; padding: 1px 3px; }
.karvenna spinbutton button { min-height: 0; min-width: 0; padding: 0 3px; }
.karvenna combobox button { min-height: 0; padding: 1px 4px; }
.karvenna combobox entry { min-height: 0; padding: 1px 3px; }
.karvenna notebook > header > tabs > tab { min-height: 0; padding: 0 8px; }
.karvenna menubar > menuitem { min-height: 0; padding: 2px 6px; }
.karvenna * { transition: none; }
)";

bool loadOnce()
{
    static const bool loaded = [] {
        using NewProvider = void* (*)();
        using LoadFromData = int (*)(void*, const char*, long, void**);
        using DefaultScreen = void* (*)();
        using AddForScreen = void (*)(void*, void*, unsigned);
        using Unref = void (*)(void*);
        const auto newProvider = gtkSymbol<NewProvider>("gtk_css_provider_new");
        const auto loadFromData = gtkSymbol<LoadFromData>("gtk_css_provider_load_from_data");
        const auto defaultScreen = gtkSymbol<DefaultScreen>("gdk_screen_get_default");
        const auto addForScreen = gtkSymbol<AddForScreen>("gtk_style_context_add_provider_for_screen");
        const auto unref = gtkSymbol<Unref>("g_object_unref");
        if (!newProvider || !loadFromData || !defaultScreen || !addForScreen || !unref || defaultScreen() == nullptr)
            return false;
        void* provider = newProvider();
        const bool parsed = loadFromData(provider, kCss, -1, nullptr) != 0;
        // Above the theme (600), below the user's own settings (800).
        constexpr unsigned kApplicationPriority = 600;
        if (parsed)
            addForScreen(defaultScreen(), provider, kApplicationPriority);
        unref(provider);
        return parsed;
    }();
    return loaded;
}
} // namespace

namespace CompactStyle {

void applyTo(wxWindow* window)
{
    using StyleContext = void* (*)(void*);
    using AddClass = void (*)(void*, const char*);
    static const auto styleContext = gtkSymbol<StyleContext>("gtk_widget_get_style_context");
    static const auto addClass = gtkSymbol<AddClass>("gtk_style_context_add_class");
    if (!loadOnce() || styleContext == nullptr || addClass == nullptr || window->GetHandle() == nullptr)
        return;
    addClass(styleContext(window->GetHandle()), kStyleClass);
}

bool isLoaded()
{
    return loadOnce();
}

void keepScrollBarsShown(wxWindow* window)
{
    using SetOverlay = void (*)(void*, int);
    using Type = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    static const auto setOverlay = gtkSymbol<SetOverlay>("gtk_scrolled_window_set_overlay_scrolling");
    static const auto scrolledType = gtkSymbol<Type>("gtk_scrolled_window_get_type");
    static const auto isA = gtkSymbol<IsA>("g_type_check_instance_is_a");
    // A window made with scroll bars has GTK's scrolled window around its contents.
    void* handle = window->GetHandle();
    if (setOverlay != nullptr && scrolledType != nullptr && isA != nullptr && handle != nullptr &&
        isA(handle, scrolledType()) != 0)
        setOverlay(handle, 0);
}

} // namespace CompactStyle

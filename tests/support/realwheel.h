#pragma once
// A real turn of the mouse wheel through the X server, as the user's hand gives it (the X
// test extension the toolkit has loaded). It moves the shared display's pointer: tests
// that use it belong to a suite whose name ends in "RealInput", which runs alone.
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace realwheel {

// X's wheel buttons: 4 and 5 turn it up and down, 6 and 7 left and right.
enum Button : unsigned { kUp = 4, kDown = 5, kLeft = 6, kRight = 7 };

inline void turn(unsigned button)
{
    using OpenDisplay = void* (*)(const char*);
    using FakeButton = int (*)(void*, unsigned, int, unsigned long);
    using Flush = int (*)(void*);
    static const auto open = reinterpret_cast<OpenDisplay>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
    static const auto fakeButton = reinterpret_cast<FakeButton>(dlsym(RTLD_DEFAULT, "XTestFakeButtonEvent"));
    static const auto flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "XFlush"));
    static void* const display = open != nullptr ? open(nullptr) : nullptr;
    ASSERT_TRUE(display != nullptr && fakeButton != nullptr && flush != nullptr) << "no X test extension";
    fakeButton(display, button, 1, 0);
    fakeButton(display, button, 0, 0);
    flush(display);
}

} // namespace realwheel

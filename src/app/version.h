#pragma once

// The version the program reports in its log and its about box.
constexpr const char* kVersionText = "Version 1.3b";

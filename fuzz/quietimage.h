#pragma once
// One image for a whole fuzzing run, logging nowhere: the loaders log every refusal, and
// a log line per input would drown the fuzzer's own output.
#include "core/base/logger.h"
#include "core/image/ziduz2000.h"

struct QuietImage {
    Logger logger;
    Ziduz2000 image{nullptr, nullptr, &logger};
    QuietImage() { logger.setSink([](const char*) {}); }
};

// qvhost: our own VST3 test host. Loads a plug-in bundle, drives it through a
// host's session and prints what a host sees; exits non-zero on any failure.
#include "tools/qvhost/HostSequence.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

int Usage()
{
    std::cerr << "usage: qvhost <bundle.vst3 | module.so> [--blocks N] [--block-size N] [--sample-rate HZ]\n";
    return 2;
}

bool ParseNumber(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value > 0.0 && value < 1e7;
}

} // namespace

int main(int argc, char** argv)
{
    Velbrin::QvHost::HostOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        double number = 0.0;
        if (argument == "--blocks" || argument == "--block-size" || argument == "--sample-rate") {
            if (i + 1 >= argc || !ParseNumber(argv[i + 1], number))
                return Usage();
            ++i;
            if (argument == "--blocks")
                options.blockCount = static_cast<int>(number);
            else if (argument == "--block-size")
                options.blockSize = static_cast<int>(number);
            else
                options.sampleRate = number;
        } else if (!argument.empty() && argument.front() != '-' && options.modulePath.empty()) {
            options.modulePath = argument;
        } else {
            return Usage();
        }
    }
    if (options.modulePath.empty())
        return Usage();
    const auto report = Velbrin::QvHost::RunHostSequence(options, std::cout);
    return report.Succeeded() ? 0 : 1;
}

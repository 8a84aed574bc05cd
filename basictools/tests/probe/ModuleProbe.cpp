// A small shared module that reports where the module-path helpers find it:
// it stands in for the plug-in module in the tests.
#include "basictools/ModulePath.h"

#include <string>

extern "C" __attribute__((visibility("default"))) const char* ProbeModulePath()
{
    static const std::string path = Velbrin::GetDllFullPath();
    return path.c_str();
}

extern "C" __attribute__((visibility("default"))) int ProbeAdd(int a, int b)
{
    return a + b;
}

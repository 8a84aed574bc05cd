// A shared library that is not a processor library: it has no factory export.
extern "C" __attribute__((visibility("default"))) int NotAProcessorFactory()
{
    return 42;
}

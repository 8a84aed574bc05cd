// The tests of the VST3 shell run with a private resource tree: the Quarvel's
// description is installed under this program's name, as the controller looks for it,
// and the processor library is taken from where the build put it.
#include "wrapperlib/src/VST3/tests/ControllerHarness.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const Velbrin::WrapperLib::Testing::ControllerResources resources(QV_PROCESSOR_LIBRARY);
    return RUN_ALL_TESTS();
}

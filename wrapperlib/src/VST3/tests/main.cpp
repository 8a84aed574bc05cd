// The tests of the VST3 shell run with a private resource tree: the Quarvel's
// description is installed under this program's name, as the controller looks for it,
// and the processor library is taken from where the build put it.
#include "tools/qvhost/TestResourceRoot.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessorLibraryLoader.h"

#include <filesystem>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Velbrin::WrapperLib::SetProcessorLibraryFolder(std::filesystem::path(QV_PROCESSOR_LIBRARY).parent_path().string());
    const Velbrin::QvHost::TestResourceRoot root(QV_SOURCE_DIR "/resources/quarveleditor_vst3/resources",
                                                 {Velbrin::QvHost::TestResourceRoot::ProgramName()});
    return RUN_ALL_TESTS();
}

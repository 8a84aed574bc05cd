// The host tests load the built plug-in with a private resource tree: the Quarvel's
// description installed for the plug-in module, and user folders of their own.
#include "tools/qvhost/TestResourceRoot.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const Velbrin::QvHost::TestResourceRoot root(QV_SOURCE_DIR "/resources/quarveleditor_vst3/resources",
                                                 {"quarveleditor_vst3"});
    return RUN_ALL_TESTS();
}

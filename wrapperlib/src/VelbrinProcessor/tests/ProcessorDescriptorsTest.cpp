#include "ProcessingTestSupport.h"

#include "wrapperlib/src/VelbrinProcessor/ProcessorDescriptors.h"

#include <gtest/gtest.h>

#include <thread>

namespace Velbrin::WrapperLib::Testing
{
namespace
{

TEST(ProcessorDescriptors, EntriesAreNumberedAndListed)
{
    ProcessorDescriptors descriptors;
    ASSERT_TRUE(descriptors.AddDescriptor("/lib/quarveleditorProcessor.dll", "Quarvel", true));
    ASSERT_TRUE(descriptors.AddDescriptor("/lib/other.dll", "Other", false));
    EXPECT_EQ(descriptors.GetDescriptor(0).mIndex, 0);
    EXPECT_EQ(descriptors.GetDescriptor(1).mIndex, 1);
    EXPECT_EQ(descriptors.ToString(), "ProcessorDescriptor idx0 Type:/lib/quarveleditorProcessor.dll Name:Quarvel Id:0\n"
                                      "ProcessorDescriptor idx1 Type:/lib/other.dll Name:Other Id:1\n");
    EXPECT_EQ(descriptors.GetMainDescriptor().mName, "Quarvel");
}

TEST(ProcessorDescriptors, MissesAreLoggedAndGiveTheDefault)
{
    LogCapture log({"description"});
    ProcessorDescriptors descriptors;
    EXPECT_FALSE(descriptors.AddDescriptor("", "Name", false));
    EXPECT_TRUE(log.Contains("empty id or type of descriptor"));
    descriptors.AddDescriptor("/lib/Quarvel.dll", "Quarvel", false);
    EXPECT_EQ(descriptors.GetDescriptor(-1).mIndex, -1);
    EXPECT_TRUE(log.Contains("parameter not found"));
    EXPECT_EQ(descriptors.GetDescriptor(std::string_view("Quarv")).mIndex, -1);
    EXPECT_EQ(descriptors.GetDescriptor(std::string_view("quarvel")).mIndex, -1);
    EXPECT_TRUE(log.Contains("ProcessorDescriptors: processor not found: quarvel"));
    EXPECT_EQ(descriptors.GetDescriptor(std::string_view("Quarvel")).mIndex, 0);
    EXPECT_EQ(descriptors.GetDescriptorByPath("Quarvel.dll").mIndex, 0);
    EXPECT_EQ(descriptors.GetDescriptorByPath("Missing.dll").mIndex, -1);
    EXPECT_TRUE(log.Contains("The processor fullname has not been found in any libpath xml tags for Missing.dll"));
    EXPECT_EQ(descriptors.GetMainDescriptor().mIndex, -1);
    EXPECT_TRUE(log.Contains("ProcessorDescriptors: main processor not found."));
}

TEST(ProcessorDescriptors, ReadsWhileAnotherThreadAdds)
{
    ProcessorDescriptors descriptors;
    std::thread writer([&] {
        for (int i = 0; i < 500; ++i)
            descriptors.AddDescriptor("/lib/p" + std::to_string(i) + ".so", "P" + std::to_string(i), false);
    });
    std::size_t seen = 0;
    while (seen < 500)
    {
        seen = descriptors.GetCount();
        if (seen > 0)
        {
            EXPECT_EQ(descriptors.GetDescriptor(static_cast<std::int32_t>(seen - 1)).mIndex,
                      static_cast<std::int32_t>(seen - 1));
        }
    }
    writer.join();
}

} // namespace
} // namespace Velbrin::WrapperLib::Testing

#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/ParamValueText.h"

#include "ParamManagerDouble.h"

#include <gtest/gtest.h>

namespace Velbrin::WrapperLib {
namespace {

TEST(ParamValueTextTest, ItemsChooseByValue)
{
    InstrumentParamDesc owner;
    ParamDescriptor descriptor;
    ItemList& items = descriptor.CreateItemList(owner);
    items.mTexts = {"Off", "On"};
    EXPECT_EQ(FormatParamValueText(descriptor, ParamValue(0.49f), true), "Off");
    EXPECT_EQ(FormatParamValueText(descriptor, ParamValue(0.5f), true), "On"); // empty unit: nothing appended
    EXPECT_EQ(FormatParamValueText(descriptor, ParamValue(1.0f), false), "On");
    EXPECT_EQ(FormatParamValueText(descriptor, ParamValue(-3.0f), false), "Off");
    descriptor.mUnit = "st";
    EXPECT_EQ(FormatParamValueText(descriptor, ParamValue(1.0f), true), "On st");
}

TEST(ParamValueTextTest, MappedValueWithPrecisionAndUnit)
{
    ParamDescriptor descriptor;
    descriptor.mMapping = PotardRange(0.0f, 100.0f, std::string("linear"));
    descriptor.mMapping.SetPrecision(1);
    descriptor.mUnit = "ms";
    EXPECT_EQ(FormatParamValueText(descriptor, ParamValue(0.5f), true), "50.0 ms");
    EXPECT_EQ(FormatParamValueText(descriptor, ParamValue(0.5f), false), "50.0");

    Testing::ParamManagerDouble manager;
    manager.mDescriptors[9] = descriptor;
    EXPECT_EQ(FormatParamValueText(manager, 9, ParamValue(0.25f), true), "25.0 ms");
}

} // namespace
} // namespace Velbrin::WrapperLib

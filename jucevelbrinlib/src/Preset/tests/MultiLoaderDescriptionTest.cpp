// Reading the multi-preset loader's description from its XML node.
#include "jucevelbrinlib/src/Preset/MultiLoaderDescription.h"

#include "basictools/CException.h"
#include "basictools/ParsedXMLDocument.h"

#include <gtest/gtest.h>

using namespace Velbrin;
using namespace Velbrin::JuceVelbrinLib;

namespace {

MultiLoaderDescription ReadFrom(const std::string& xml)
{
    const auto document = ParseXMLString(xml);
    const ArithmeticConstants numbers{{"NB", 4.0}};
    const std::map<std::string, std::string> texts{{"$KIND", "multi"}, {"$RESET", "Init"}};
    return ReadMultiLoaderDescription(document->GetRootNode(), numbers, texts, "presetmultiloader");
}

} // namespace

TEST(MultiLoaderDescription, ReadsTheNodeWithConstants)
{
    const MultiLoaderDescription description
        = ReadFrom(R"(<presetmultiloader nb-child="NB*2" single-type="$KIND" reset-preset-name="$RESET preset"/>)");
    EXPECT_EQ(description.mNbChild, 8);
    EXPECT_EQ(description.mSingleType, "multi");
    EXPECT_EQ(description.mResetPresetName, "Init preset");
}

TEST(MultiLoaderDescription, Defaults)
{
    const PresetMultiLoaderAttributes description = ReadFrom(R"(<presetmultiloader nb-child="2"/>)");
    EXPECT_EQ(description.mNbChild, 2);
    EXPECT_EQ(description.mSingleType, "single");
    EXPECT_EQ(description.mResetPresetName, "");
}

TEST(MultiLoaderDescription, ChildCountIsRequiredAndBounded)
{
    EXPECT_THROW(ReadFrom(R"(<presetmultiloader/>)"), CException);
    // The XML helper saturates a value beyond the integer range at the maximum.
    EXPECT_EQ(ReadFrom(R"(<presetmultiloader nb-child="3000000000"/>)").mNbChild, 2147483647);
    try {
        ReadFrom(R"(<presetmultiloader single-type="x"/>)");
        ADD_FAILURE();
    } catch (const CException& error) {
        EXPECT_NE(std::string(error.what()).find("Attribute (nb-child) required not defined"), std::string::npos)
            << error.what();
    }
}

#include "ContentLoaderFixture.h"

namespace Velbrin::Testing {
namespace {

class ContentLoaderMappingsTest : public ContentLoaderFixture {};

TEST_F(ContentLoaderMappingsTest, MappingAttributes)
{
    ParamResult result = ReadParam("mapping=\"X(2)\" mapping-min=\"-10\" mapping-max=\"10 * 2\" "
                                   "mapping-precision=\"2\" mapping-flipped=\"1\"");
    ASSERT_TRUE(result.ok) << result.log;
    const PotardRange& range = result.descriptor.mMapping;
    EXPECT_EQ(range.GetVariant().GetKind(), 3); // polynomial
    EXPECT_EQ(range.GetMin(), -10.0f);
    EXPECT_EQ(range.GetMax(), 20.0f);
    EXPECT_EQ(range.GetPrecision(), 2);
    EXPECT_EQ(range.GetPrecisionFineTune(), 2);
    EXPECT_TRUE(range.IsFlipped());
    EXPECT_TRUE(result.descriptor.mVersionedMappings.empty());

    // "mapping-min" alone is a linear mapping that still needs "mapping-max".
    EXPECT_NE(ReadParamError("mapping-min=\"0\"").find("P: Attribute (mapping-max) required not defined"),
              std::string::npos);
    EXPECT_NE(ReadParamError("mapping=\"X(2)\"").find("P: Attribute (mapping-min) required not defined"),
              std::string::npos);
    result = ReadParam("mapping-min=\"1\" mapping-max=\"3\"");
    EXPECT_EQ(result.descriptor.mMapping.GetVariant().GetKind(), 1);
    EXPECT_FLOAT_EQ(result.descriptor.mMapping.NormalizedToValue(0.5f), 2.0f);

    // An absolute mapping needs no range, and ignores one.
    result = ReadParam("mapping=\"Harmonic(4)\" mapping-min=\"100\"");
    ASSERT_TRUE(result.ok) << result.log;
    EXPECT_TRUE(result.descriptor.mMapping.IsRawValue());
    EXPECT_EQ(result.descriptor.mMapping.GetMin(), 0.0f);
    EXPECT_EQ(result.descriptor.mMapping.GetMax(), 1.0f);

    // Precisions.
    result = ReadParam("mapping-min=\"0\" mapping-max=\"1\" mapping-precision-finetune=\"3\"");
    EXPECT_EQ(result.descriptor.mMapping.GetPrecision(), -1);
    EXPECT_EQ(result.descriptor.mMapping.GetPrecisionFineTune(), -1);
    result = ReadParam("mapping-min=\"0\" mapping-max=\"1\" mapping-precision=\"1\" mapping-precision-finetune=\"3\"");
    EXPECT_EQ(result.descriptor.mMapping.GetPrecisionFineTune(), 3);
    result = ReadParam("mapping-min=\"0\" mapping-max=\"1\" mapping-precision=\"1\" mapping-precision-finetune=\"-1\"");
    EXPECT_EQ(result.descriptor.mMapping.GetPrecisionFineTune(), 1);
    result = ReadParam("mapping-min=\"0\" mapping-max=\"1\" mapping-precision=\"x\"");
    EXPECT_EQ(result.descriptor.mMapping.GetPrecision(), 0);

    struct Case {
        std::string attributes;
        std::string children;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {"mapping-min=\"0\" mapping-max=\"1\" mapping-table=\"T\"", "",
              "mapping-table is not compatible with mapping, mapping-min, and mapping-max."},
             {"mapping-table=\"None\"", "", "mapping-table 'None' not found."},
             {"mapping=\"Wobble(1)\" mapping-min=\"0\" mapping-max=\"1\"", "", "Potard Mapping not found"},
             {"mapping-min=\"0\" mapping-max=\"1\"", "<mapping version=\"1.0.0\"/>",
              "P: can't have <mapping> child node if the param already has mapping attributes"},
             {"", "<mapping mapping-min=\"0\" mapping-max=\"1\"/>", "P: Attribute (version) required not defined"},
             {"", "<mapping version=\"1.0\"/>", "P: missing mapping info in <mapping> child node."},
             {"", "<mapping version=\"1.10\" mapping-min=\"0\" mapping-max=\"1\"/>"
                  "<mapping version=\"1.2\" mapping-min=\"0\" mapping-max=\"2\"/>",
              "Versionned mappings must be ordered by version number"},
         })
        EXPECT_NE(ReadParamError(c.attributes, true, c.children).find(c.error), std::string::npos) << c.error;
}

TEST_F(ContentLoaderMappingsTest, VersionedMappings)
{
    const std::string constants = "<constants><string name=\"V2\" value=\"2.1\"/></constants>";
    const ParamResult result = ReadParam("", true,
                                         "<mapping version=\"1.0\" mapping-min=\"0\" mapping-max=\"1\"/>"
                                         "<mapping version=\"1.0.0\" mapping-min=\"0\" mapping-max=\"2\"/>"
                                         "<mapping version=\"V2\" mapping=\"X(3)\" mapping-min=\"0\" mapping-max=\"5\"/>",
                                         constants);
    ASSERT_TRUE(result.ok) << result.log;
    const auto& versions = result.descriptor.mVersionedMappings;
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(versions[0].mVersion, (VersionTriple{1, 0, 0}));
    EXPECT_EQ(versions[2].mVersion, (VersionTriple{2, 1, 0}));
    EXPECT_EQ(versions[2].mItemList, nullptr);
    // The highest version is the mapping in use.
    EXPECT_EQ(result.descriptor.mMapping.GetMax(), 5.0f);
    EXPECT_EQ(result.descriptor.mMapping.GetVariant().GetKind(), 3);
    EXPECT_EQ(&result.descriptor.mMapping.GetMapping(), &result.descriptor.mMapping.GetVariant().Get());
    // The descriptor is listed among those with versioned mappings.
    EXPECT_EQ(Desc().mVersionedMappingParams.size(), 1u);
}

} // namespace
} // namespace Velbrin::Testing

#include "ContentLoaderFixture.h"

#include "wrapperlib/src/Params/ParamItemsReader.h"

namespace Velbrin::Testing {
namespace {

class ContentLoaderItemsTest : public ContentLoaderFixture {};

using Texts = std::vector<std::string>;
using Values = std::vector<std::int32_t>;

TEST_F(ContentLoaderItemsTest, GeneratedRangesAreShared)
{
    ASSERT_EQ(LoadText(Doc("<param name=\"a\"><item from=\"1\" to=\"16\" text=\"Ch\"/></param>"
                           "<param name=\"b\"><item from=\"1\" to=\"16\" text=\"Ch\"/></param>"
                           "<param name=\"down\"><item from=\"16\" to=\"1\"/></param>"
                           "<param name=\"steps\"><item from=\"0\" nb=\"5\" step=\"0.25\"/></param>"
                           "<param name=\"big\"><item from=\"0\" nb=\"3\" step=\"500000\"/></param>"
                           "<param name=\"offset\"><item from=\"0\" to=\"2\" text=\"o\" first-processor-value=\"10\"/></param>"
                           "<param name=\"offset2\"><item from=\"0\" to=\"2\" text=\"o\" first-processor-value=\"20\"/></param>",
                           "")),
              MultiThreadLoader::kRead)
        << AllLog();
    const ParamDescriptor* a = Find("a");
    ASSERT_EQ(a->GetNbItems(), 16u);
    EXPECT_EQ(a->mItemList->mTexts.front(), "Ch1");
    EXPECT_EQ(a->mItemList->mTexts.back(), "Ch16");
    EXPECT_EQ(a->mItemList->mProcessorValues.front(), 0);
    EXPECT_EQ(a->mItemList->mProcessorValues.back(), 15);
    EXPECT_TRUE(a->mIsDiscrete);
    EXPECT_EQ(a->mItemList, Find("b")->mItemList); // __From1_To16_Ch, shared
    EXPECT_EQ(Find("down")->mItemList->mTexts.front(), "16");
    EXPECT_EQ(Find("down")->mItemList->mTexts.back(), "1");
    EXPECT_EQ(Find("steps")->mItemList->mTexts, (Texts{"0", "0.25", "0.5", "0.75", "1"}));
    EXPECT_EQ(Find("big")->mItemList->mTexts, (Texts{"0", "500000", "1e+06"}));
    EXPECT_EQ(Find("offset")->mItemList->mProcessorValues, (Values{10, 11, 12}));
    EXPECT_EQ(Find("offset2")->mItemList, Find("offset")->mItemList); // the first generation's values stay
}

TEST_F(ContentLoaderItemsTest, LiteralItemsAndValues)
{
    ASSERT_EQ(LoadText(Doc("<param name=\"plain\"><item text=\"x\"/><item text=\"y\"/><item text=\"z\"/></param>"
                           "<param name=\"explicit\" transmittedtoprocessor=\"0\"><item text=\"x\" processorvalue=\"5\"/>"
                           "<item text=\"y\" processorvalue=\"7\"/><item text=\"z\"/></param>"
                           "<param name=\"whole\"><item text=\"x\" processorvalue=\"3.0\"/></param>"
                           "<param name=\"long\"><item text=\"" +
                               std::string(256, 'a') + "\"/></param>",
                           "")),
              MultiThreadLoader::kRead)
        << AllLog();
    EXPECT_EQ(Find("plain")->mItemList->mProcessorValues, (Values{0, 1, 2}));
    EXPECT_TRUE(Find("plain")->mItemList->mImplicitValues);
    EXPECT_EQ(Find("explicit")->mItemList->mProcessorValues, (Values{5, 7, 2}));
    EXPECT_FALSE(Find("explicit")->mItemList->mImplicitValues);
    EXPECT_EQ(CountLog("Node item in explicit uses item without specifying the value for the processor\nIf you prefer "
                       "to have automatic values use just never set the processor value for any of the items and "
                       "values will be starting at zero like an enumeration "),
              1u)
        << AllLog();
    EXPECT_EQ(Find("whole")->mItemList->mProcessorValues, (Values{3}));
    EXPECT_EQ(Find("long")->GetNbItems(), 1u);
}

TEST_F(ContentLoaderItemsTest, ItemFailures)
{
    struct Case {
        std::string children;
        std::string error;
    };
    const std::string before = "<item_list name=\"Valued\"><item text=\"a\" processorvalue=\"4\"/></item_list>"
                               "<item_list name=\"Plain\"><item text=\"a\"/><item text=\"b\"/></item_list>";
    const std::vector<Case> cases = {
        {"<item text=\"x\" processorvalue=\"5\"/><item text=\"y\"/>", "Attribute (processorvalue) required not defined"},
        {"<item text=\"x\" processorvalue=\"2.5\"/>",
         "P uses a non int discrete value, the items should be mapped to int values for the "
         "processor(Velbrin::WrapperLib::ContentLoader::ReadUnversionnedItemList:"},
        {"<item text=\"" + std::string(257, 'a') + "\"/>", "Item too long aaa"},
        {"<item/>", "Attribute (text) required not defined"},
        {"<item text=\"x\"/><item_list name=\"Valued\"/>",
         "Can't use item_list with processor_value attributes when it's not the only node."},
        {"<item_list name=\"Missing\"/>", "Item List Missing not existing"},
        {"<item_list/>", "P: Attribute (name) required not defined"},
        {"<item text=\"x\"/><item_list name=\"Plain\" version=\"1.0\"/>",
         "P: can't have versionned item_list and normal items in the same param."},
        {"<item_list name=\"Plain\" version=\"1.0\"/><mapping version=\"1.0\" mapping-min=\"0\" mapping-max=\"1\"/>",
         "P: can't have versionned item_list and normal items in the same param."},
        {"<item_list name=\"Plain\" version=\"1.1\"/><item_list name=\"Plain\" version=\"1.0\"/>",
         "Versionned item lists must be ordered by version number"},
        {"<item_list name=\"Plain\" version=\"1.1\"/><item_list name=\"Nope\" version=\"1.2\"/>",
         "Item List Nope not existing"},
        {"<item from=\"1\" to=\"3\" nb=\"2\"/><item text=\"x\"/>", "P: 'to' and 'nb' are mutually exclusive."},
        {"<item from=\"1\" to=\"3\" step=\"2\"/>",
         "P: 'to' and 'step' can't be used together. Use 'step' and 'nb' instead."},
        {"<item from=\"1\"/>", "P: 'from' requires 'to' or 'nb'."},
        {"<item text=\"x\"/><item_list name=\"Plain\"/><mapping version=\"1\"/>",
         "P: missing mapping info in <mapping> child node."},
    };
    for (const Case& c : cases)
        EXPECT_NE(ReadParamError("", true, c.children, before).find(c.error), std::string::npos) << c.error;

    // Inside a named list, a versioned reference is refused.
    ResetSingletons();
    EXPECT_EQ(LoadText(Doc("", "", before + "<item_list name=\"Outer\"><item text=\"x\"/>"
                                            "<item_list name=\"Plain\" version=\"1.0\"/></item_list>")),
              MultiThreadLoader::kFailed);
    EXPECT_EQ(CountLog("Outer: can't have versionned item_list inside another item_list."), 1u) << AllLog();
    ResetSingletons();
    EXPECT_EQ(LoadText(Doc("", "", before + before)), MultiThreadLoader::kFailed);
    EXPECT_EQ(CountLog("Duplicated Item List name Valued"), 1u);
}

TEST_F(ContentLoaderItemsTest, NamedAndVersionedLists)
{
    const std::string before = "<item_list name=\"Valued\"><item text=\"a\" processorvalue=\"4\"/>"
                               "<item text=\"b\" processorvalue=\"9\"/></item_list>"
                               "<item_list name=\"Plain\"><item text=\"a\"/><item text=\"b\"/></item_list>"
                               "<item_list name=\"Plain2\"><item text=\"a\"/><item text=\"b\"/><item text=\"c\"/></item_list>"
                               "<item_list name=\"Both\"><item_list name=\"Plain\"/><item from=\"1\" to=\"2\"/></item_list>";
    const std::string vst =
        "<param name=\"shared\"><item_list name=\"Valued\"/></param>"
        "<param name=\"copied\"><item_list name=\"Plain\"/><mapping version=\"1.0\" mapping-min=\"0\" mapping-max=\"1\"/></param>"
        "<param name=\"versioned\" default_item=\"2\"><item_list name=\"Plain\" version=\"1.0\"/>"
        "<item_list name=\"Plain2\" version=\"1.1\"/></param>"
        "<param name=\"appended\"><item text=\"x\"/><item_list name=\"Plain\"/><item text=\"y\"/></param>";
    ASSERT_EQ(LoadText(Doc(vst, "", before)), MultiThreadLoader::kRead) << AllLog();

    InstrumentParamDesc& desc = Desc();
    const ParamDescriptor* shared = Find("shared");
    EXPECT_EQ(shared->mItemList->mProcessorValues, (Values{4, 9})); // the named list itself
    const ParamDescriptor* copied = Find("copied");
    EXPECT_EQ(copied->mItemList->mTexts, (Texts{"a", "b"}));
    EXPECT_NE(copied->mItemList, Find("appended")->mItemList);
    EXPECT_EQ(copied->mVersionedMappings.size(), 1u);

    const ParamDescriptor* versioned = Find("versioned");
    ASSERT_EQ(versioned->mVersionedMappings.size(), 2u);
    EXPECT_EQ(versioned->mVersionedMappings[0].mItemList->GetNbItems(), 2u);
    EXPECT_EQ(versioned->mItemList, versioned->mVersionedMappings[1].mItemList);
    EXPECT_EQ(versioned->mDefaultValue.GetFloat(), 1.0f); // item 2 of 3
    EXPECT_EQ(versioned->mResetValueNorm, 1.0f);

    const ParamDescriptor* appended = Find("appended");
    EXPECT_EQ(appended->mItemList->mTexts, (Texts{"x", "a", "b", "y"}));
    EXPECT_EQ(appended->mItemList->mProcessorValues, (Values{0, 1, 2, 3}));
    EXPECT_EQ(desc.mVersionedMappingParams.size(), 2u);

    EXPECT_EQ(Find("Both"), nullptr); // a list is not a parameter
}

TEST_F(ContentLoaderItemsTest, DefaultItem)
{
    const std::string four = "<item text=\"a\"/><item text=\"b\"/><item text=\"c\"/><item text=\"d\"/>";
    ParamResult result = ReadParam("default_item=\"3\"", true, four);
    ASSERT_TRUE(result.ok) << result.log;
    EXPECT_EQ(result.descriptor.mDefaultValue.GetFloat(), 1.0f);
    EXPECT_NE(ReadParamError("default_item=\"4\"", true, four)
                  .find("P: default_item 4 invalid. Parameter has 4 discrete values."),
              std::string::npos);
    EXPECT_NE(ReadParamError("default_item=\"-1\"", true, four).find("P: default_item -1 invalid."), std::string::npos);
    result = ReadParam("default_item=\"0\"", true, "<item text=\"only\"/>");
    EXPECT_EQ(result.descriptor.mDefaultValue.GetFloat(), 0.0f);
    // Items without default_item start on the first item; the reset value stays.
    result = ReadParam("", true, four);
    EXPECT_EQ(result.descriptor.mDefaultValue.GetFloat(), 0.0f);
    EXPECT_EQ(result.descriptor.mResetValueNorm, 0.5f);
    // An explicit default wins over the item default.
    result = ReadParam("default_item=\"3\" defaultvalnorm=\"0.25\"", true, four);
    EXPECT_EQ(result.descriptor.mDefaultValue.GetFloat(), 0.25f);
}

TEST_F(ContentLoaderItemsTest, RangeKeysUseTheClassicLocale)
{
    const ScopedCommaLocale comma;
    ASSERT_TRUE(comma.IsActive());
    XmlParseContext context;
    const auto parsed = ParseXMLString("<p><item from=\"0.5\" nb=\"2\" step=\"0.25\" text=\"v\"/></p>");
    const XMLNode* item = parsed->GetRootNode()->first_node("item");
    std::int32_t next = 0;
    const ItemList& list = GetPrecomputedFromToList(nullptr, item, "p", context, next);
    EXPECT_EQ(list.mTexts, (Texts{"v0.5", "v0.75"}));
    EXPECT_EQ(next, 2);
    EXPECT_EQ(context.FindItemList("__From0.500000_Step0.250000_Nb2_v"), &list);
    // The same range asked again is the registered list.
    std::int32_t again = 7;
    EXPECT_EQ(&GetPrecomputedFromToList(nullptr, item, "p", context, again), &list);
    EXPECT_EQ(again, 2);
}

} // namespace
} // namespace Velbrin::Testing

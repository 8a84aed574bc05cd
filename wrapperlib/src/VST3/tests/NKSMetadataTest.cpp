#include "NKSTestSource.h"

#include "wrapperlib/src/VST3/NKSMetadata.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>
#include <msgpack.hpp>

using namespace Velbrin::WrapperLib;
using Velbrin::WrapperLib::Testing::NKSTestSource;

namespace {

NKSParameterInfo& AddList(NKSTestSource& source, std::int32_t index, const std::string& name,
                          std::vector<std::string> items)
{
    NKSParameterInfo& info = source.Add(index, name);
    info.mItems = std::move(items);
    return info;
}

} // namespace

TEST(NKSMetadata, MainSectionHoldsTheKnobsThenTheSections)
{
    NKSTestSource source;
    source.Add(3, "Filter Cutoff", "Filter");
    source.Add(4, "Chorus On/Off", "FX");
    source.Add(5, "On/Off", "FX");
    source.Assign(74, 4);
    const NKSPageLayout sections = BuildNKSMetadataSections(source);
    const NKSPageLayout expected = {
        {"Main", {NKSGroup{"", {{4, "Chorus"}}}}},
        {"Filter", {NKSGroup{"Main", {{3, "Cutoff"}}}}},
        {"FX", {NKSGroup{"Main", {{4, "Chorus"}, {5, "On/Off"}}}}},
    };
    EXPECT_EQ(sections, expected);
}

TEST(NKSMetadata, WithoutKnobAssignmentsMainHasOneEmptyGroup)
{
    NKSTestSource source;
    const NKSPageLayout sections = BuildNKSMetadataSections(source);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0], (NKSSection{"Main", {NKSGroup{}}}));
}

TEST(NKSMetadata, WavePicturesOnlyWhenEveryItemHasOne)
{
    NKSTestSource source;
    AddList(source, 0, "LFO Wave", {"Sine", "Tri", "Saw Up", "Saw Down", "Square", "S&H"});
    AddList(source, 1, "LFO2 Wave", {"Sine", "Tri", "Saw Up", "Saw Down", "Square", "S&H", "Off"});
    AddList(source, 2, "Osc Shape", {"Random", "Noise", "Saw", "SnH", "S & H", "Pulse"});
    AddList(source, 3, "Mode", {"Sine", "Tri", "Saw"});   // no "wave" or "shape" in the name
    AddList(source, 4, "Wave", {"Sine", "Tri"});          // fewer than 3 items
    const auto properties = BuildNKSParameterProperties(source);
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0].mIndex, 0);
    EXPECT_EQ(properties[0].mPictures,
              (std::vector<std::string>{"sine", "triangle", "saw", "saw2", "square", "S&H"}));
    EXPECT_EQ(properties[0].mValueCount, 6);
    EXPECT_EQ(properties[1].mIndex, 2);
    EXPECT_EQ(properties[1].mPictures, (std::vector<std::string>{"Rand", "noise", "saw3", "S&H", "S&H", "default"}));
}

TEST(NKSMetadata, BipolarAndToggleProperties)
{
    NKSTestSource source;
    NKSParameterInfo& pan = source.Add(0, "Pan");
    pan.mMinimum = -1.0;
    pan.mMaximum = 1.0;
    NKSParameterInfo& skewed = source.Add(1, "Detune");
    skewed.mMinimum = -1.0;
    skewed.mMaximum = 2.0;
    source.Add(2, "Delay On/Off");
    AddList(source, 3, "Chorus on/off", {"Off", "On"});
    NKSParameterInfo& bipolarSwitch = source.Add(4, "Sync On/Off");
    bipolarSwitch.mMinimum = -5.0;
    bipolarSwitch.mMaximum = 5.0;
    source.Add(5, "Hidden On/Off").mVisibilityFlags = 0;
    const auto properties = BuildNKSParameterProperties(source);
    ASSERT_EQ(properties.size(), 3u);
    EXPECT_EQ(properties[0], (NKSParameterProperties{0, true, false, 0, {}, {}}));
    EXPECT_EQ(properties[1], (NKSParameterProperties{2, false, true, 2, {"Off", "On"}, {}}));
    EXPECT_EQ(properties[2], (NKSParameterProperties{4, true, false, 0, {}, {}}));
}

TEST(NKSMetadata, SerialisedLayoutReadsBack)
{
    NKSPageLayout sections = {{"Main", {NKSGroup{"", {}}}}, {"Filter", {NKSGroup{"Main", {}}}}};
    for (int i = 0; i < 10; ++i)
        sections[1].mGroups[0].mEntries.push_back({i, "P" + std::to_string(i)});
    const std::vector<NKSParameterProperties> properties = {{7, true, false, 0, {}, {}},
                                                            {8, false, true, 2, {"Off", "On"}, {}}};
    const std::string bytes = SerializeNKSMetadata(sections, properties);

    const msgpack::object_handle handle = msgpack::unpack(bytes.data(), bytes.size());
    const auto root = handle.get().as<std::map<std::string, msgpack::object>>();
    EXPECT_EQ(root.at("version").as<int>(), 1);
    const auto sectionList = root.at("sections").as<std::vector<std::map<std::string, msgpack::object>>>();
    ASSERT_EQ(sectionList.size(), 2u);
    EXPECT_EQ(sectionList[0].at("name").as<std::string>(), "Main");
    const auto mainGroups = sectionList[0].at("groups").as<std::vector<std::map<std::string, msgpack::object>>>();
    ASSERT_EQ(mainGroups.size(), 1u);
    const auto emptyPages = mainGroups[0].at("pages").as<std::vector<std::vector<msgpack::object>>>();
    ASSERT_EQ(emptyPages.size(), 1u) << "an empty group has one empty page";
    EXPECT_TRUE(emptyPages[0].empty());

    const auto filterGroups = sectionList[1].at("groups").as<std::vector<std::map<std::string, msgpack::object>>>();
    EXPECT_EQ(filterGroups[0].at("name").as<std::string>(), "Main");
    const auto pages =
        filterGroups[0].at("pages").as<std::vector<std::vector<std::map<std::string, msgpack::object>>>>();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 8u);
    EXPECT_EQ(pages[1].size(), 2u);
    EXPECT_EQ(pages[1][1].at("id").as<int>(), 9);
    EXPECT_EQ(pages[1][1].at("name").as<std::string>(), "P9");

    const auto propertyList = root.at("properties").as<std::vector<std::map<std::string, msgpack::object>>>();
    ASSERT_EQ(propertyList.size(), 2u);
    EXPECT_EQ(propertyList[0].at("id").as<int>(), 7);
    EXPECT_TRUE(propertyList[0].at("bipolar").as<bool>());
    EXPECT_EQ(propertyList[0].size(), 2u);
    EXPECT_TRUE(propertyList[1].at("toggle").as<bool>());
    EXPECT_EQ(propertyList[1].at("count").as<int>(), 2);
    EXPECT_EQ(propertyList[1].at("values").as<std::vector<std::string>>(), (std::vector<std::string>{"Off", "On"}));
}

TEST(NKSMetadata, RequestWritesIntoTheHostsStream)
{
    NKSTestSource source;
    source.Add(1, "Cutoff", "Filter");
    EXPECT_EQ(WriteNKSMetadata(nullptr, source), 1);
    Steinberg::MemoryStream stream;
    EXPECT_EQ(WriteNKSMetadata(&stream, source), 0);
    const std::string expected =
        SerializeNKSMetadata(BuildNKSMetadataSections(source), BuildNKSParameterProperties(source));
    EXPECT_EQ(std::string(stream.getData(), static_cast<std::size_t>(stream.getSize())), expected);
}

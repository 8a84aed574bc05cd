#pragma once
// Reading small parameter descriptions written into a temporary folder, with fresh
// process-wide descriptor and processor lists for every test.
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VelbrinProcessor/ContentLoader.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessorDescriptors.h"

#include "ParamsTestSupport.h"

#include <string>
#include <vector>

namespace Velbrin::Testing {

using namespace Velbrin::WrapperLib;

class ContentLoaderFixture : public LogCaptureFixture {
protected:
    // A loader that exposes its result and its host type.
    class TestLoader : public ContentLoader {
    public:
        using ContentLoader::ContentLoader;
        std::string CreateEmptyAudioSampleData() override { return std::string("\x16\x00sample", 8); }
    };

    struct ParamResult {
        bool ok = false;
        ParamDescriptor descriptor;
        std::string log;
    };

    void SetUp() override
    {
        LogCaptureFixture::SetUp();
        ResetSingletons();
    }
    void TearDown() override
    {
        ResetSingletons();
        LogCaptureFixture::TearDown();
    }
    static void ResetSingletons()
    {
        InstrumentParamDescArray::DestroyInstance();
        ProcessorDescriptors::DestroyInstance();
    }

    // Every document the main instrument reads needs these two.
    static constexpr const char* kMandatory = "<param name=\"VST3_CtrlAllNotesOff\"/>\n"
                                              "<param name=\"VST3_CtrlAllSoundsOff\"/>\n";
    static constexpr const char* kProcessor =
        "<processor instance=\"main\" libname=\"qvproc\" libpath=\"unused\" libpath64=\"lib\"/>\n";

    // A whole description: root attributes, nodes before the sections, then the sections.
    static std::string Doc(const std::string& vst, const std::string& internal, const std::string& before = "",
                           const std::string& rootAttributes = "version=\"1.2.3\"", bool withProcessor = true)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode " + rootAttributes + ">\n" +
               (withProcessor ? kProcessor : "") + before + "<vst>\n" + kMandatory + vst + "</vst>\n<internal>\n" +
               internal + "</internal>\n</rootnode>\n";
    }

    // Writes the text into a new file and reads it; returns the loader's result.
    int LoadText(const std::string& text, std::int32_t key = kMainInstrumentKey, bool main = true,
                 std::vector<std::string> controllerNames = {}, int hostType = 0, const std::string& name = "")
    {
        const std::string path = mFolder / (name.empty() ? "desc" + std::to_string(mFileCount++) + ".xml" : name);
        WriteFile(path, text);
        TestLoader loader(key, main, std::move(controllerNames));
        loader.SetHostType(hostType);
        mLastPath = path;
        return loader.Load(path, "TestHost");
    }

    InstrumentParamDesc& Desc(std::int32_t key = kMainInstrumentKey)
    {
        return InstrumentParamDescArray::GetInstance()->At(key);
    }
    const ParamDescriptor* Find(const std::string& name, std::int32_t key = kMainInstrumentKey)
    {
        const auto id = FindParamIdByName(key, name);
        return id ? &Desc(key).GetDescriptor(*id) : nullptr;
    }

    // Reads one parameter node (attributes and children) in a section of a fresh
    // description; the log tells why it failed.
    ParamResult ReadParam(const std::string& attributes, bool vst = true, const std::string& children = "",
                          const std::string& before = "", int hostType = 0)
    {
        ResetSingletons();
        const std::string node = "<param name=\"P\" " + attributes + ">" + children + "</param>\n";
        const std::size_t logBefore = LogLines().size();
        ParamResult result;
        result.ok = LoadText(Doc(vst ? node : "", vst ? "" : node, before), kMainInstrumentKey, true, {}, hostType) ==
                    MultiThreadLoader::kRead;
        const auto lines = LogLines();
        for (std::size_t i = logBefore; i < lines.size(); ++i)
            result.log += lines[i];
        if (const ParamDescriptor* found = Find("P"))
            result.descriptor = *found;
        return result;
    }
    // The error text of a reading that must fail.
    std::string ReadParamError(const std::string& attributes, bool vst = true, const std::string& children = "",
                               const std::string& before = "")
    {
        const ParamResult result = ReadParam(attributes, vst, children, before);
        EXPECT_FALSE(result.ok) << attributes;
        const std::size_t at = result.log.find("[XML] Error on parse file ");
        return at == std::string::npos ? std::string() : result.log.substr(at);
    }

    TempFolder mFolder;
    std::string mLastPath;
    int mFileCount = 0;
};

} // namespace Velbrin::Testing

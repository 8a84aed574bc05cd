#pragma once
// Reads an instrument's parameter description XML, once per process and file, into the
// instrument's descriptor lists and the processor descriptors: constants, conditional
// sections, item lists, mapping tables, blocks, included files and built-in parameters.
#include "wrapperlib/src/Params/BlockContext.h"
#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/ParamAttributeTable.h"
#include "wrapperlib/src/Params/XmlParseContext.h"

#include "basictools/MultiThreadLoader.h"
#include "basictools/xml_tools.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Velbrin::WrapperLib {

class ContentLoader : public MultiThreadLoader {
public:
    // The host type (as the host detection numbers them) under which a parameter that
    // cannot be automated only loses its can-automate flag instead of becoming read-only.
    static constexpr int kHostTypeStudioOne = 38;
    // Room the built-in parameters take after a reading's own parameters.
    static constexpr std::size_t kNbReservedVstParams = 94;
    static constexpr std::size_t kNbReservedVstParamsWithMidiHelpers = 94 + kNbMidiHelpers;
    static constexpr std::size_t kNbBuiltInInternalParams = 60;

    // Inserts the descriptors of one reading of the parameter sections into the
    // host-visible or internal list, keeping automatable parameters first.
    class ParametersParsingHelper {
    public:
        ParametersParsingHelper(InstrumentParamDesc& descriptors, bool inVstSection, bool midiCCHelpers,
                                bool allowAssignableInternalParam, bool midiAssignableByDefault);
        virtual ~ParametersParsingHelper() = default;

        // Called after each parameter node is read; nothing here.
        virtual void OnParamParsed(const ParamDescriptor&, const XMLNode*) {}

        // An empty display name becomes the name. In the host-visible section an
        // automatable parameter after one that is not throws.
        void InsertDescriptor(ParamDescriptor descriptor);
        // The current host-visible count becomes the instrument's first MIDI-CC helper index.
        void SetFirstMIDIHelperIndex();

        InstrumentParamDesc* mDescriptors;
        std::unordered_map<const XMLNode*, std::size_t> mNodeParamCounts;
        bool mInVstSection;
        bool mMidiCCHelpers;
        bool mAllAutomatableSoFar = true;
        bool mAllowAssignableInternalParam;
        bool mMidiAssignableByDefault;
        std::string mDefaultProcessorInstance;
    };

    ContentLoader(std::int32_t instrumentKey, bool isMainInstrument, std::vector<std::string> controllerNames);
    ~ContentLoader() override;

    // The host type from the host detection (0 = unknown); set before Load.
    void SetHostType(int hostType) { mHostType = hostType; }

    // A range from 0 to 1 with automatic precisions over the mapping the text names. A
    // product's loader may return its own mappings for names it knows.
    virtual MappingTools::PotardRange CreateMappingFromText(const std::string& text, XmlParseContext& context);

    // ---- The document's pieces (public for the readers of description fragments) ----
    // Reads the first "constants" child; false for an unknown constant kind.
    static bool ParseConstants(const XMLNode* element, XmlParseContext& context);
    static void ReadItemLists(const XMLNode* element, XmlParseContext& context, bool clear);
    static void ReadMappingTables(const XMLNode* element, XmlParseContext& context);

    std::int32_t GetInstrumentKey() const { return mInstrumentKey; }
    bool IsMainInstrument() const { return mIsMainInstrument; }
    const std::string& GetDefaultProcessorInstance() const { return mDefaultProcessorInstance; }

protected:
    // Reads mFileName; 1 when read, 2 when it failed (logged).
    int ReadContent(const std::string& hostName) override;
    // Reads a derived loader's own nodes after the mapping tables; nothing here.
    virtual void ReadSpecificNodes(XmlParseContext& context);
    virtual std::unique_ptr<ParametersParsingHelper> CreateParsingHelper(InstrumentParamDesc& descriptors,
                                                                        bool inVstSection, bool midiCCHelpers,
                                                                        bool allowAssignableInternalParam,
                                                                        bool midiAssignableByDefault);
    // The default value of an audio-sample object parameter: an empty sample as the
    // samples manager serialises it. Empty data here.
    virtual std::string CreateEmptyAudioSampleData();

    void ReadProcessorNode(const XMLNode* node, bool single);
    void ReadParameters();
    std::size_t CountParams(const XMLNode* element, XmlParseContext& context);
    const ParsedXMLDocument& LoadIncludedFile(const XMLNode* node, XmlParseContext& context);
    std::size_t CountIfNode(const XMLNode* node, XmlParseContext& context);
    void ReadIfNode(const XMLNode* node, XmlParseContext& context, ParametersParsingHelper& helper,
                    const BlockContext& block);

    // Reads every child of a container of parameters.
    void ReadAndInsertParamsTags(const XMLNode* container, XmlParseContext& context, ParametersParsingHelper& helper,
                                 const BlockContext& block);
    void ReadBlockNode(const XMLNode* block, XmlParseContext& context, ParametersParsingHelper& helper,
                       const BlockContext& enclosing);
    void ReadIncludedParameters(const XMLNode* node, XmlParseContext& context, ParametersParsingHelper& helper,
                                const BlockContext& block);
    // One "param" node into a descriptor.
    void ReadParamNode(ParamDescriptor& descriptor, const XMLNode* node, XmlParseContext& context,
                       const ParametersParsingHelper& helper, const BlockContext& block);

    bool AddReservedVstParams(ParametersParsingHelper& helper, bool isMainInstrument);
    ParamDescriptor MakeProgramChangeDescriptor(ParametersParsingHelper& helper, int index);
    bool AddBuiltInInternalParams(ParametersParsingHelper& helper);
    bool CheckVelbrinMandatoryParameterDescriptors();

    std::int32_t mInstrumentKey;
    bool mIsMainInstrument;
    std::vector<std::string> mControllerNames;
    XmlParseContext mContext;
    XMLNode* mRootNode = nullptr;
    std::string mHostName;
    std::string mDefaultProcessorInstance;
    bool mSonalithParams = true;
    bool mAllowAssignableInternalParam = false;
    bool mMidiAssignableByDefault = true;
    int mHostType = 0;

private:
    // The index of the main processor (mDefaultProcessorInstance); throws when there is none.
    std::int32_t RequireMainProcessor(const ParametersParsingHelper& helper) const;
};

// ---- Mappings of parameters (read while a parameter node is read) ----

// The seven mapping attributes of a node (a "param" or one of its "mapping" children);
// empty when it has none of "mapping", "mapping-min", "mapping-max", "mapping-table".
std::optional<MappingTools::PotardRange> ReadMappingAttributes(const XMLNode* node, const std::string& ownerName,
                                                               XmlParseContext& context);
// Fills the descriptor's mapping and versioned mappings.
void ReadParamMapping(const XMLNode* paramNode, ParamDescriptor& descriptor, XmlParseContext& context);
// The six macro-mapping role attributes and their companions.
void ReadMappingRoles(const ParamAttributeSlots& slots, ParamDescriptor& descriptor, XmlParseContext& context);

} // namespace Velbrin::WrapperLib

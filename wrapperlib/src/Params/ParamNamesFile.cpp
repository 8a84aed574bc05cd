#include "wrapperlib/src/Params/ParamNamesFile.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "basictools/PathComponent.h"

#include "basictools/FileHelpers.h"

namespace Velbrin::WrapperLib {

namespace {

void AppendParamLine(std::string& text, const ParamDescriptor& descriptor)
{
    text += "<param name=\"";
    text += EscapeXmlAttribute(descriptor.mName);
    text += "\" display_name=\"";
    text += EscapeXmlAttribute(descriptor.mDisplayName);
    text += "\"/>\n";
}

} // namespace

std::string EscapeXmlAttribute(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

std::string FormatParamNamesXml(std::int32_t key)
{
    const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(key);
    std::string text = "<rootnode>\n<vst>\n";
    if (descriptors) {
        for (const ParamDescriptor& descriptor : descriptors->mVstParamDescriptors) {
            if (descriptor.mVstFlags != VstFlag::kMidiCCHelper)
                AppendParamLine(text, descriptor);
        }
    }
    text += "</vst>\n<internal>\n";
    if (descriptors) {
        for (const ParamDescriptor& descriptor : descriptors->mInternalParamDescriptors)
            AppendParamLine(text, descriptor);
    }
    text += "</internal>\n</rootnode>\n\n";
    return text;
}

bool WriteParamNamesXml(const std::filesystem::path& path, std::int32_t key)
{
    return WriteFileAtomically(path, FormatParamNamesXml(key));
}

std::string MakeParamNamesFileName(std::string_view baseName)
{
    CheckPathComponentName(baseName, "parameter-name file base");
    return std::string(baseName) + "_ParamNames.xml";
}

} // namespace Velbrin::WrapperLib

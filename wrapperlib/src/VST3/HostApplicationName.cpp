#include "wrapperlib/src/VST3/HostApplicationName.h"

#include "pluginterfaces/vst/ivsthostapplication.h"

#include <iterator>
#include <string_view>
#include <utf8.h>

namespace Velbrin::WrapperLib {

using namespace Steinberg;

std::string ReadHostApplicationName(FUnknown* context)
{
    std::string name;
    if (context == nullptr)
        return name;
    Vst::IHostApplication* host = nullptr;
    if (context->queryInterface(Vst::IHostApplication::iid, reinterpret_cast<void**>(&host)) != kResultOk ||
        host == nullptr)
        return name;
    Vst::String128 text{};
    if (host->getName(text) == kResultOk) {
        text[127] = 0;
        const std::u16string_view wide(reinterpret_cast<const char16_t*>(text));
        try {
            utf8::utf16to8(wide.begin(), wide.end(), std::back_inserter(name));
        } catch (const utf8::exception&) {
            name.clear();
        }
    }
    host->release();
    return name;
}

} // namespace Velbrin::WrapperLib

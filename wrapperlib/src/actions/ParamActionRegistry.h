#pragma once
// The process-wide table of parameter-action creators by actions-file element name.
// Each kind of action registers its creator when it is built into the plug-in; the
// controller's actions reader looks the element names up here.
#include "wrapperlib/src/actions/IParamAction.h"

#include "basictools/xml_tools.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Velbrin::WrapperLib {

class IParamManager;

// What the actions of one file are read with: the slot, the resources folder, the
// instrument key of the slot in the bank being read, and the file's named constants.
struct ActionParsingContext {
    int mSlot = 0;
    std::string mResourcesFolder;
    std::function<std::int32_t()> mInstrumentKey;
    std::map<std::string, std::string> mConstants;
    double mScaleFactor = 1.0;
};

// Where the reader keeps what a creator made.
enum class ParamActionPlace {
    kActionList,     // the slot's action list, in file order
    kLockList,       // the slot's preset-parameter locks
    kSamplesManager, // replaces the slot's samples manager
    kPolyLimiter,    // kept by the slot it names, first one wins
    kEngineCache,    // replaces the slot's engine cache
};

// Creates the action of one element; throws CException on a bad element.
using ParamActionCreator = std::function<std::unique_ptr<IParamAction>(
    const XMLNode& element, IParamManager& parameters, ActionParsingContext& context)>;

class ParamActionRegistry {
public:
    struct Entry {
        ParamActionPlace mPlace = ParamActionPlace::kActionList;
        ParamActionCreator mCreator;
    };

    static ParamActionRegistry& Instance();

    // Registers (or replaces) the creator of an element name.
    void Register(const std::string& elementName, ParamActionPlace place, ParamActionCreator creator);
    void Unregister(const std::string& elementName);
    std::optional<Entry> Find(const std::string& elementName) const;

private:
    mutable std::mutex mMutex;
    std::map<std::string, Entry> mEntries;
};

} // namespace Velbrin::WrapperLib

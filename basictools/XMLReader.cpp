#include "basictools/XMLReader.h"

#include "basictools/CLog.h"

#include <fstream>

namespace Velbrin {

XMLReader::XMLReader(const std::string& path)
{
    if (!std::ifstream(path).is_open()) {
        VELBRIN_LOG_ERROR("gui", " File not found : ", path);
        return;
    }
    mDocument = std::make_unique<XMLDocument>();
    mRootNode = LoadXMLRootNode(path, mDocument.get(), mText);
    mValid = mRootNode != nullptr;
    if (!mValid)
        VELBRIN_LOG_ERROR("gui", " Error on opening XML file : ", path);
}

XMLReader::~XMLReader() = default;

} // namespace Velbrin

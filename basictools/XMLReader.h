#pragma once
// Owner of one parsed XML file: checks that the file exists, loads and parses it, and
// keeps the document, its text and its "rootnode" element alive as long as it lives.
#include "basictools/xml_tools.h"

#include <memory>
#include <string>

namespace Velbrin {

class XMLReader {
public:
    // Loads the file. A missing file or one without a "rootnode" element is logged on
    // "gui" and leaves the reader invalid; a syntax error throws the parse-error CException.
    explicit XMLReader(const std::string& path);
    virtual ~XMLReader();

    // The root node points into this reader's own document and text.
    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;

    bool mValid = false;
    std::unique_ptr<XMLDocument> mDocument;
    std::string mText;
    XMLNode* mRootNode = nullptr;
};

} // namespace Velbrin

#pragma once
// A heap-held XML document together with the text it was parsed from in place and
// its root element, so that the nodes stay valid for as long as the object lives.
#include "basictools/xml_tools.h"

#include <string>

namespace Velbrin {

class ParsedXMLDocument {
public:
    // Parses the text (moved in) with rapidxml's full flags when fullParse is set, its
    // default flags otherwise. A parse error throws the XML tools' parse-error
    // CException, with `name` standing for the file name.
    ParsedXMLDocument(std::string text, bool fullParse, std::string name);

    // The nodes point into this object: it is neither copied nor moved.
    ParsedXMLDocument(const ParsedXMLDocument&) = delete;
    ParsedXMLDocument& operator=(const ParsedXMLDocument&) = delete;

    XMLDocument& GetDocument() { return mDocument; }
    const XMLDocument& GetDocument() const { return mDocument; }
    // The first element of the document (after the XML declaration), or null when the
    // text holds no element.
    XMLNode* GetRootNode() const { return mRootNode; }
    const std::string& GetName() const { return mName; }

private:
    std::string mText;
    std::string mName;
    XMLDocument mDocument;
    XMLNode* mRootNode = nullptr;
};

} // namespace Velbrin

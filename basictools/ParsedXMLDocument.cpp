#include "basictools/ParsedXMLDocument.h"

namespace Velbrin {

ParsedXMLDocument::ParsedXMLDocument(std::string text, bool fullParse, std::string name)
    : mText(std::move(text)), mName(std::move(name))
{
    try {
        if (fullParse)
            mDocument.parse<rapidxml::parse_full>(mText.data());
        else
            mDocument.parse<rapidxml::parse_default>(mText.data());
    } catch (const rapidxml::parse_error& error) {
        ThrowXMLParseError(error, mText, mName);
    }
    // With full flags the declaration, comments and the like are nodes of their own: the
    // root is the first element.
    mRootNode = mDocument.first_node();
    while (mRootNode && mRootNode->type() != rapidxml::node_element)
        mRootNode = mRootNode->next_sibling();
}

} // namespace Velbrin

#pragma once
// The XML tools every file reader and writer of the system goes through: loading and
// parsing files in place, required/boolean/version attributes with the system's error
// texts, building and saving documents, and editing one element inside a file's text.
#include <rapidxml/rapidxml.hpp>

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Velbrin {

using XMLDocument = rapidxml::xml_document<char>;
using XMLNode = rapidxml::xml_node<char>;
using XMLAttribute = rapidxml::xml_attribute<char>;

class ParsedXMLDocument;

// Ids of the attributes of item-list files: 0 "item", 1 "path", 2 "id", 3 "name".
enum XMLAttributeId { kXMLAttributeItem = 0, kXMLAttributePath = 1, kXMLAttributeId = 2, kXMLAttributeName = 3 };

// ---- Reading attributes ---------------------------------------------------------------

// The attribute name of an id; an unknown id throws "Attribute name not defined for id N".
std::string GetAttributeNameFromId(int id);

// "Attribute (" + name + ") required not defined", prefixed by context + ": " when the
// context is not empty.
std::string RequiredAttributeMessage(std::string_view name, std::string_view context);

// The node's first attribute with exactly that name (an empty name takes the first
// attribute), else the fallback node's, else null. A null node throws
// "Node null when accessing to attribute " + name.
XMLAttribute* FindAttribute(std::string_view name, const XMLNode* node, const XMLNode* fallback = nullptr);

// "0"/"false" give false, "1"/"true" give true; anything else throws.
bool StringToBool(std::string_view text, std::string_view nodeName, std::string_view attributeName);
// StringToBool of an attribute found by the caller; null throws "Attribute empty for node ".
bool ReadBoolAttribute(const XMLAttribute* attribute, std::string_view nodeName);
// The value of the node's attribute; absent throws the required-attribute message (with
// the context, usually the element's name, in front when one is given).
std::string ReadRequiredAttribute(const XMLNode* node, std::string_view name, std::string_view context = {});
// Throws the required-attribute message, located at the caller's file and line, when
// the attribute is null.
void CheckRequiredAttribute(const XMLAttribute* attribute, const char* file, int line, std::string_view name,
                            std::string_view context);
// Splits the required "version" attribute "major.minor.patch"; returns true. Missing dots
// throw CException, unreadable numbers std::invalid_argument or std::out_of_range.
bool ReadVersionAttribute(const XMLNode* node, int& major, int& minor, int& patch);

// ---- Iterating children -----------------------------------------------------------------

// Forward range over the children of a node that carry one name, in document order; an
// empty name visits every child. for (XMLNode* param : ChildrenNamed(parent, "param")) ...
class ChildrenNamed {
public:
    class Iterator {
    public:
        using value_type = XMLNode*;
        using difference_type = std::ptrdiff_t;
        using reference = XMLNode*;
        using pointer = XMLNode**;
        using iterator_category = std::forward_iterator_tag;

        Iterator() = default;
        Iterator(XMLNode* node, std::string name) : mNode(node), mName(std::move(name)) {}

        XMLNode* operator*() const { return mNode; }
        Iterator& operator++();
        Iterator operator++(int)
        {
            Iterator previous = *this;
            ++*this;
            return previous;
        }
        bool operator==(const Iterator& other) const { return mNode == other.mNode; }

    private:
        XMLNode* mNode = nullptr;
        std::string mName;
    };

    ChildrenNamed(const XMLNode* parent, std::string_view name);
    Iterator begin() const { return Iterator(mFirst, mName); }
    Iterator end() const { return Iterator(); }

private:
    XMLNode* mFirst = nullptr;
    std::string mName;
};

// ---- Loading, creating and saving -------------------------------------------------------

// The whole file as one text; empty when it cannot be opened or sized. A short read is
// logged, and the bytes not read stay zero.
std::string ReadFileToString(const std::filesystem::path& path);

// Reads the file into `text` and parses it in place into `document` (default flags).
// False, document untouched, when the text is empty; a syntax error throws.
bool LoadXMLDocument(const std::filesystem::path& path, XMLDocument* document, std::string& text);
// Loads the file into a new ParsedXMLDocument (named after the path with forward
// slashes) held by `holder`. False, holder untouched, for an empty or unreadable file.
bool LoadXMLDocument(const std::filesystem::path& path, std::unique_ptr<ParsedXMLDocument>& holder);

// Throws "Failed to parse file: <file>\nwith message: \"<msg>\"\nat location: <excerpt>".
[[noreturn]] void ThrowXMLParseError(const rapidxml::parse_error& error, std::string_view text,
                                     const std::string& fileName);

// LoadXMLDocument, then the document's first "rootnode" child; null when either lacks.
XMLNode* LoadXMLRootNode(const std::filesystem::path& path, XMLDocument* document, std::string& text);
// Appends an XML declaration (version 1.0, encoding utf-8) and a "rootnode" element.
XMLNode* CreateXMLRootNode(XMLDocument* document);
// Prints the document (indented) to the file; false when it cannot be written. The file
// is written under a temporary name and renamed, so a failed save leaves the old file.
bool SaveXMLDocument(const std::filesystem::path& path, const XMLDocument* document);
// Parses a text into a new document named "<string>" (full flags on request).
std::unique_ptr<ParsedXMLDocument> ParseXMLString(std::string text, bool fullParse = false);

// ---- Building documents -----------------------------------------------------------------

using XMLAttributeList = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// Names and values are copied into the document's pool.
XMLNode* AddNode(XMLDocument& document, std::string_view name, XMLNode* parent);
XMLNode* AddNode(XMLDocument& document, std::string_view name, XMLNode* parent, XMLAttributeList attributes);
void AddAttribute(XMLDocument& document, XMLNode* node, std::string_view name, std::string_view value);
void AddAttributes(XMLDocument& document, XMLNode* node, XMLAttributeList attributes);

// Copies the source element's tree under `parent` with the given top name, resolving the
// named constants in every attribute value (when there are constants). Text is not copied.
XMLNode* CopyNodeTree(XMLDocument& document, std::string_view name, XMLNode* parent, const XMLNode* source,
                      const std::map<std::string, std::string>& constants);
// The node printed with rapidxml's default (indented) layout; empty for null.
std::string NodeToString(const XMLNode* node);

// ---- Style references and editing XML text in place -------------------------------------

// "title" of a "predefined-style" element, else the node's "predefined-style" attribute.
std::string GetPredefinedStyleName(const XMLNode* node);
// Position of the name followed by =" / = " / =" with blanks, tried in that order.
std::size_t FindAttributeInText(std::string_view text, std::string_view name);
// The quoted value after the name in raw XML text; stopAtColon ends it at a colon.
std::string GetAttributeValueInText(std::string_view text, std::string_view name, bool stopAtColon);
// Locates the source text of a titled element: begin at its '<', end just past its last
// '>'. Returns false (begin and end untouched) when it cannot be located.
bool FindNodeRangeInText(std::string_view text, const XMLNode* node, std::size_t from, std::size_t& begin,
                         std::size_t& end);
// Rewrites one titled element of an XML file with the node's printed form, keeping the
// rest of the file byte for byte. False when the element is not found or the file
// cannot be read or written.
bool ReplaceNodeInFile(const std::filesystem::path& path, const XMLNode* node);

} // namespace Velbrin

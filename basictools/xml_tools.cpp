#include "basictools/xml_tools.h"

#include "basictools/FileHelpers.h"
#include "basictools/StringHelpers.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/ParsedXMLDocument.h"
#include "basictools/StringHelpers.h"

#include <rapidxml/rapidxml_print.hpp>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace Velbrin {

namespace {

constexpr std::string_view kRootNodeName = "rootnode";

std::string_view NameOf(const XMLNode* node) { return {node->name(), node->name_size()}; }
std::string_view NameOf(const XMLAttribute* attribute) { return {attribute->name(), attribute->name_size()}; }
std::string_view ValueOf(const XMLAttribute* attribute) { return {attribute->value(), attribute->value_size()}; }

// A zero-terminated copy of the text in the document's memory pool.
char* PoolString(XMLDocument& document, std::string_view text)
{
    char* copy = document.allocate_string(nullptr, text.size() + 1);
    if (!text.empty())
        std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

XMLNode* FirstChild(const XMLNode* parent, std::string_view name)
{
    if (!parent)
        return nullptr;
    return name.empty() ? parent->first_node() : parent->first_node(name.data(), name.size());
}

// The value of an optional attribute, empty when absent.
std::string AttributeValueOrEmpty(const XMLNode* node, std::string_view name)
{
    const XMLAttribute* attribute = node->first_attribute(name.data(), name.size());
    return attribute ? std::string(ValueOf(attribute)) : std::string();
}

} // namespace

// ---- Reading attributes ---------------------------------------------------------------

std::string GetAttributeNameFromId(int id)
{
    switch (id) {
    case kXMLAttributeItem: return "item";
    case kXMLAttributePath: return "path";
    case kXMLAttributeId: return "id";
    case kXMLAttributeName: return "name";
    default: VELBRIN_THROW("Attribute name not defined for id " + std::to_string(id));
    }
}

std::string RequiredAttributeMessage(std::string_view name, std::string_view context)
{
    std::string message;
    if (!context.empty()) {
        message += context;
        message += ": ";
    }
    message += "Attribute (";
    message += name;
    message += ") required not defined";
    return message;
}

XMLAttribute* FindAttribute(std::string_view name, const XMLNode* node, const XMLNode* fallback)
{
    if (!node)
        VELBRIN_THROW("Node null when accessing to attribute " + std::string(name));
    for (const XMLNode* candidate : {node, fallback}) {
        if (!candidate)
            continue;
        XMLAttribute* attribute =
            name.empty() ? candidate->first_attribute() : candidate->first_attribute(name.data(), name.size());
        if (attribute)
            return attribute;
    }
    return nullptr;
}

bool StringToBool(std::string_view text, std::string_view nodeName, std::string_view attributeName)
{
    if (text == "0" || text == "false")
        return false;
    if (text == "1" || text == "true")
        return true;
    VELBRIN_THROW("Invalid argument for attribute " + std::string(attributeName) + " in node " + std::string(nodeName)
                  + ": required one of 0, false, 1, true instead of : " + std::string(text));
}

bool ReadBoolAttribute(const XMLAttribute* attribute, std::string_view nodeName)
{
    if (!attribute)
        VELBRIN_THROW("Attribute empty for node " + std::string(nodeName));
    return StringToBool(ValueOf(attribute), nodeName, NameOf(attribute));
}

std::string ReadRequiredAttribute(const XMLNode* node, std::string_view name, std::string_view context)
{
    const XMLAttribute* attribute = FindAttribute(name, node);
    if (!attribute)
        VELBRIN_THROW(RequiredAttributeMessage(name, context));
    return std::string(ValueOf(attribute));
}

void CheckRequiredAttribute(const XMLAttribute* attribute, const char* file, int line, std::string_view name,
                            std::string_view context)
{
    if (!attribute)
        throw CException(RequiredAttributeMessage(name, context), file, line);
}

bool ReadVersionAttribute(const XMLNode* node, int& major, int& minor, int& patch)
{
    const std::string version = ReadRequiredAttribute(node, "version");
    const std::size_t first = version.find('.');
    if (first == std::string::npos)
        VELBRIN_THROW("Version without . : " + version);
    const std::size_t second = version.find('.', first + 1);
    if (second == std::string::npos)
        VELBRIN_THROW("Version without 2 . : " + version);
    major = ParseDecimalInt(version.substr(0, first));
    minor = ParseDecimalInt(version.substr(first + 1, second - first - 1));
    patch = ParseDecimalInt(version.substr(second + 1));
    return true;
}

// ---- Iterating children -----------------------------------------------------------------

ChildrenNamed::ChildrenNamed(const XMLNode* parent, std::string_view name)
    : mFirst(FirstChild(parent, name)), mName(name)
{
}

ChildrenNamed::Iterator& ChildrenNamed::Iterator::operator++()
{
    if (mNode)
        mNode = mName.empty() ? mNode->next_sibling() : mNode->next_sibling(mName.data(), mName.size());
    return *this;
}

// ---- Loading, creating and saving -------------------------------------------------------

std::string ReadFileToString(const std::filesystem::path& path)
{
    std::error_code error;
    // A folder opens like a file on this platform but has no size to read.
    if (std::filesystem::is_directory(path, error))
        return {};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        return {};
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), size);
    if (in.gcount() < size) {
        // The text keeps the size taken at the start; the bytes not read stay zero.
        if (in.eof())
            VELBRIN_LOG_ERROR("description", "Unexpected end of file while reading: ", path.string());
        else
            VELBRIN_LOG_ERROR("description", "Error reading: ", path.string());
    }
    return text;
}

bool LoadXMLDocument(const std::filesystem::path& path, XMLDocument* document, std::string& text)
{
    text = ReadFileToString(path);
    if (text.empty())
        return false;
    try {
        document->parse<rapidxml::parse_default>(text.data());
    } catch (const rapidxml::parse_error& error) {
        ThrowXMLParseError(error, text, path.string());
    }
    return true;
}

bool LoadXMLDocument(const std::filesystem::path& path, std::unique_ptr<ParsedXMLDocument>& holder)
{
    std::string text = ReadFileToString(path);
    if (text.empty())
        return false;
    std::string name = path.string();
    for (char& c : name) {
        if (c == '\\')
            c = '/';
    }
    holder = std::make_unique<ParsedXMLDocument>(std::move(text), false, std::move(name));
    return true;
}

void ThrowXMLParseError(const rapidxml::parse_error& error, std::string_view text, const std::string& fileName)
{
    // The excerpt runs from where the parser stopped: at most 100 characters, up to a
    // NUL or a line feed, the end of the text, or the first '>' (included).
    std::string excerpt;
    const char* where = error.where<char>();
    const char* textEnd = text.data() + text.size();
    if (where && where >= text.data() && where <= textEnd) {
        for (const char* c = where; c < textEnd && excerpt.size() < 100; ++c) {
            if (*c == '\0' || *c == '\n')
                break;
            excerpt += *c;
            if (*c == '>')
                break;
        }
    }
    VELBRIN_THROW("Failed to parse file: " + fileName + "\nwith message: \"" + error.what() + "\"\nat location: "
                  + excerpt);
}

XMLNode* LoadXMLRootNode(const std::filesystem::path& path, XMLDocument* document, std::string& text)
{
    if (!LoadXMLDocument(path, document, text))
        return nullptr;
    return document->first_node(kRootNodeName.data(), kRootNodeName.size());
}

XMLNode* CreateXMLRootNode(XMLDocument* document)
{
    if (!document)
        return nullptr;
    XMLNode* declaration = document->allocate_node(rapidxml::node_declaration);
    document->append_node(declaration);
    AddAttributes(*document, declaration, {{"version", "1.0"}, {"encoding", "utf-8"}});
    return AddNode(*document, kRootNodeName, document);
}

bool SaveXMLDocument(const std::filesystem::path& path, const XMLDocument* document)
{
    if (!document)
        return false;
    std::string printed;
    rapidxml::print(std::back_inserter(printed), *document, 0);
    return WriteFileAtomically(path, printed);
}

std::unique_ptr<ParsedXMLDocument> ParseXMLString(std::string text, bool fullParse)
{
    return std::make_unique<ParsedXMLDocument>(std::move(text), fullParse, "<string>");
}

// ---- Building documents -----------------------------------------------------------------

XMLNode* AddNode(XMLDocument& document, std::string_view name, XMLNode* parent)
{
    XMLNode* node = document.allocate_node(rapidxml::node_element, PoolString(document, name), nullptr, name.size());
    if (parent)
        parent->append_node(node);
    return node;
}

XMLNode* AddNode(XMLDocument& document, std::string_view name, XMLNode* parent, XMLAttributeList attributes)
{
    XMLNode* node = AddNode(document, name, parent);
    AddAttributes(document, node, attributes);
    return node;
}

void AddAttribute(XMLDocument& document, XMLNode* node, std::string_view name, std::string_view value)
{
    node->append_attribute(document.allocate_attribute(PoolString(document, name), PoolString(document, value),
                                                       name.size(), value.size()));
}

void AddAttributes(XMLDocument& document, XMLNode* node, XMLAttributeList attributes)
{
    for (const auto& [name, value] : attributes)
        AddAttribute(document, node, name, value);
}

XMLNode* CopyNodeTree(XMLDocument& document, std::string_view name, XMLNode* parent, const XMLNode* source,
                      const std::map<std::string, std::string>& constants)
{
    XMLNode* copy = AddNode(document, name, parent);
    for (const XMLAttribute* attribute = source->first_attribute(); attribute; attribute = attribute->next_attribute()) {
        const std::string_view value = ValueOf(attribute);
        if (constants.empty())
            AddAttribute(document, copy, NameOf(attribute), value);
        else
            AddAttribute(document, copy, NameOf(attribute), ResolveConstants(std::string(value), constants));
    }
    // Only elements are copied: the text of data nodes is not part of a template.
    for (const XMLNode* child = source->first_node(); child; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element)
            CopyNodeTree(document, NameOf(child), copy, child, constants);
    }
    return copy;
}

std::string NodeToString(const XMLNode* node)
{
    std::string printed;
    if (node)
        rapidxml::print(std::back_inserter(printed), *node, 0);
    return printed;
}

// ---- Style references and editing XML text in place -------------------------------------

std::string GetPredefinedStyleName(const XMLNode* node)
{
    if (!node)
        return {};
    if (NameOf(node) == "predefined-style")
        return AttributeValueOrEmpty(node, "title");
    return AttributeValueOrEmpty(node, "predefined-style");
}

std::size_t FindAttributeInText(std::string_view text, std::string_view name)
{
    static constexpr std::string_view kAssignments[] = {"=\"", "= \"", " =\"", " = \""};
    for (const std::string_view assignment : kAssignments) {
        std::string pattern(name);
        pattern += assignment;
        const std::size_t position = text.find(pattern);
        if (position != std::string_view::npos)
            return position;
    }
    return std::string::npos;
}

std::string GetAttributeValueInText(std::string_view text, std::string_view name, bool stopAtColon)
{
    if (text.empty() || name.empty())
        return {};
    const std::size_t position = FindAttributeInText(text, name);
    if (position == std::string::npos)
        return {};
    const std::size_t open = text.find('"', position);
    if (open == std::string_view::npos)
        return {};
    std::size_t close = text.find('"', open + 1);
    if (stopAtColon) {
        const std::size_t colon = text.find(':', open + 1);
        if (colon < close)
            close = colon;
    }
    return std::string(text.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
}

bool FindNodeRangeInText(std::string_view text, const XMLNode* node, std::size_t from, std::size_t& begin,
                         std::size_t& end)
{
    if (!node)
        return false;
    const XMLAttribute* title = node->first_attribute("title");
    if (!title)
        return false;
    const std::string pattern = "title=\"" + std::string(ValueOf(title)) + "\"";
    const std::size_t match = text.find(pattern, from);
    if (match == std::string_view::npos)
        return false;
    const std::size_t open = text.rfind('<', match);
    if (open == std::string_view::npos)
        return false;
    std::size_t close;
    if (node->first_node()) {
        // The element ends with the closing tag that follows its last child (rapidxml's
        // last_node may only be asked of a node that has children).
        const XMLNode* lastChild = node->last_node();
        std::size_t childBegin = 0;
        std::size_t childEnd = 0;
        if (!FindNodeRangeInText(text, lastChild, open + 1, childBegin, childEnd))
            return false;
        close = text.find('>', childEnd);
        if (close == std::string_view::npos)
            return false;
        ++close;
    } else {
        close = text.find("/>", open);
        if (close == std::string_view::npos)
            return false;
        close += 2;
    }
    begin = open;
    end = close;
    return true;
}

bool ReplaceNodeInFile(const std::filesystem::path& path, const XMLNode* node)
{
    if (!node)
        return false;
    std::string text = ReadFileToString(path);
    if (text.empty())
        return false;
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!FindNodeRangeInText(text, node, 0, begin, end))
        return false;
    // The character after the element's last '>' (normally its line feed) goes too: the
    // printed element ends with a line feed of its own.
    text.replace(begin, end - begin + 1, NodeToString(node));
    return WriteFileAtomically(path, text);
}

} // namespace Velbrin

#include "basictools/CException.h"
#include "basictools/ParsedXMLDocument.h"
#include "basictools/xml_tools.h"

#include "XMLTestHelpers.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Velbrin;
using Velbrin::Testing::ThrownMessage;
using Velbrin::Testing::ReadFile;
using Velbrin::Testing::TempFolder;
using Velbrin::Testing::WriteTestFile;

namespace {

std::string Attr(const XMLAttribute* a) { return a ? std::string(a->value(), a->value_size()) : "<null>"; }

} // namespace

TEST(XMLTools, AttributeNamesFromIds)
{
    EXPECT_EQ(GetAttributeNameFromId(0), "item");
    EXPECT_EQ(GetAttributeNameFromId(1), "path");
    EXPECT_EQ(GetAttributeNameFromId(2), "id");
    EXPECT_EQ(GetAttributeNameFromId(3), "name");
    EXPECT_EQ(ThrownMessage([] { GetAttributeNameFromId(4); }), "Attribute name not defined for id 4");
    EXPECT_EQ(ThrownMessage([] { GetAttributeNameFromId(-1); }), "Attribute name not defined for id -1");
}

TEST(XMLTools, StringToBool)
{
    EXPECT_TRUE(StringToBool("true", "n", "a"));
    EXPECT_FALSE(StringToBool("false", "n", "a"));
    EXPECT_FALSE(StringToBool("0", "n", "a"));
    EXPECT_TRUE(StringToBool("1", "n", "a"));
    for (const char* bad : {"TRUE", "True", "", "1 ", " 0", "2", "yes"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ThrownMessage([&] { StringToBool(bad, "knob", "visible"); }),
                  std::string("Invalid argument for attribute visible in node knob: required one of 0, false, 1, "
                              "true instead of : ")
                      + bad);
    }
}

TEST(XMLTools, RequiredAndBooleanAttributes)
{
    auto parsed = ParseXMLString(R"(<knob name="K1" visible="true" flag="nope" empty=""/>)");
    XMLNode* knob = parsed->GetRootNode();
    ASSERT_NE(knob, nullptr);

    EXPECT_EQ(ReadRequiredAttribute(knob, "name"), "K1");
    EXPECT_EQ(ReadRequiredAttribute(knob, "empty"), "");
    EXPECT_EQ(ReadRequiredAttribute(knob, ""), "K1"); // an empty name takes the first attribute
    EXPECT_EQ(ThrownMessage([&] { ReadRequiredAttribute(knob, "size"); }), "Attribute (size) required not defined");
    EXPECT_EQ(ThrownMessage([&] { ReadRequiredAttribute(knob, "Name"); }), "Attribute (Name) required not defined");
    EXPECT_EQ(ThrownMessage([&] { ReadRequiredAttribute(knob, "size", "knob"); }),
              "knob: Attribute (size) required not defined");

    EXPECT_TRUE(ReadBoolAttribute(FindAttribute("visible", knob), "knob"));
    EXPECT_EQ(ThrownMessage([&] { ReadBoolAttribute(FindAttribute("missing", knob), "knob"); }),
              "Attribute empty for node knob");
    EXPECT_EQ(ThrownMessage([&] { ReadBoolAttribute(FindAttribute("flag", knob), "knob"); }),
              "Invalid argument for attribute flag in node knob: required one of 0, false, 1, true instead of : nope");

    EXPECT_EQ(RequiredAttributeMessage("x", ""), "Attribute (x) required not defined");
    EXPECT_EQ(RequiredAttributeMessage("x", "slider"), "slider: Attribute (x) required not defined");

    EXPECT_NO_THROW(CheckRequiredAttribute(FindAttribute("name", knob), "f.cpp", 3, "name", "knob"));
    try {
        CheckRequiredAttribute(FindAttribute("size", knob), "caller.cpp", 42, "size", "knob");
        FAIL();
    } catch (const CException& e) {
        EXPECT_STREQ(e.what(), "knob: Attribute (size) required not defined(caller.cpp:42)");
    }
}

TEST(XMLTools, FindAttributeOnElementThenStyle)
{
    auto parsed = ParseXMLString(R"(<r><knob a="1" b="2" a="3"/><style b="20" c="30"/></r>)");
    const XMLNode* knob = parsed->GetRootNode()->first_node("knob");
    const XMLNode* style = parsed->GetRootNode()->first_node("style");
    EXPECT_EQ(Attr(FindAttribute("a", knob, style)), "1"); // the first of that name
    EXPECT_EQ(Attr(FindAttribute("b", knob, style)), "2");
    EXPECT_EQ(Attr(FindAttribute("c", knob, style)), "30");
    EXPECT_EQ(Attr(FindAttribute("c", knob, nullptr)), "<null>");
    EXPECT_EQ(Attr(FindAttribute("d", knob, style)), "<null>");
    EXPECT_EQ(Attr(FindAttribute("", knob, style)), "1");
    EXPECT_EQ(ThrownMessage([&] { FindAttribute("c", nullptr, style); }), "Node null when accessing to attribute c");
}

TEST(XMLTools, ReadVersionAttribute)
{
    struct Case {
        const char* xml;
        int major, minor, patch;
    };
    for (const Case& c : {Case{R"(<r version="2.10.7"/>)", 2, 10, 7}, Case{R"(<r version="1.2.3.4"/>)", 1, 2, 3},
                          Case{R"(<r version=" 1.+2.-3x"/>)", 1, 2, -3}}) {
        SCOPED_TRACE(c.xml);
        auto parsed = ParseXMLString(c.xml);
        int major = -9, minor = -9, patch = -9;
        EXPECT_TRUE(ReadVersionAttribute(parsed->GetRootNode(), major, minor, patch));
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
        EXPECT_EQ(patch, c.patch);
    }

    int major = -9, minor = -9, patch = -9;
    auto twoParts = ParseXMLString(R"(<r version="2.10"/>)");
    EXPECT_EQ(ThrownMessage([&] { ReadVersionAttribute(twoParts->GetRootNode(), major, minor, patch); }),
              "Version without 2 . : 2.10");
    auto onePart = ParseXMLString(R"(<r version="2"/>)");
    EXPECT_EQ(ThrownMessage([&] { ReadVersionAttribute(onePart->GetRootNode(), major, minor, patch); }),
              "Version without . : 2");
    auto missing = ParseXMLString(R"(<r/>)");
    EXPECT_EQ(ThrownMessage([&] { ReadVersionAttribute(missing->GetRootNode(), major, minor, patch); }),
              "Attribute (version) required not defined");
    EXPECT_EQ(major, -9);

    // Outputs already converted keep their new values.
    auto badMinor = ParseXMLString(R"(<r version="4.x.1"/>)");
    try {
        ReadVersionAttribute(badMinor->GetRootNode(), major, minor, patch);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "invalid stoi argument");
    }
    EXPECT_EQ(major, 4);
    EXPECT_EQ(minor, -9);
    auto tooLarge = ParseXMLString(R"(<r version="1.2.99999999999"/>)");
    try {
        ReadVersionAttribute(tooLarge->GetRootNode(), major, minor, patch);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "stoi argument out of range");
    }
    EXPECT_EQ(minor, 2);
}

TEST(XMLTools, ChildrenNamed)
{
    auto parsed = ParseXMLString(R"(<r><param n="1"/><other n="2"/><param n="3"/></r>)");
    const XMLNode* root = parsed->GetRootNode();
    std::string seen;
    for (XMLNode* child : ChildrenNamed(root, "param"))
        seen += Attr(child->first_attribute("n"));
    EXPECT_EQ(seen, "13");
    seen.clear();
    for (XMLNode* child : ChildrenNamed(root, ""))
        seen += Attr(child->first_attribute("n"));
    EXPECT_EQ(seen, "123");
    EXPECT_EQ(ChildrenNamed(root, "none").begin(), ChildrenNamed(root, "none").end());
    EXPECT_EQ(ChildrenNamed(nullptr, "param").begin(), ChildrenNamed(nullptr, "param").end());
}

TEST(XMLTools, ReadFileToString)
{
    TempFolder folder;
    const std::string bytes("a\0b\r\nc", 6);
    EXPECT_EQ(ReadFileToString(WriteTestFile(folder, "bin", bytes)), bytes);
    EXPECT_EQ(ReadFileToString(folder.Path() / "missing"), "");
    EXPECT_EQ(ReadFileToString(folder.Path()), "");
    EXPECT_EQ(ReadFileToString(WriteTestFile(folder, "empty", "")), "");
    // Narrow texts are paths too.
    EXPECT_EQ(ReadFileToString((folder.Path() / "bin").string()), bytes);
}

TEST(XMLTools, LoadXMLDocumentAndRootNode)
{
    TempFolder folder;
    XMLDocument document;
    std::string text = "unchanged";
    EXPECT_FALSE(LoadXMLDocument(WriteTestFile(folder, "empty.xml", ""), &document, text));
    EXPECT_EQ(document.first_node(), nullptr);
    EXPECT_EQ(LoadXMLRootNode(folder.Path() / "missing.xml", &document, text), nullptr);

    const auto other = WriteTestFile(folder, "other.xml", "<?xml version=\"1.0\"?>\n<notroot a=\"1\"/>\n");
    EXPECT_TRUE(LoadXMLDocument(other, &document, text));
    EXPECT_EQ(LoadXMLRootNode(other, &document, text), nullptr);

    const auto good = WriteTestFile(folder, "good.xml", "<?xml version=\"1.0\"?>\n<rootnode><item path=\"p\"/></rootnode>\n");
    XMLNode* root = LoadXMLRootNode(good, &document, text);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(std::string(root->name()), "rootnode");
    EXPECT_EQ(Attr(root->first_node("item")->first_attribute("path")), "p");
}

TEST(XMLTools, ParseErrorsCarryFileMessageAndExcerpt)
{
    TempFolder folder;
    XMLDocument document;
    std::string text;

    const auto beforeBracket = WriteTestFile(folder, "a.xml", "<rootnode><a x=1/></rootnode>");
    EXPECT_EQ(ThrownMessage([&] { LoadXMLDocument(beforeBracket, &document, text); }),
              "Failed to parse file: " + beforeBracket.string()
                  + "\nwith message: \"expected ' or \"\"\nat location: 1/>");

    // A long line: 100 characters at most, stopping before the line feed.
    const std::string longValue(150, 'y');
    const auto longLine = WriteTestFile(folder, "b.xml", "<rootnode><a x=" + longValue + "\n/></rootnode>");
    EXPECT_EQ(ThrownMessage([&] { LoadXMLDocument(longLine, &document, text); }),
              "Failed to parse file: " + longLine.string() + "\nwith message: \"expected ' or \"\"\nat location: "
                  + std::string(100, 'y'));
    const auto shortLine = WriteTestFile(folder, "c.xml", "<rootnode><a x=yy\n/></rootnode>");
    EXPECT_EQ(ThrownMessage([&] { LoadXMLDocument(shortLine, &document, text); }),
              "Failed to parse file: " + shortLine.string() + "\nwith message: \"expected ' or \"\"\nat location: yy");

    // Strings are named "<string>".
    const std::string fromString = ThrownMessage([] { ParseXMLString("<a><b></a"); });
    EXPECT_EQ(fromString.rfind("Failed to parse file: <string>\nwith message: \"", 0), 0u) << fromString;
}

TEST(XMLTools, ParseXMLStringRootAndFlags)
{
    auto plain = ParseXMLString("<?xml version=\"1.0\"?><!-- c --><top a=\"1\"><x/></top>");
    ASSERT_NE(plain->GetRootNode(), nullptr);
    EXPECT_EQ(std::string(plain->GetRootNode()->name()), "top");
    EXPECT_EQ(plain->GetName(), "<string>");

    auto full = ParseXMLString("<?xml version=\"1.0\"?><!-- c --><top a=\"1\"><x/></top>", true);
    ASSERT_NE(full->GetRootNode(), nullptr);
    EXPECT_EQ(std::string(full->GetRootNode()->name()), "top");
    EXPECT_EQ(full->GetDocument().first_node()->type(), rapidxml::node_declaration);

    // Only the full flags check that closing tags match.
    EXPECT_NO_THROW(ParseXMLString("<a></b>"));
    EXPECT_THROW(ParseXMLString("<a></b>", true), CException);

    EXPECT_EQ(ParseXMLString("")->GetRootNode(), nullptr);
}

TEST(XMLTools, LoadIntoParsedDocumentHolder)
{
    TempFolder folder;
    std::unique_ptr<ParsedXMLDocument> holder;
    EXPECT_FALSE(LoadXMLDocument(WriteTestFile(folder, "empty.xml", ""), holder));
    EXPECT_FALSE(LoadXMLDocument(folder.Path() / "missing.xml", holder));
    EXPECT_EQ(holder, nullptr);
    const auto path = WriteTestFile(folder, "ui.xml", "<rootnode><components/></rootnode>");
    ASSERT_TRUE(LoadXMLDocument(path, holder));
    ASSERT_NE(holder->GetRootNode(), nullptr);
    EXPECT_EQ(std::string(holder->GetRootNode()->name()), "rootnode");
    EXPECT_EQ(holder->GetName(), path.generic_string());
}

TEST(XMLTools, CreateAndSaveDocument)
{
    TempFolder folder;
    EXPECT_EQ(CreateXMLRootNode(nullptr), nullptr);
    EXPECT_FALSE(SaveXMLDocument(folder.Path() / "x.xml", nullptr));

    XMLDocument document;
    XMLNode* root = CreateXMLRootNode(&document);
    ASSERT_NE(root, nullptr);
    const auto path = folder.Path() / "created.xml";
    ASSERT_TRUE(SaveXMLDocument(path, &document));
    EXPECT_EQ(ReadFile(path), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode/>\n\n");

    {
        std::string name = "item";
        std::string value = "a&b";
        XMLNode* item = AddNode(document, name, root, {{"path", value}, {"id", "7"}});
        AddAttribute(document, item, "name", "N");
        AddAttributes(document, item, {{"z", "1"}, {"y", "2"}});
        name.assign("overwritten");
        value.assign("overwritten");
        AddNode(document, "child", item);
    }
    ASSERT_TRUE(SaveXMLDocument(path, &document));
    EXPECT_EQ(ReadFile(path), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n"
                                          "\t<item path=\"a&amp;b\" id=\"7\" name=\"N\" z=\"1\" y=\"2\">\n"
                                          "\t\t<child/>\n\t</item>\n</rootnode>\n\n");
    // Only the saved file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    // A file that cannot be written gives false and leaves nothing behind.
    EXPECT_FALSE(SaveXMLDocument(folder.Path() / "no" / "such" / "folder.xml", &document));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(XMLTools, NodeToString)
{
    EXPECT_EQ(NodeToString(nullptr), "");
    auto parsed = ParseXMLString(R"(<a x="1"><b/></a>)");
    EXPECT_EQ(NodeToString(parsed->GetRootNode()), "<a x=\"1\">\n\t<b/>\n</a>\n");
}

TEST(XMLTools, PredefinedStyleName)
{
    auto parsed = ParseXMLString(R"(<r><predefined-style title="Knob" predefined-style="Base"/>
                                       <knob predefined-style="Knob" title="K1"/><knob/></r>)");
    const XMLNode* style = parsed->GetRootNode()->first_node("predefined-style");
    const XMLNode* knob = parsed->GetRootNode()->first_node("knob");
    EXPECT_EQ(GetPredefinedStyleName(style), "Knob");
    EXPECT_EQ(GetPredefinedStyleName(knob), "Knob");
    EXPECT_EQ(GetPredefinedStyleName(knob->next_sibling("knob")), "");
    EXPECT_EQ(GetPredefinedStyleName(nullptr), "");
}

TEST(XMLTools, AttributeValuesInRawText)
{
    struct Case {
        const char* text;
        const char* value;
    };
    for (const Case& c : {Case{R"(<a title="K1"/>)", "K1"}, Case{R"(<a title= "K1"/>)", "K1"},
                          Case{R"(<a title ="K1"/>)", "K1"}, Case{R"(<a title = "K1"/>)", "K1"},
                          Case{R"(<a name="x"/>)", ""}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetAttributeValueInText(c.text, "title", false), c.value);
    }
    EXPECT_EQ(GetAttributeValueInText(R"(<a title="Knob:Left"/>)", "title", true), "Knob");
    EXPECT_EQ(GetAttributeValueInText(R"(<a title="Knob:Left"/>)", "title", false), "Knob:Left");
    EXPECT_EQ(GetAttributeValueInText("", "title", false), "");
    EXPECT_EQ(GetAttributeValueInText(R"(<a title="x"/>)", "", false), "");
    // The forms are tried in order, whatever their place in the text.
    EXPECT_EQ(FindAttributeInText(R"(<a t = "1" t="2"/>)", "t"), 11u);
    EXPECT_EQ(FindAttributeInText(R"(<a t="1"/>)", "u"), std::string::npos);
}

TEST(XMLTools, ReplaceNodeInFileKeepsTheRestOfTheFile)
{
    TempFolder folder;
    const std::string head = "<?xml version=\"1.0\"?>\r\n<rootnode>\n  <!-- keep   me -->\n  ";
    const std::string tail = "  <predefined-style title=\"Other\"   a=\"1\"/>\n</rootnode>\n";
    const auto path = WriteTestFile(folder, "styles.xml", head + "<predefined-style title=\"Knob\"  color=\"red\" />\n" + tail);

    auto edited = ParseXMLString(R"(<predefined-style title="Knob" color="blue"/>)");
    ASSERT_TRUE(ReplaceNodeInFile(path, edited->GetRootNode()));
    EXPECT_EQ(ReadFile(path), head + "<predefined-style title=\"Knob\" color=\"blue\"/>\n" + tail);

    // An element with children ends at its own closing tag.
    const std::string nested = "<rootnode>\n<style title=\"S\">\n  <part title=\"P1\"/>\n  <part title=\"P2\" />\n"
                               "</style>\n<style title=\"T\"/>\n</rootnode>\n";
    const auto nestedPath = WriteTestFile(folder, "nested.xml", nested);
    auto replacement = ParseXMLString(R"(<style title="S" x="1"><part title="P2"/></style>)");
    std::size_t begin = 0, end = 0;
    ASSERT_TRUE(FindNodeRangeInText(nested, replacement->GetRootNode(), 0, begin, end));
    EXPECT_EQ(nested.substr(begin, end - begin), nested.substr(11, nested.find("</style>") + 8 - 11));
    ASSERT_TRUE(ReplaceNodeInFile(nestedPath, replacement->GetRootNode()));
    EXPECT_EQ(ReadFile(nestedPath),
              "<rootnode>\n<style title=\"S\" x=\"1\">\n\t<part title=\"P2\"/>\n</style>\n<style title=\"T\"/>\n"
              "</rootnode>\n");

    // Not located: nothing is written.
    auto unknown = ParseXMLString(R"(<style title="Nope"/>)");
    const std::string before = ReadFile(nestedPath);
    EXPECT_FALSE(ReplaceNodeInFile(nestedPath, unknown->GetRootNode()));
    auto untitled = ParseXMLString(R"(<style/>)");
    EXPECT_FALSE(ReplaceNodeInFile(nestedPath, untitled->GetRootNode()));
    EXPECT_FALSE(ReplaceNodeInFile(nestedPath, nullptr));
    EXPECT_FALSE(ReplaceNodeInFile(WriteTestFile(folder, "empty.xml", ""), edited->GetRootNode()));
    EXPECT_EQ(ReadFile(nestedPath), before);
}

TEST(XMLTools, CopyNodeTreeResolvesConstantsInAttributes)
{
    auto source = ParseXMLString(R"(<template w="W" label="x_W_H" plain="W*2">text<child h="H"><leaf a="A"/></child>tail<other/></template>)");
    XMLDocument document;
    XMLNode* root = CreateXMLRootNode(&document);
    const std::map<std::string, std::string> constants{{"A", "B"}, {"B", "5"}, {"H", "10"}, {"W", "20"}};

    XMLNode* copy = CopyNodeTree(document, "knob", root, source->GetRootNode(), constants);
    EXPECT_EQ(copy->parent(), root);
    EXPECT_EQ(NodeToString(copy), "<knob w=\"20\" label=\"x_20_10\" plain=\"20*2\">\n"
                                  "\t<child h=\"10\">\n\t\t<leaf a=\"B\"/>\n\t</child>\n\t<other/>\n</knob>\n");

    // Without constants the values are copied as they are.
    XMLNode* unchanged = CopyNodeTree(document, "raw", nullptr, source->GetRootNode(), {});
    EXPECT_EQ(unchanged->parent(), nullptr);
    EXPECT_EQ(NodeToString(unchanged), "<raw w=\"W\" label=\"x_W_H\" plain=\"W*2\">\n"
                                       "\t<child h=\"H\">\n\t\t<leaf a=\"A\"/>\n\t</child>\n\t<other/>\n</raw>\n");
    // The copy lives in the document's pool, independent of the source.
    source.reset();
    EXPECT_EQ(std::string(root->first_node("knob")->first_attribute("w")->value()), "20");
}

namespace {

class XMLToolsLogTest : public Velbrin::Testing::CollectingLogFixture {
protected:
    void SetUp() override
    {
        CollectingLogFixture::SetUp();
        ConfigureCollecting("description debug\n");
    }
};

} // namespace

TEST_F(XMLToolsLogTest, ShortReadIsLoggedAndKeepsTheSize)
{
    // Kernel attribute files announce a size of a page but hold a short text.
    const std::filesystem::path shortFile = "/sys/kernel/mm/transparent_hugepage/enabled";
    std::error_code error;
    if (std::filesystem::file_size(shortFile, error) != 4096 || error)
        GTEST_SKIP() << "no kernel attribute file to read";
    const std::string text = ReadFileToString(shortFile);
    ASSERT_EQ(text.size(), 4096u);
    EXPECT_EQ(text.back(), '\0');
    const auto lines = LinesWith("Unexpected end of file while reading: " + shortFile.string());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("| description | error   | "), std::string::npos) << lines[0];

    // An ordinary file reads whole without a line.
    ReadFileToString(WriteTestFile(mRoot, "whole.txt", "abc"));
    EXPECT_EQ(LinesWith("reading").size(), 1u);
}

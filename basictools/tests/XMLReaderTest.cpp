#include "basictools/CException.h"
#include "basictools/XMLReader.h"

#include "XMLTestHelpers.h"

#include <gtest/gtest.h>

using namespace Velbrin;
using Velbrin::Testing::WriteTestFile;

namespace {

// The log writes every "gui" line into a file and hands them to a collecting sink.
class XMLReaderTest : public Velbrin::Testing::CollectingLogFixture {
protected:
    void SetUp() override
    {
        CollectingLogFixture::SetUp();
        ConfigureCollecting("gui debug\n");
    }
};

} // namespace

TEST_F(XMLReaderTest, MissingFileIsLoggedAndInvalid)
{
    const std::string path = mRoot / "missing.xml";
    XMLReader reader(path);
    EXPECT_FALSE(reader.mValid);
    EXPECT_EQ(reader.mDocument, nullptr);
    EXPECT_EQ(reader.mRootNode, nullptr);
    const auto lines = LinesWith(" File not found : " + path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("| gui         | error   | XMLReader.cpp:"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(" [XMLReader]  File not found : " + path + "\n"), std::string::npos) << lines[0];
}

TEST_F(XMLReaderTest, FilesWithoutRootNodeAreLoggedAndInvalid)
{
    const std::string empty = WriteTestFile(mRoot, "empty.xml", "").string();
    const std::string other =
        WriteTestFile(mRoot, "other.xml", "<?xml version=\"1.0\"?>\n<other><rootnode/></other>\n").string();
    for (const std::string& path : {empty, other}) {
        SCOPED_TRACE(path);
        XMLReader reader(path);
        EXPECT_FALSE(reader.mValid);
        EXPECT_EQ(reader.mRootNode, nullptr);
        const auto lines = LinesWith(" Error on opening XML file : " + path);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("| gui         | error   | "), std::string::npos) << lines[0];
    }
    EXPECT_TRUE(LinesWith("File not found").empty());
}

TEST_F(XMLReaderTest, ValidFileKeepsDocumentAndRoot)
{
    const std::string path =
        WriteTestFile(mRoot, "list.xml",
                      "<?xml version=\"1.0\"?>\n<rootnode><item path=\"a.xml\"/><item path=\"b.xml\"/></rootnode>\n")
            .string();
    XMLReader reader(path);
    ASSERT_TRUE(reader.mValid);
    ASSERT_NE(reader.mDocument, nullptr);
    ASSERT_NE(reader.mRootNode, nullptr);
    EXPECT_EQ(std::string(reader.mRootNode->name()), "rootnode");
    std::string paths;
    for (XMLNode* node : ChildrenNamed(reader.mRootNode, GetAttributeNameFromId(kXMLAttributeItem)))
        paths += ReadRequiredAttribute(node, GetAttributeNameFromId(kXMLAttributePath)) + ";";
    EXPECT_EQ(paths, "a.xml;b.xml;");
    EXPECT_TRUE(LinesWith("XML").empty());
}

TEST_F(XMLReaderTest, SyntaxErrorThrows)
{
    const std::string path = WriteTestFile(mRoot, "broken.xml", "<rootnode><a x=1/></rootnode>").string();
    try {
        XMLReader reader(path);
        FAIL() << "no exception";
    } catch (const CException& e) {
        EXPECT_EQ(Velbrin::Testing::MessageOf(e),
                  "Failed to parse file: " + path + "\nwith message: \"expected ' or \"\"\nat location: 1/>");
    }
}

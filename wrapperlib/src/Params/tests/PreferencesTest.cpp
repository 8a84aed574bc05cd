#include "wrapperlib/src/Params/Preferences.h"

#include "ParamsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace Velbrin::WrapperLib {
namespace {

namespace fs = std::filesystem;
using Testing::ReadFile;
using Testing::WriteFile;

std::vector<std::uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Every test runs with $HOME and $XDG_CONFIG_HOME inside its own temporary folder.
class PreferencesTest : public Testing::LogCaptureFixture {
protected:
    fs::path ConfigRoot() const { return mRoot.Path() / "config"; }
    // The file of the product's preferences, as the controller points slot 0 at it.
    fs::path ProductFile() const { return ConfigRoot() / "Velbrin" / "quarveleditor_vst3" / "plugin.pref.xml"; }

    Preferences ForProduct()
    {
        Preferences preferences;
        preferences.SetFilePath("/usr/share/Velbrin/quarveleditor_vst3/resources/");
        return preferences;
    }
    // An object pointed at a file holding the text.
    Preferences WithFile(const std::string& text)
    {
        WriteFile(ProductFile(), text);
        return ForProduct();
    }
    // Lines on the channel at the level that hold the text.
    std::size_t CountLogAt(const std::string& channel, const std::string& level, const std::string& text)
    {
        const auto lines = LogLines();
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find("| " + channel + " ") != std::string::npos
                && line.find("| " + level + " ") != std::string::npos && line.find(text) != std::string::npos;
        }));
    }
    static std::string Document(const std::string& children)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n" + children + "</rootnode>\n";
    }
};

TEST_F(PreferencesTest, FileLiesInTheUserConfigFolderOfTheFolderAboveTheGivenOne)
{
    struct Case {
        std::string folder;
        std::string product;
    };
    const std::vector<Case> cases = {
        {"C:/a/b/resources/", "b"},
        {"C:\\a\\b\\resources", "b"},
        {"/usr/share/Velbrin/quarveleditor_vst3/resources/", "quarveleditor_vst3"},
        // An instrument's folder in the maker's shared data, given with its "tmp" folder.
        {"/usr/share/Velbrin/Quarvel Pad/tmp", "Quarvel Pad"},
    };
    for (const Case& c : cases) {
        Preferences preferences;
        preferences.SetFilePath(c.folder);
        EXPECT_EQ(preferences.GetFilePath(), (ConfigRoot() / "Velbrin" / c.product / "plugin.pref.xml").string())
            << c.folder;
        EXPECT_EQ(Preferences::GetUserFolderFor(c.folder), (ConfigRoot() / "Velbrin" / c.product).string());
    }
}

TEST_F(PreferencesTest, FolderWithoutAPlainNameAboveItGivesNoFile)
{
    for (const std::string folder : {"resources/", "/resources/", "/x/../resources", ""}) {
        Preferences preferences;
        preferences.SetExactFilePath("/somewhere/plugin.pref.xml");
        preferences.SetFilePath(folder);
        EXPECT_EQ(preferences.GetFilePath(), "") << folder;
        preferences.SetParam("A", 1.0f);
        EXPECT_FALSE(preferences.Save());
        EXPECT_FALSE(preferences.Load());
    }
    EXPECT_EQ(CountLog("No user folder for the preferences of the folder: "), 4u);
    EXPECT_EQ(CountLog(" Failed to save preferences on file "), 4u);
    EXPECT_FALSE(fs::exists(ConfigRoot() / "Velbrin"));
}

TEST_F(PreferencesTest, SaveWritesValuesThenNumberAndTextSettingsOneElementPerLine)
{
    Preferences preferences = ForProduct();
    preferences.SetParam("A", 0.5f);
    preferences.SetNumberSetting("B", 1.0f);
    preferences.SetTextSetting("C", "x");
    ASSERT_TRUE(preferences.Save());
    EXPECT_EQ(ReadFile(ProductFile()), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                       "<rootnode>\n"
                                       "\t<param name=\"A\" value=\"0.500000\"/>\n"
                                       "\t<gui name=\"B\" value=\"1.000000\"/>\n"
                                       "\t<guiStr name=\"C\" value=\"x\"/>\n"
                                       "</rootnode>\n\n");
}

TEST_F(PreferencesTest, SaveOrdersEntriesByKindThenInsertionOrKeyOrder)
{
    Preferences preferences = ForProduct();
    preferences.SetDataParam("D1", BytesOf("abc"));
    preferences.SetParam("zeta", 2.0f);
    preferences.SetTextSetting("t2", "two");
    preferences.SetNumberSetting("Pref_b", 0.0f);
    preferences.SetParam("alpha", -1.25f);
    preferences.SetNumberSetting("Pref_a", 3.0f);
    preferences.SetTextSetting("t1", "one");
    EXPECT_EQ(preferences.Format(), Document("\t<param name=\"zeta\" value=\"2.000000\"/>\n"
                                             "\t<param name=\"alpha\" value=\"-1.250000\"/>\n"
                                             "\t<gui name=\"Pref_a\" value=\"3.000000\"/>\n"
                                             "\t<gui name=\"Pref_b\" value=\"0.000000\"/>\n"
                                             "\t<guiStr name=\"t1\" value=\"one\"/>\n"
                                             "\t<guiStr name=\"t2\" value=\"two\"/>\n"
                                             "\t<param name=\"D1\" data=\"YWJj\"/>\n")
                                        + "\n");
}

TEST_F(PreferencesTest, DataEntryIsWrittenInBase64AndReadBack)
{
    Preferences preferences = ForProduct();
    const std::string abc = "abc";
    preferences.SetDataParam("Blob", abc.data(), abc.size());
    ASSERT_TRUE(preferences.Save());
    EXPECT_NE(ReadFile(ProductFile()).find("<param name=\"Blob\" data=\"YWJj\"/>"), std::string::npos);

    Preferences loaded = ForProduct();
    ASSERT_TRUE(loaded.Load());
    ASSERT_NE(loaded.FindDataParam("Blob"), nullptr);
    EXPECT_EQ(loaded.FindDataParam("Blob")->mData, BytesOf("abc"));
    EXPECT_TRUE(loaded.GetValueEntries().empty());
}

TEST_F(PreferencesTest, EveryKindOfValueSurvivesARoundTrip)
{
    std::vector<std::uint8_t> allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes.push_back(static_cast<std::uint8_t>(b));

    Preferences saved = ForProduct();
    saved.SetParam("GUI Size", 0.75f);
    saved.SetParam("Negative", -12.5f);
    saved.SetParam("Large", 123456.0f);
    saved.SetParam("Zero", 0.0f);
    saved.SetParam("Tiny", 0.000001f);
    saved.SetParam("Infinite", std::numeric_limits<float>::infinity());
    saved.SetNumberSetting("Pref_WarnAboutPresetOverwrite", 0.0f);
    saved.SetNumberSetting("Pref_presetbrowserresultlist_column2_type", 2.0f);
    saved.SetTextSetting("MidiController", "Generic 9 Knobs + 9 Faders");
    saved.SetTextSetting("__SKIN__", "dark");
    saved.SetTextSetting("Empty", "");
    saved.SetTextSetting("Markup", "a & b <c> \"d\" 'e' \t\nf\xC3\xA9");
    saved.SetParam("Name with & < > \" ' marks", 0.25f);
    saved.SetDataParam("All bytes", allBytes);
    saved.SetDataParam("Empty data", nullptr, 0);
    // Every padding case: 1, 2, 3 and 4 bytes.
    saved.SetDataParam("One", BytesOf("a"));
    saved.SetDataParam("Two", BytesOf("ab"));
    saved.SetDataParam("Three", BytesOf("abc"));
    saved.SetDataParam("Four", BytesOf("abcd"));
    ASSERT_TRUE(saved.Save());

    Preferences loaded = ForProduct();
    ASSERT_TRUE(loaded.Load());
    ASSERT_EQ(loaded.GetValueEntries().size(), saved.GetValueEntries().size());
    for (std::size_t i = 0; i < saved.GetValueEntries().size(); ++i) {
        EXPECT_EQ(loaded.GetValueEntries()[i].mName, saved.GetValueEntries()[i].mName);
        EXPECT_EQ(loaded.GetValueEntries()[i].mValue, saved.GetValueEntries()[i].mValue)
            << saved.GetValueEntries()[i].mName;
    }
    EXPECT_EQ(loaded.GetNumberSettings(), saved.GetNumberSettings());
    EXPECT_EQ(loaded.GetTextSettings(), saved.GetTextSettings());
    ASSERT_EQ(loaded.GetDataEntries().size(), saved.GetDataEntries().size());
    for (std::size_t i = 0; i < saved.GetDataEntries().size(); ++i) {
        EXPECT_EQ(loaded.GetDataEntries()[i].mName, saved.GetDataEntries()[i].mName);
        EXPECT_EQ(loaded.GetDataEntries()[i].mData, saved.GetDataEntries()[i].mData)
            << saved.GetDataEntries()[i].mName;
    }
    // A second save of what was read writes the same bytes.
    const std::string first = ReadFile(ProductFile());
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(ReadFile(ProductFile()), first);
    // Only the file itself is left in its folder: no temporary file, no copy.
    EXPECT_EQ(std::distance(fs::directory_iterator(ProductFile().parent_path()), fs::directory_iterator()), 1);
}

TEST_F(PreferencesTest, MarkupInNamesAndTextsIsEscaped)
{
    Preferences preferences = ForProduct();
    preferences.SetTextSetting("k<&>", "v\"<&>");
    preferences.SetTextSetting("q", "it's");
    const std::string text = preferences.Format();
    EXPECT_NE(text.find("<guiStr name=\"k&lt;&amp;&gt;\" value='v\"&lt;&amp;&gt;'/>"), std::string::npos) << text;
    // The quote that does not delimit the value needs no escape.
    EXPECT_NE(text.find("<guiStr name=\"q\" value=\"it's\"/>"), std::string::npos) << text;
}

TEST_F(PreferencesTest, TextHoldingANulIsLeftOutAndTheFileStaysReadable)
{
    Preferences saved = ForProduct();
    saved.SetTextSetting("Good", "kept");
    saved.SetTextSetting("Bad", std::string("a\0b", 3));
    saved.SetParam(std::string("N\0ul", 4), 1.0f);
    ASSERT_TRUE(saved.Save());
    EXPECT_EQ(CountLog("Not saved, its name or value holds a NUL character: "), 2u);

    Preferences loaded = ForProduct();
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.GetTextSettings(), (std::map<std::string, std::string>{{"Good", "kept"}}));
    EXPECT_TRUE(loaded.GetValueEntries().empty());
}

TEST_F(PreferencesTest, SetParamUpdatesTheFirstEntryOfTheNameElseAppends)
{
    Preferences preferences = WithFile(Document("<param name=\"P\" value=\"1\"/><param name=\"P\" value=\"2\"/>"));
    ASSERT_TRUE(preferences.Load());
    ASSERT_EQ(preferences.GetValueEntries().size(), 2u);
    preferences.SetParam("P", 7.0f);
    preferences.SetParam("p", 8.0f); // names are case-sensitive
    ASSERT_EQ(preferences.GetValueEntries().size(), 3u);
    EXPECT_EQ(preferences.GetValueEntries()[0].mValue, 7.0f);
    EXPECT_EQ(preferences.GetValueEntries()[1].mValue, 2.0f);
    EXPECT_EQ(preferences.GetValueEntries()[2].mName, "p");
    EXPECT_EQ(preferences.FindParam("P")->mValue, 7.0f);
    EXPECT_EQ(preferences.FindParam("missing"), nullptr);

    preferences.SetDataParam("D", BytesOf("1"));
    preferences.SetDataParam("D", BytesOf("22"));
    ASSERT_EQ(preferences.GetDataEntries().size(), 1u);
    EXPECT_EQ(preferences.FindDataParam("D")->mData, BytesOf("22"));
    EXPECT_EQ(preferences.FindDataParam("d"), nullptr);
}

TEST_F(PreferencesTest, LoadReadsElementsInAnyOrder)
{
    Preferences preferences = WithFile(Document(
        "\t<guiStr name=\"S\" value=\"0.5\"/>\n"      // a text setting only, also when it reads as a number
        "\t<param name=\"X\" data=\"YWJj\" value=\"3\"/>\n" // both attributes: a data entry
        "\t<gui name=\"G\" data=\"YQ==\"/>\n"        // data on any element is a data entry
        "\t<other name=\"O\" value=\"4\"/>\n"        // unknown element with a value: skipped
        "\t<gui name=\"N\" value=\"2.5\"/>\n"
        "\t<param name=\"V\" value=\" -0.25xyz\"/>\n" // leading number, as atof reads it
        "\t<param name=\"W\" value=\"abc\"/>\n"
        "\t<!-- comment -->text\n"));
    ASSERT_TRUE(preferences.Load());

    EXPECT_EQ(preferences.GetTextSettings(), (std::map<std::string, std::string>{{"S", "0.5"}}));
    EXPECT_EQ(preferences.GetNumberSettings(), (std::map<std::string, float>{{"N", 2.5f}}));
    ASSERT_EQ(preferences.GetValueEntries().size(), 2u);
    EXPECT_EQ(preferences.GetValueEntries()[0].mName, "V");
    EXPECT_EQ(preferences.GetValueEntries()[0].mValue, -0.25f);
    EXPECT_EQ(preferences.GetValueEntries()[1].mValue, 0.0f);
    ASSERT_EQ(preferences.GetDataEntries().size(), 2u);
    EXPECT_EQ(preferences.GetDataEntries()[0].mName, "X");
    EXPECT_EQ(preferences.GetDataEntries()[0].mData, BytesOf("abc"));
    EXPECT_EQ(preferences.GetDataEntries()[1].mName, "G");
    EXPECT_EQ(preferences.GetDataEntries()[1].mData, BytesOf("a"));

    float number = -1.0f;
    std::string text = "unchanged";
    EXPECT_TRUE(preferences.GetNumberSetting("N", number));
    EXPECT_EQ(number, 2.5f);
    EXPECT_FALSE(preferences.GetNumberSetting("S", number));
    EXPECT_EQ(number, 2.5f);
    EXPECT_TRUE(preferences.GetTextSetting("S", text));
    EXPECT_EQ(text, "0.5");
    EXPECT_FALSE(preferences.GetTextSetting("N", text));
    EXPECT_EQ(text, "0.5");
}

TEST_F(PreferencesTest, NumbersOutsideTheFloatRangeNarrowAsTheFpuDoes)
{
    Preferences preferences = WithFile(Document("<param name=\"a\" value=\"1e40\"/>"
                                                "<param name=\"b\" value=\"-1e39\"/>"
                                                "<param name=\"c\" value=\"3.4028235e38\"/>"
                                                "<param name=\"d\" value=\"nan\"/>"
                                                "<param name=\"e\" value=\"1e-50\"/>"));
    ASSERT_TRUE(preferences.Load());
    const auto& entries = preferences.GetValueEntries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].mValue, std::numeric_limits<float>::infinity());
    EXPECT_EQ(entries[1].mValue, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(entries[2].mValue, FLT_MAX);
    EXPECT_TRUE(std::isnan(entries[3].mValue));
    EXPECT_EQ(entries[4].mValue, 0.0f);
}

TEST_F(PreferencesTest, BadBase64IsLoggedAndKeepsTheBytesDecodedBeforeTheFault)
{
    struct Case {
        std::string data;
        std::string bytes;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"", "", true},          {"YWJj", "abc", true},      {"YWI=", "ab", true},   {"YQ==", "a", true},
        {"YWJj!!!!", "abc", false}, {"YWJjYQ", "abca", false}, {"YQ=", "a", false}, {"Y===", "", false},
        {"YQ==YWJj", "a", false},  {"YW Jj", "a", false},       {"YWJjY", "abc", false},
    };
    for (const Case& c : cases) {
        Preferences preferences = WithFile(Document("<param name=\"D\" data=\"" + c.data + "\"/>"
                                                    "<param name=\"After\" value=\"1\"/>"));
        const std::size_t before = CountLog(" Error while reading preference (bad data for data pref D)");
        ASSERT_TRUE(preferences.Load()) << c.data;
        ASSERT_EQ(preferences.GetDataEntries().size(), 1u);
        EXPECT_EQ(preferences.GetDataEntries()[0].mData, BytesOf(c.bytes)) << c.data;
        EXPECT_EQ(CountLog(" Error while reading preference (bad data for data pref D)") - before, c.valid ? 0u : 1u)
            << c.data;
        EXPECT_EQ(CountLogAt("Preferences ", "error", "(bad data for data pref D)"), CountLog("(bad data for data pref D)"));
        // Reading goes on after a bad value.
        EXPECT_NE(preferences.FindParam("After"), nullptr);
    }
}

TEST_F(PreferencesTest, MissingFileIsANoticeAndEmptiesTheObject)
{
    Preferences preferences = ForProduct();
    preferences.SetParam("A", 1.0f);
    preferences.SetDataParam("D", BytesOf("x"));
    preferences.SetNumberSetting("N", 1.0f);
    preferences.SetTextSetting("T", "t");
    EXPECT_FALSE(preferences.Load());
    EXPECT_TRUE(preferences.GetValueEntries().empty());
    EXPECT_TRUE(preferences.GetDataEntries().empty());
    EXPECT_TRUE(preferences.GetNumberSettings().empty());
    EXPECT_TRUE(preferences.GetTextSettings().empty());
    EXPECT_EQ(CountLog(" xml pref file not found : " + ProductFile().string()), 1u);
    EXPECT_EQ(CountLogAt("gui", "notice", " xml pref file not found : "), 1u);
    // Nothing is created until the first save, which creates the user's folder.
    EXPECT_FALSE(fs::exists(ProductFile().parent_path()));
    ASSERT_TRUE(preferences.Save());
    EXPECT_TRUE(fs::is_regular_file(ProductFile()));
}

TEST_F(PreferencesTest, LoadReplacesTheWholeContent)
{
    Preferences preferences = WithFile(Document("<gui name=\"Only\" value=\"1\"/>"));
    preferences.SetParam("Old", 1.0f);
    preferences.SetTextSetting("OldText", "x");
    ASSERT_TRUE(preferences.Load());
    EXPECT_TRUE(preferences.GetValueEntries().empty());
    EXPECT_TRUE(preferences.GetTextSettings().empty());
    EXPECT_EQ(preferences.GetNumberSettings().size(), 1u);
}

TEST_F(PreferencesTest, MissingRequiredAttributeStopsTheLoadKeepingWhatCameBefore)
{
    struct Case {
        std::string element;
        std::string attribute;
    };
    const std::vector<Case> cases = {
        {"<param value=\"1\"/>", "name"},
        {"<other data=\"YQ==\"/>", "name"},
        {"<param name=\"P\"/>", "value"},
        {"<other name=\"O\"/>", "value"},
    };
    for (const Case& c : cases) {
        const std::string text = Document("<param name=\"Before\" value=\"0.5\"/><guiStr name=\"T\" value=\"t\"/>"
                                          + c.element + "<param name=\"After\" value=\"1\"/>");
        Preferences preferences = WithFile(text);
        const std::size_t before = CountLog("[XML] Error on parse preferences file " + ProductFile().string()
                                            + " : Attribute (" + c.attribute + ") required not defined");
        EXPECT_FALSE(preferences.Load()) << c.element;
        EXPECT_EQ(CountLog("[XML] Error on parse preferences file " + ProductFile().string() + " : Attribute ("
                           + c.attribute + ") required not defined")
                      - before,
                  1u)
            << c.element;
        ASSERT_NE(preferences.FindParam("Before"), nullptr);
        EXPECT_EQ(preferences.GetTextSettings().size(), 1u);
        EXPECT_EQ(preferences.FindParam("After"), nullptr);
        // The file itself is untouched, and a copy of it survives the next save.
        EXPECT_EQ(ReadFile(ProductFile()), text);
        ASSERT_TRUE(preferences.Save());
        EXPECT_EQ(ReadFile(ProductFile().string() + ".damaged"), text);
    }
}

TEST_F(PreferencesTest, DamagedFileGivesDefaultsALogLineAndKeepsACopy)
{
    const std::string good = Document("\t<param name=\"A\" value=\"0.500000\"/>\n\t<gui name=\"B\" value=\"1.000000\"/>\n");
    struct Case {
        std::string name;
        std::string text;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() / 2), "[XML] Error on parse preferences file "},
        {"cut in a tag", good.substr(0, good.find("value=") + 8), "[XML] Error on parse preferences file "},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff<<>>&&", 16), "[XML] Error on parse preferences file "},
        {"plain text", "hello, preferences", "[XML] Error on parse preferences file "},
        {"other root", "<?xml version=\"1.0\"?>\n<settings><param name=\"A\" value=\"1\"/></settings>\n",
         " Error on opening preferences XML file : "},
        {"declaration only", "<?xml version=\"1.0\"?>\n", " Error on opening preferences XML file : "},
    };
    for (const Case& c : cases) {
        Preferences preferences = WithFile(c.text);
        preferences.SetParam("Stale", 1.0f);
        const std::size_t before = CountLogAt("gui", "error", c.logged + ProductFile().string());
        EXPECT_FALSE(preferences.Load()) << c.name;
        EXPECT_EQ(CountLogAt("gui", "error", c.logged + ProductFile().string()) - before, 1u) << c.name;
        EXPECT_TRUE(preferences.GetValueEntries().empty()) << c.name;
        EXPECT_TRUE(preferences.GetNumberSettings().empty()) << c.name;
        EXPECT_EQ(ReadFile(ProductFile()), c.text) << c.name;
        EXPECT_EQ(ReadFile(ProductFile().string() + ".damaged"), c.text) << c.name;

        // The next save writes a good file; the copy keeps the damaged one.
        preferences.SetParam("A", 0.25f);
        ASSERT_TRUE(preferences.Save());
        Preferences reread = ForProduct();
        ASSERT_TRUE(reread.Load()) << c.name;
        EXPECT_EQ(reread.FindParam("A")->mValue, 0.25f);
        EXPECT_EQ(ReadFile(ProductFile().string() + ".damaged"), c.text) << c.name;
    }
    EXPECT_GE(CountLog("Kept a copy of the damaged preferences file: "), cases.size());
}

TEST_F(PreferencesTest, EmptyFileOrFolderInItsPlaceGivesDefaultsWithoutACopy)
{
    Preferences empty = WithFile("");
    EXPECT_FALSE(empty.Load());
    EXPECT_EQ(CountLog(" Error on opening preferences XML file : " + ProductFile().string()), 1u);
    EXPECT_FALSE(fs::exists(ProductFile().string() + ".damaged"));

    fs::remove(ProductFile());
    fs::create_directories(ProductFile());
    Preferences folder = ForProduct();
    EXPECT_FALSE(folder.Load());
    folder.SetParam("A", 1.0f);
    EXPECT_FALSE(folder.Save());
    EXPECT_EQ(CountLog(" Failed to save preferences on file " + ProductFile().string()), 1u);
    EXPECT_TRUE(fs::is_directory(ProductFile()));
    // The temporary file of the failed save is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(ProductFile().parent_path()), fs::directory_iterator()), 1);
}

TEST_F(PreferencesTest, FailedSaveKeepsThePreviousFileAndTheObject)
{
    // A file name so long that no temporary name can be made beside it: writing fails
    // before the old file could be touched.
    const fs::path path = mRoot.Path() / std::string(250, 'p');
    WriteFile(path, Document("<param name=\"A\" value=\"0.500000\"/>"));
    const std::string before = ReadFile(path);

    Preferences preferences;
    preferences.SetExactFilePath(path.string());
    ASSERT_TRUE(preferences.Load());
    preferences.SetParam("A", 0.75f);
    EXPECT_FALSE(preferences.Save());
    EXPECT_EQ(CountLog(" Failed to save preferences on file " + path.string()), 1u);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(preferences.FindParam("A")->mValue, 0.75f);

    // A folder that cannot be created (a file is in its way).
    WriteFile(mRoot.Path() / "blocker", "x");
    Preferences blocked;
    blocked.SetExactFilePath((mRoot.Path() / "blocker" / "plugin.pref.xml").string());
    EXPECT_FALSE(blocked.Save());
    EXPECT_EQ(ReadFile(mRoot.Path() / "blocker"), "x");
}

TEST_F(PreferencesTest, NumbersIgnoreADecimalCommaLocale)
{
    Testing::ScopedCommaLocale comma;
    ASSERT_TRUE(comma.IsActive()) << "localedef could not build de_DE.UTF-8";

    Preferences saved = ForProduct();
    saved.SetParam("A", 0.5f);
    saved.SetNumberSetting("B", -1234.75f);
    ASSERT_TRUE(saved.Save());
    const std::string text = ReadFile(ProductFile());
    EXPECT_NE(text.find("value=\"0.500000\""), std::string::npos) << text;
    EXPECT_NE(text.find("value=\"-1234.750000\""), std::string::npos) << text;
    EXPECT_EQ(text.find(','), std::string::npos) << text;

    Preferences loaded = ForProduct();
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.FindParam("A")->mValue, 0.5f);
    float number = 0.0f;
    ASSERT_TRUE(loaded.GetNumberSetting("B", number));
    EXPECT_EQ(number, -1234.75f);

    // A comma in a file is not a decimal mark: the number ends before it.
    Preferences commaFile = WithFile(Document("<param name=\"C\" value=\"0,75\"/>"));
    ASSERT_TRUE(commaFile.Load());
    EXPECT_EQ(commaFile.FindParam("C")->mValue, 0.0f);
}

TEST_F(PreferencesTest, CopiesCarryEveryMember)
{
    Preferences original = ForProduct();
    original.SetParam("A", 1.0f);
    original.SetDataParam("D", BytesOf("d"));
    original.SetNumberSetting("N", 2.0f);
    original.SetTextSetting("T", "t");

    const Preferences copy(original);
    Preferences assigned;
    assigned = original;
    for (const Preferences* p : std::vector<const Preferences*>{&copy, &assigned}) {
        EXPECT_EQ(p->GetFilePath(), original.GetFilePath());
        EXPECT_EQ(p->FindParam("A")->mValue, 1.0f);
        EXPECT_EQ(p->FindDataParam("D")->mData, BytesOf("d"));
        EXPECT_EQ(p->GetNumberSettings(), original.GetNumberSettings());
        EXPECT_EQ(p->GetTextSettings(), original.GetTextSettings());
    }
    original.SetParam("A", 5.0f);
    EXPECT_EQ(copy.FindParam("A")->mValue, 1.0f);
}

TEST_F(PreferencesTest, ClearKeepsTheFilePath)
{
    Preferences preferences = ForProduct();
    preferences.SetParam("A", 1.0f);
    preferences.SetTextSetting("T", "t");
    preferences.Clear();
    EXPECT_TRUE(preferences.GetValueEntries().empty());
    EXPECT_TRUE(preferences.GetTextSettings().empty());
    EXPECT_EQ(preferences.GetFilePath(), ProductFile().string());
}

} // namespace
} // namespace Velbrin::WrapperLib

#include "basictools/FilePathIndexer.h"
#include "basictools/PathNormalization.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace Velbrin;
namespace fs = std::filesystem;

TEST(NormalizePath, Lexically)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a/./b/../c", "a/c"}, {"../../x", "../../x"}, {".", "."},     {"./a", "a"},
        {"a/b/../../..", ".."}, {"a/..", ""},          {"/a/../..", "/"}, {"/a/./b/", "/a/b/"},
        {"a//b", "a/b"},       {"x/../../y", "../y"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NormalizePath(in).string(), out) << in;
}

TEST(WeaklyCanonicalPath, ExistingPartResolvedRestNormalised)
{
    Testing::TempFolder folder;
    fs::create_directories(folder.Path() / "real/sub");
    fs::create_directory_symlink(folder.Path() / "real", folder.Path() / "link");
    const fs::path canonical = fs::canonical(folder.Path() / "real");

    EXPECT_EQ(WeaklyCanonicalPath(folder.Path() / "link/missing/../file"), canonical / "file");
    EXPECT_EQ(WeaklyCanonicalPath(folder.Path() / "link/sub/.."), canonical);
    EXPECT_EQ(WeaklyCanonicalPath(folder.Path() / "link/sub"), canonical / "sub");

    const auto previous = fs::current_path();
    fs::current_path(folder.Path() / "real");
    EXPECT_EQ(WeaklyCanonicalPath("nothing/here/../x"), canonical / "nothing/x");
    fs::current_path(previous);
    EXPECT_EQ(WeaklyCanonicalPath(""), fs::path());
}

TEST(FilePathIndexer, EqualPathsShareAnIndex)
{
    FilePathIndexer indexer;
    int first = -2, second = -2, other = -2;
    EXPECT_TRUE(indexer.GetPathIndex("a/b/../c", first));
    EXPECT_TRUE(indexer.GetPathIndex("a/c", second));
    EXPECT_TRUE(indexer.GetPathIndex("A/c", other)); // case-sensitive
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(indexer.GetPath(0), "a/c");
    EXPECT_EQ(indexer.GetUsedCount(), 2);

    int backslashed = -2;
    EXPECT_TRUE(indexer.GetPathIndex("a\\c", backslashed));
    EXPECT_EQ(backslashed, 0);
    EXPECT_EQ(indexer.GetPath(99), "");
}

TEST(FilePathIndexer, LimitsOnCountAndLength)
{
    FilePathIndexer indexer;
    int index = -2;
    EXPECT_FALSE(indexer.GetPathIndex(std::string(259, 'p'), index));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(indexer.GetPathIndex(std::string(258, 'p'), index));
    for (int i = 1; i < FilePathIndexer::kCapacity; ++i) {
        ASSERT_TRUE(indexer.GetPathIndex("/samples/" + std::to_string(i), index));
        EXPECT_EQ(index, i);
    }
    EXPECT_FALSE(indexer.GetPathIndex("/samples/17", index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(indexer.GetPathIndex("/samples/1", index)); // full: not even known paths
    EXPECT_EQ(index, -1);
    EXPECT_THROW(FilePathIndexer().GetPathIndex("bad\xC3", index), std::range_error);
}

// The programs around the plug-in: our own test host, and ardour's VST3 and
// VST 2 scanners as real hosts see the bundle and its module.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr char kArdourLibraries[] = "/usr/lib/ardour7";
constexpr char kArdourScanner[] = "/usr/lib/ardour7/ardour-vst3-scanner";
constexpr char kArdourVst2Scanner[] = "/usr/lib/ardour7/ardour-vst-scanner";

struct CommandResult {
    int exitCode = -1;
    std::string output;
};

// Runs a shell command, stdout and stderr together.
CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> buffer;
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), read);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// A private home for a program that writes caches there.
class ScratchHome {
public:
    ScratchHome()
    {
        char pattern[] = "/tmp/qvhost-test-XXXXXX";
        mPath = mkdtemp(pattern);
    }
    ~ScratchHome()
    {
        std::error_code error;
        fs::remove_all(mPath, error);
    }
    std::string Environment() const
    {
        return "HOME=" + Quoted(mPath) + " XDG_CACHE_HOME=" + Quoted(mPath / "cache") + " XDG_CONFIG_HOME=" +
               Quoted(mPath / "config");
    }
    const fs::path& Path() const { return mPath; }

private:
    fs::path mPath;
};

// Whether ardour's scanner can load our module: not when the module is built with
// AddressSanitizer, whose run time must be the first library of the process.
bool ScannerUsable(std::string& reason, const char* scanner = kArdourScanner)
{
#if defined(__SANITIZE_ADDRESS__)
    (void)scanner;
    reason = "a sanitizer build's module cannot load into ardour's scanner";
    return false;
#else
    if (access(scanner, X_OK) != 0) {
        reason = std::string(scanner) + " is not installed";
        return false;
    }
    return true;
#endif
}

CommandResult Scan(const ScratchHome& home, const fs::path& bundle, const char* scanner = kArdourScanner)
{
    return RunCommand(home.Environment() + " LD_LIBRARY_PATH=" + kArdourLibraries + " " + scanner + " -v -f " +
               Quoted(bundle));
}

} // namespace

TEST(QvHostProgram, RunsTheBundleAndSucceeds)
{
    const CommandResult result = RunCommand(Quoted(QV_QVHOST_PROGRAM) + " " + Quoted(QV_VST3_BUNDLE));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    for (const char* line : {"Classes: 2", "\"Quarvel Connect\" category \"Audio Module Class\" sub-categories "
                                           "\"Instrument|Synth\"",
                             "Bus: audio output 0 \"Stereo Out\" channels 2", "Bus: event input 0 \"Midi In\" channels 16",
                             "saved again identical", "Result: OK"})
        EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n" << result.output;
}

TEST(QvHostProgram, FailsOnABrokenBundleAndOnBadArguments)
{
    EXPECT_EQ(RunCommand(Quoted(QV_QVHOST_PROGRAM) + " /nonexistent.vst3").exitCode, 1);
    EXPECT_EQ(RunCommand(Quoted(QV_QVHOST_PROGRAM)).exitCode, 2);
    EXPECT_EQ(RunCommand(Quoted(QV_QVHOST_PROGRAM) + " " + Quoted(QV_VST3_BUNDLE) + " --blocks x").exitCode, 2);
}

TEST(ArdourScanner, FindsTheInstrument)
{
    std::string reason;
    if (!ScannerUsable(reason))
        GTEST_SKIP() << reason;
    ScratchHome home;
    const CommandResult result = Scan(home, QV_VST3_BUNDLE);
    // The scanner answers 0 even for a broken bundle: its output tells.
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.find("[ERROR]"), std::string::npos) << result.output;
    for (const char* line : {"FactoryInfo: 'Velbrin'", "Class count: 2", "Class: 0 'Quarvel Connect' 'Audio Module Class'",
                             "Skipping non-effect class: Plugin Compatibility Class", "Found Plugin: Quarvel Connect",
                             "category=\"Instrument|Synth\"", "sdk-version=\"VST 3.7.5\"", "n_outputs=\"2\"",
                             "n_midi_inputs=\"1\""})
        EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n" << result.output;
}

TEST(ArdourScanner, ABundleWithoutEntryPointsIsNotFound)
{
    std::string reason;
    if (!ScannerUsable(reason))
        GTEST_SKIP() << reason;
    ScratchHome home;
    const fs::path bundle = home.Path() / "broken.vst3";
    const fs::path folder = bundle / "Contents" / "x86_64-linux";
    fs::create_directories(folder);
    fs::copy_file("/lib/x86_64-linux-gnu/libz.so.1", folder / "broken.so");
    const CommandResult result = Scan(home, bundle);
    EXPECT_EQ(result.output.find("Found Plugin:"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("[ERROR]"), std::string::npos) << result.output;
}

TEST(ArdourVst2Scanner, FindsTheInstrumentThroughTheVst2Entry)
{
    std::string reason;
    if (!ScannerUsable(reason, kArdourVst2Scanner))
        GTEST_SKIP() << reason;
    ScratchHome home;
    const CommandResult result = Scan(home, QV_VST3_MODULE, kArdourVst2Scanner);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.find("[ERROR]"), std::string::npos) << result.output;
    for (const char* line : {"Found Plugin:", "name=\"Quarvel Connect\"", "creator=\"Velbrin\"",
                             "id=\"1366647154\"", "n_outputs=\"2\"", "n_midi_inputs=\"1\"", "is_instrument=\"1\""})
        EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n" << result.output;
}

#include "ProcessingTestSupport.h"

#include "wrapperlib/src/VelbrinProcessor/AudioPreviewPlayer.h"

#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/ServerSocket.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

namespace Velbrin::WrapperLib::Testing
{
namespace
{

// Serves fixed bodies by path on the loopback interface.
class LoopbackServer
{
public:
    explicit LoopbackServer(std::map<std::string, std::string> bodies)
        : mBodies(std::move(bodies)), mSocket(Poco::Net::SocketAddress("127.0.0.1", 0)),
          mServer(new Factory(mBodies), mSocket, new Poco::Net::HTTPServerParams)
    {
        mServer.start();
    }
    ~LoopbackServer() { mServer.stopAll(true); }
    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(mSocket.address().port()) + path;
    }

private:
    class Handler : public Poco::Net::HTTPRequestHandler
    {
    public:
        explicit Handler(const std::map<std::string, std::string>& bodies) : mBodies(bodies) {}
        void handleRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) override
        {
            const auto found = mBodies.find(request.getURI());
            if (found == mBodies.end())
            {
                response.setStatusAndReason(Poco::Net::HTTPResponse::HTTP_NOT_FOUND);
                response.send() << "missing";
                return;
            }
            response.setContentType(found->first.ends_with(".mp3") ? "audio/mpeg" : "text/plain");
            response.setContentLength(static_cast<std::streamsize>(found->second.size()));
            response.send().write(found->second.data(), static_cast<std::streamsize>(found->second.size()));
        }

    private:
        const std::map<std::string, std::string>& mBodies;
    };
    class Factory : public Poco::Net::HTTPRequestHandlerFactory
    {
    public:
        explicit Factory(const std::map<std::string, std::string>& bodies) : mBodies(bodies) {}
        Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override
        {
            return new Handler(mBodies);
        }

    private:
        const std::map<std::string, std::string>& mBodies;
    };

    std::map<std::string, std::string> mBodies;
    Poco::Net::ServerSocket mSocket;
    Poco::Net::HTTPServer mServer;
};

// Two seconds of a stereo tone (left 440 Hz, right 660 Hz), encoded with lame.
std::string MakeMp3(const std::filesystem::path& folder)
{
    const auto wavPath = folder / "tone.wav";
    const auto mp3Path = folder / "tone.mp3";
    {
        juce::WavAudioFormat wav;
        auto stream = std::make_unique<juce::FileOutputStream>(juce::File(wavPath.string()));
        std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(stream.get(), 44100.0, 2, 16, {}, 0));
        if (writer == nullptr)
            return {};
        stream.release();
        juce::AudioBuffer<float> tone(2, 88200);
        for (int i = 0; i < tone.getNumSamples(); ++i)
        {
            tone.setSample(0, i, 0.5f * std::sin(2.0f * juce::MathConstants<float>::pi * 440.0f * i / 44100.0f));
            tone.setSample(1, i, 0.25f * std::sin(2.0f * juce::MathConstants<float>::pi * 660.0f * i / 44100.0f));
        }
        writer->writeFromAudioSampleBuffer(tone, 0, tone.getNumSamples());
    }
    juce::ChildProcess lame;
    juce::StringArray arguments{"lame", "--quiet", "-b", "128", wavPath.string(), mp3Path.string()};
    if (!lame.start(arguments) || !lame.waitForProcessToFinish(30000) || lame.getExitCode() != 0)
        return {};
    std::ifstream file(mp3Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class AudioPreviewPlayerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sFolder = std::make_unique<TempFolder>();
        sMp3 = MakeMp3(sFolder->Path());
        sServer = std::make_unique<LoopbackServer>(
            std::map<std::string, std::string>{{"/preview.mp3", sMp3}, {"/notes.txt", std::string(4000, 'x')}});
    }
    static void TearDownTestSuite()
    {
        sServer.reset();
        sFolder.reset();
    }
    void SetUp() override
    {
        ASSERT_FALSE(sMp3.empty()) << "lame could not make the fixture";
        mPlayer.PrepareToPlay(512, 44100.0);
    }
    // One audio block into stereo (or mono) outputs.
    void Mix(int channels = 2)
    {
        std::fill(mLeft.begin(), mLeft.end(), 0.0f);
        std::fill(mRight.begin(), mRight.end(), 0.0f);
        float* outputs[2] = {mLeft.data(), mRight.data()};
        mPlayer.MixInto(outputs, channels, 512);
    }
    static float Peak(const std::vector<float>& samples)
    {
        float peak = 0.0f;
        for (const float sample : samples)
            peak = std::max(peak, std::abs(sample));
        return peak;
    }
    // Lets the buffering thread read ahead.
    static void LetItBuffer() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

    static inline std::unique_ptr<TempFolder> sFolder;
    static inline std::string sMp3;
    static inline std::unique_ptr<LoopbackServer> sServer;
    AudioPreviewPlayer mPlayer;
    std::vector<float> mLeft = std::vector<float>(512);
    std::vector<float> mRight = std::vector<float>(512);
};

TEST_F(AudioPreviewPlayerTest, StartRampsUpOverTwentyTwoBlocksAndPlays)
{
    EXPECT_EQ(mPlayer.GetRampSteps(), 22);
    mPlayer.SetUrl(sServer->Url("/preview.mp3"));
    mPlayer.Play(true);
    ASSERT_TRUE(mPlayer.HasPreparedSource());
    EXPECT_TRUE(mPlayer.IsStartRequested());
    EXPECT_TRUE(mPlayer.GetThread(1).isThreadRunning());
    LetItBuffer();
    float peak = 0.0f;
    for (int block = 1; block <= 22; ++block)
    {
        Mix();
        EXPECT_TRUE(mPlayer.IsPlaying());
        if (block < 22)
        {
            EXPECT_LT(mPlayer.GetGain(), 1.0f) << block;
        }
        peak = std::max(peak, Peak(mLeft));
    }
    EXPECT_FLOAT_EQ(mPlayer.GetGain(), 1.0f);
    EXPECT_FALSE(mPlayer.IsStartRequested());
    EXPECT_FALSE(mPlayer.HasPreparedSource());
    EXPECT_GT(peak, 0.05f);
}

TEST_F(AudioPreviewPlayerTest, PlaysThePreviewToItsEndAndGoesSilent)
{
    mPlayer.SetUrl(sServer->Url("/preview.mp3"));
    mPlayer.Play(true);
    LetItBuffer();
    // Two seconds of audio are 173 blocks of 512; the rest is silence.
    float lastPeak = 1.0f;
    for (int block = 0; block < 200; ++block)
    {
        Mix();
        lastPeak = Peak(mLeft);
    }
    EXPECT_EQ(lastPeak, 0.0f);
    EXPECT_TRUE(mPlayer.IsPlaying());
}

TEST_F(AudioPreviewPlayerTest, StopRampsDownAndFinishes)
{
    mPlayer.SetUrl(sServer->Url("/preview.mp3"));
    mPlayer.Play(true);
    LetItBuffer();
    for (int block = 0; block < 22; ++block)
        Mix();
    mPlayer.Play(false);
    for (int block = 0; block < 21; ++block)
        Mix();
    EXPECT_TRUE(mPlayer.IsPlaying());
    Mix();
    EXPECT_FLOAT_EQ(mPlayer.GetGain(), 0.0f);
    EXPECT_TRUE(mPlayer.IsFinished());
    EXPECT_FALSE(mPlayer.IsPlaying());
    Mix();
    EXPECT_EQ(Peak(mLeft), 0.0f);
}

TEST_F(AudioPreviewPlayerTest, TwoStartsBeforeABlockTakeOverOnce)
{
    mPlayer.SetUrl(sServer->Url("/preview.mp3"));
    mPlayer.Play(true);
    mPlayer.Play(true);
    // The first prepared source was replaced and freed at once.
    EXPECT_EQ(mPlayer.GetLiveSourceCount(), 1);
    Mix();
    EXPECT_FALSE(mPlayer.HasPreparedSource());
    EXPECT_EQ(mPlayer.GetLiveSourceCount(), 1);
}

TEST_F(AudioPreviewPlayerTest, ReplacedSourceIsFreedOnTheMessageThreadAfterTheAudioSideLetGo)
{
    mPlayer.SetUrl(sServer->Url("/preview.mp3"));
    mPlayer.Play(true);
    Mix();
    mPlayer.Play(true);
    EXPECT_EQ(mPlayer.GetLiveSourceCount(), 2);
    Mix(); // the audio side takes the new source and lets the old one go
    EXPECT_EQ(mPlayer.GetLiveSourceCount(), 2) << "not freed on the audio thread";
    mPlayer.ReleaseRetiredSources();
    EXPECT_EQ(mPlayer.GetLiveSourceCount(), 1);
    // Each take-over swaps the two streaming threads' roles.
    EXPECT_TRUE(mPlayer.GetThread(0).isThreadRunning());
    EXPECT_TRUE(mPlayer.GetThread(1).isThreadRunning());
}

TEST_F(AudioPreviewPlayerTest, MonoOutputGetsTheAverageOfBothChannels)
{
    AudioPreviewPlayer stereo;
    stereo.PrepareToPlay(512, 44100.0);
    for (AudioPreviewPlayer* player : {&mPlayer, &stereo})
    {
        player->SetUrl(sServer->Url("/preview.mp3"));
        player->Play(true);
    }
    LetItBuffer();
    std::vector<float> left(512);
    std::vector<float> right(512);
    float compared = 0.0f;
    for (int block = 0; block < 30; ++block)
    {
        Mix(1);
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        float* outputs[2] = {left.data(), right.data()};
        stereo.MixInto(outputs, 2, 512);
        for (int i = 0; i < 512; ++i)
        {
            ASSERT_NEAR(mLeft[i], (left[i] + right[i]) * 0.5f, 1e-6f) << block << " " << i;
            compared = std::max(compared, std::abs(mLeft[i]));
        }
    }
    EXPECT_GT(compared, 0.01f);
}

TEST_F(AudioPreviewPlayerTest, StopWhileIdleOnlySetsTheFlag)
{
    mPlayer.Play(false);
    EXPECT_TRUE(mPlayer.IsStopRequested());
    Mix();
    EXPECT_FALSE(mPlayer.IsStopRequested());
    EXPECT_FALSE(mPlayer.IsPlaying());
    EXPECT_EQ(Peak(mLeft), 0.0f);
}

TEST_F(AudioPreviewPlayerTest, DataThatIsNotMp3IsLoggedWithItsStatusAndStops)
{
    LogCapture log({"web"});
    mPlayer.SetUrl(sServer->Url("/notes.txt"));
    mPlayer.Play(true);
    EXPECT_FALSE(mPlayer.HasPreparedSource());
    EXPECT_TRUE(mPlayer.IsStopRequested());
    EXPECT_TRUE(log.Contains("Cannot read audio stream from url " + sServer->Url("/notes.txt") + " | Error code: 200"));
}

TEST_F(AudioPreviewPlayerTest, AddressThatDoesNotAnswerStopsSilently)
{
    LogCapture log({"web"});
    Poco::Net::ServerSocket closed(Poco::Net::SocketAddress("127.0.0.1", 0));
    const auto port = closed.address().port();
    closed.close();
    mPlayer.SetUrl("http://127.0.0.1:" + std::to_string(port) + "/preview.mp3");
    mPlayer.Play(true);
    EXPECT_FALSE(mPlayer.HasPreparedSource());
    EXPECT_TRUE(mPlayer.IsStopRequested());
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(AudioPreviewPlayerTest, OnlyHttpAndHttpsAddressesAreStreamed)
{
    EXPECT_TRUE(AudioPreviewPlayer::IsAllowedUrl("http://example.com/a.mp3"));
    EXPECT_TRUE(AudioPreviewPlayer::IsAllowedUrl("HTTPS://example.com/a.mp3"));
    for (const std::string url : {"file:///etc/passwd", "ftp://example.com/a.mp3", "/tmp/a.mp3", "http://", ""})
        EXPECT_FALSE(AudioPreviewPlayer::IsAllowedUrl(url)) << url;
    LogCapture log({"web"});
    mPlayer.SetUrl("file://" + (sFolder->Path() / "tone.mp3").string());
    mPlayer.Play(true);
    EXPECT_FALSE(mPlayer.HasPreparedSource());
    EXPECT_TRUE(log.Contains("Preview address refused, only http and https are streamed: file://"));
}

} // namespace
} // namespace Velbrin::WrapperLib::Testing

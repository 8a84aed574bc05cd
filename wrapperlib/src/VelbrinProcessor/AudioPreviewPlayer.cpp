#include "wrapperlib/src/VelbrinProcessor/AudioPreviewPlayer.h"

#include "basictools/CLog.h"
#include "wrapperlib/src/VelbrinProcessor/PreviewInputStream.h"

#include <algorithm>
#include <cctype>

namespace Velbrin::WrapperLib
{

AudioPreviewPlayer::Source::Source(std::unique_ptr<juce::BufferingAudioSource> source, int threadIndex,
                                   std::atomic<int>& live)
    : mSource(std::move(source)), mThreadIndex(threadIndex), mLive(live)
{
    ++mLive;
}

AudioPreviewPlayer::Source::~Source()
{
    mSource.reset();
    --mLive;
}

AudioPreviewPlayer::AudioPreviewPlayer()
{
    mThreads[0] = std::make_unique<juce::TimeSliceThread>("Streaming Thread");
    mThreads[1] = std::make_unique<juce::TimeSliceThread>("Streaming Temp Thread");
    mScratch.setSize(2, mBlockSize);
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        startTimer(kReleasePeriodMs);
}

AudioPreviewPlayer::~AudioPreviewPlayer()
{
    stopTimer();
    // The audio thread no longer runs: every source is the message thread's again.
    delete mPrepared.exchange(nullptr);
    delete mCurrent;
    mCurrent = nullptr;
    ReleaseRetiredSources();
    for (auto& thread : mThreads)
        thread->stopThread(2000);
}

void AudioPreviewPlayer::SetUrl(std::string url)
{
    std::lock_guard lock(mUrlMutex);
    mUrl = std::move(url);
}

std::string AudioPreviewPlayer::GetUrl() const
{
    std::lock_guard lock(mUrlMutex);
    return mUrl;
}

bool AudioPreviewPlayer::IsAllowedUrl(const std::string& url)
{
    const auto colon = url.find("://");
    if (colon == std::string::npos)
        return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return (scheme == "http" || scheme == "https") && url.size() > colon + 3;
}

void AudioPreviewPlayer::PrepareToPlay(int maxBlockSize, double sampleRate)
{
    mBlockSize = std::max(maxBlockSize, 1);
    mSampleRate = sampleRate;
    mScratch.setSize(2, mBlockSize);
    mRampSteps = static_cast<int>(0.0005 * sampleRate);
    mGain.reset(mRampSteps);
}

void AudioPreviewPlayer::ReleaseRetiredSources()
{
    Source* retired = nullptr;
    while (mRetired.Pop(retired))
        delete retired;
}

void AudioPreviewPlayer::timerCallback()
{
    ReleaseRetiredSources();
}

void AudioPreviewPlayer::Play(bool start)
{
    ReleaseRetiredSources();
    if (!start)
    {
        Stop();
        return;
    }
    const std::string url = GetUrl();
    if (!IsAllowedUrl(url))
    {
        VELBRIN_LOG("web", LogLevel::Error, "Preview address refused, only http and https are streamed: ", url);
        Stop();
        return;
    }
    int statusCode = -1;
    std::unique_ptr<juce::InputStream> stream =
        juce::URL(juce::String(url))
            .createInputStream(juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                                   .withConnectionTimeoutMs(kConnectionTimeoutMs)
                                   .withStatusCode(&statusCode));
    if (stream == nullptr)
    {
        Stop();
        return;
    }
    // The reader owns the stream; a failing reader deletes it. The stream keeps
    // what it read, so that the decoder can seek within it near the end.
    std::unique_ptr<juce::AudioFormatReader> reader(
        mFormat.createReaderFor(new PreviewInputStream(std::move(stream)), true));
    if (reader == nullptr)
    {
        VELBRIN_LOG("web", LogLevel::Error, "Cannot read audio stream from url ", url, " | Error code: ", statusCode);
        Stop();
        return;
    }
    // The prepared source buffers on the thread that the playing one does not use.
    const int threadIndex = mPrepared.load() == nullptr ? 1 - mLastThread : mLastThread;
    juce::TimeSliceThread& thread = *mThreads[static_cast<std::size_t>(threadIndex)];
    if (!thread.isThreadRunning())
        thread.startThread();
    auto readerSource = std::make_unique<juce::AudioFormatReaderSource>(reader.release(), true);
    auto buffering =
        std::make_unique<juce::BufferingAudioSource>(readerSource.release(), thread, true, kReadAheadSamples, 2);
    buffering->prepareToPlay(mBlockSize, mSampleRate);
    auto* source = new Source(std::move(buffering), threadIndex, mLiveSources);
    mLastThread = threadIndex;
    // A prepared source the audio thread did not take yet is replaced and freed here.
    delete mPrepared.exchange(source, std::memory_order_acq_rel);
    mStartRequested.store(true, std::memory_order_release);
}

void AudioPreviewPlayer::MixInto(float* const* outputs, int channelCount, int sampleCount) noexcept
{
    if (mStartRequested.load(std::memory_order_acquire) && (mCurrent == nullptr || mRetired.FreeRoom() > 0))
    {
        if (Source* incoming = mPrepared.exchange(nullptr, std::memory_order_acq_rel))
        {
            if (mCurrent != nullptr)
                mRetired.Push(mCurrent);
            mCurrent = incoming;
            mGain.setTargetValue(1.0f);
        }
        mStartRequested.store(false);
    }
    if (mStopRequested.exchange(false))
        mGain.setTargetValue(0.0f);

    if (mCurrent != nullptr)
    {
        mPlaying.store(true);
        const float gain = mGain.getNextValue();
        mGainValue.store(gain);
        const int room = mScratch.getNumSamples();
        for (int done = 0; done < sampleCount && room > 0;)
        {
            const int count = std::min(room, sampleCount - done);
            juce::AudioSourceChannelInfo info(&mScratch, 0, count);
            mCurrent->mSource->getNextAudioBlock(info);
            if (outputs != nullptr && channelCount >= 2)
            {
                for (int c = 0; c < 2; ++c)
                    if (float* output = outputs[c])
                        juce::FloatVectorOperations::addWithMultiply(output + done, mScratch.getReadPointer(c), gain,
                                                                     count);
            }
            else if (outputs != nullptr && channelCount == 1 && outputs[0] != nullptr)
            {
                const float* left = mScratch.getReadPointer(0);
                const float* right = mScratch.getReadPointer(1);
                for (int i = 0; i < count; ++i)
                    outputs[0][done + i] += (left[i] + right[i]) * gain * 0.5f;
            }
            done += count;
        }
    }
    if (mPlaying.load() && mGain.getCurrentValue() == 0.0f)
    {
        mFinished.store(true);
        mPlaying.store(false);
    }
}

} // namespace Velbrin::WrapperLib

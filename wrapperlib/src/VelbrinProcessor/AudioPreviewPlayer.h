#pragma once

#include "wrapperlib/src/VelbrinProcessor/SpscQueue.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace Velbrin::WrapperLib
{

// Streams a preset's audio preview (an MP3 file at an http or https address)
// and mixes it into the plug-in's output with a short gain ramp at start and
// stop. The message thread prepares a source and hands it to the audio thread
// by an atomic exchange; a source the audio thread lets go comes back through
// a queue and is freed on the message thread.
class AudioPreviewPlayer : private juce::Timer
{
public:
    static constexpr int kConnectionTimeoutMs = 5000;
    static constexpr int kReadAheadSamples = 100000;
    static constexpr int kReleasePeriodMs = 100;

    AudioPreviewPlayer();
    ~AudioPreviewPlayer() override;
    AudioPreviewPlayer(const AudioPreviewPlayer&) = delete;
    AudioPreviewPlayer& operator=(const AudioPreviewPlayer&) = delete;

    // The address to stream (the preset manager sets it).
    void SetUrl(std::string url);
    std::string GetUrl() const;
    // Only http and https addresses are streamed.
    static bool IsAllowedUrl(const std::string& url);

    // Controller: block size and sample rate of the coming blocks.
    void PrepareToPlay(int maxBlockSize, double sampleRate);
    // Message thread: opens the address and prepares a source (start), or
    // ramps the preview down (stop). A failed start stops the preview.
    void Play(bool start);
    // Audio thread, after the slots ran: adds the preview into the outputs.
    void MixInto(float* const* outputs, int channelCount, int sampleCount) noexcept;
    // Message thread: frees the sources the audio thread let go.
    void ReleaseRetiredSources();

    bool IsPlaying() const noexcept { return mPlaying.load(); }
    bool IsFinished() const noexcept { return mFinished.load(); }
    bool IsStartRequested() const noexcept { return mStartRequested.load(); }
    bool IsStopRequested() const noexcept { return mStopRequested.load(); }
    bool HasPreparedSource() const noexcept { return mPrepared.load() != nullptr; }
    // Audio thread's view, for tests: the gain after the last block.
    float GetGain() const noexcept { return mGainValue.load(); }
    int GetRampSteps() const noexcept { return mRampSteps; }
    // Sources created and not yet freed.
    int GetLiveSourceCount() const noexcept { return mLiveSources.load(); }
    const juce::TimeSliceThread& GetThread(int index) const { return *mThreads[static_cast<std::size_t>(index)]; }

private:
    // One opened preview: the decoder chain and the thread that buffers it.
    struct Source
    {
        Source(std::unique_ptr<juce::BufferingAudioSource> source, int threadIndex, std::atomic<int>& live);
        ~Source();
        std::unique_ptr<juce::BufferingAudioSource> mSource;
        int mThreadIndex;
        std::atomic<int>& mLive;
    };

    void timerCallback() override;
    void Stop() noexcept { mStopRequested.store(true); }

    std::array<std::unique_ptr<juce::TimeSliceThread>, 2> mThreads;
    juce::MP3AudioFormat mFormat;
    std::atomic<int> mLiveSources{0};
    // Message thread -> audio thread.
    std::atomic<Source*> mPrepared{nullptr};
    // Audio thread only.
    Source* mCurrent = nullptr;
    // Audio thread -> message thread.
    SpscQueue<Source*, 8> mRetired;
    // The thread of the source last handed over (message thread).
    int mLastThread = 0;

    std::atomic<bool> mStartRequested{false};
    std::atomic<bool> mPlaying{false};
    std::atomic<bool> mStopRequested{false};
    std::atomic<bool> mFinished{false};

    juce::AudioBuffer<float> mScratch;
    juce::LinearSmoothedValue<float> mGain{0.0f};
    std::atomic<float> mGainValue{0.0f};
    int mRampSteps = 0;
    int mBlockSize = 512;
    double mSampleRate = 44100.0;

    mutable std::mutex mUrlMutex;
    std::string mUrl;
};

} // namespace Velbrin::WrapperLib

#include "audio/streams/FilePlayer.h"

FilePlayer::FilePlayer (juce::TimeSliceThread& thread, juce::AudioFormatManager& formats, float outputGain)
    : Player (std::make_unique<FileInputAudioStream> (thread, formats, false)),
      fileStream (static_cast<FileInputAudioStream*> (stream.get())),
      gain (outputGain)
{
    connections.emplace_back (file.changed.connect ([this] (const juce::String& f) { files.forceSet (juce::StringArray (f)); }));

    // Each of the three stops playback first (the stream replaces its ring when any of them
    // changes), then goes to the stream, then the length follows.
    auto forward = [this] (auto& ours, auto& theirs) {
        using T = typename std::decay_t<decltype (ours)>::ValueType;
        theirs.set (ours.get());
        connections.emplace_back (ours.changed.connect ([this, &theirs] (const T& v) {
            stop();
            theirs.forceSet (v);
            refreshLength();
        }));
    };

    forward (sampleRate, fileStream->outputSampleRate);
    forward (blockSize, fileStream->blockSize);
    forward (files, fileStream->files);
    refreshLength();
}

FilePlayer::~FilePlayer()
{
    stopTimer();
    stopAudioSide();
    connections.clear();
}

void FilePlayer::refreshLength()
{
    const auto ratio = fileStream->getRatio();
    length = ratio > 0.0 ? (juce::uint64) ((double) fileStream->getLength() / ratio) : 0;
}

void FilePlayer::readNextBlock (juce::AudioBuffer<float>& output) noexcept
{
    inAudioCallback = true;

    if (isPlaying.load())
    {
        const auto n = output.getNumSamples();

        if (stream->getNumReady() < n)
        {
            // The end: let the timer see it. Merely behind: this block stays silent and the
            // position waits for the read-ahead.
            if (fileStream->isEndReached())
                position = length.load();
        }
        else
        {
            stream->read (output);
            applyFade (output, position.load());

            if (gain != 1.0f)
                output.applyGain (gain);

            position.fetch_add ((juce::uint64) n);
        }
    }

    inAudioCallback = false;
}

void FilePlayer::computeFades()
{
    const auto len = length.load();

    if (len == 0)
    {
        fade.enabled = false;
        return;
    }

    auto at = [len] (double fraction) { return (juce::uint64) ((double) len * fraction); };
    const auto ten = (juce::uint64) std::ceil (sampleRate.get() * 0.01);
    const auto outFraction = fadeOutStartFraction == 0.0 ? 1.0 : fadeOutStartFraction;
    const auto endAt = at (endFraction == 0.0 ? 1.0 : endFraction);

    fade.fadeInStart = at (startFraction);
    fade.fadeInEnd = juce::jmax (fade.fadeInStart + ten, at (fadeInEndFraction));
    fade.fadeOutStart = juce::jmin (at (outFraction), endAt >= ten ? endAt - ten : 0);
    fade.fadeOutEnd = endAt;
    fade.fadeInStep = 1.0 / (double) juce::jmax (ten, fade.fadeInEnd - fade.fadeInStart);
    fade.fadeOutStep = 1.0 / (double) juce::jmax (ten, fade.fadeOutEnd > fade.fadeOutStart ? fade.fadeOutEnd - fade.fadeOutStart : 0);
    fade.enabled = true;
}

void FilePlayer::play()
{
    // Stopping first (rather than after the seek and the fades, as a plain reading of the
    // steps would have it) keeps the audio thread out while the fade record changes; a seek
    // is only ever pending while nothing plays, so the outcome is the same.
    if (isPlaying.load())
        stop();

    if (pendingSeek != -1)
    {
        fileStream->setPosition ((juce::uint64) pendingSeek, true);
        pendingSeek = -1;
    }

    computeFades();
    isPlaying = true;
    startTimer (timerIntervalMs);
    timerCallback();
}

void FilePlayer::stop()
{
    stopAudioSide();
    position = 0;
    stream->reset();
    progress.set (0.0f);
    pendingSeek = -1;
}

void FilePlayer::setPosition (juce::uint64 p)
{
    if (p == position.load() || p > length.load())
        return;

    const bool wasPlaying = isPlaying.load();
    stopAudioSide();

    if (wasPlaying)
        fileStream->setPosition (p, false);   // what was read ahead still plays first
    else
        pendingSeek = (juce::int64) p;

    position = p;
    updateProgress();

    if (wasPlaying)
        isPlaying = true;
}

void FilePlayer::setPositionNormalised (float fraction)
{
    setPosition ((juce::uint64) ((float) length.load() * juce::jmax (0.0f, fraction)));
}

void FilePlayer::jumpBy (double seconds)
{
    const auto len = length.load();
    // Positions count output samples, so the step does too, whatever the file's own rate.
    const auto rate = sampleRate.get();

    // Nothing loaded: there is no length to move within.
    if (len == 0 || ! (rate > 0.0))
        return;

    // Whole samples in signed arithmetic, so a step back near the start stops at 0 instead of
    // wrapping round, and a long recording moves by exactly the step.
    const auto step = (juce::int64) (seconds * rate);
    const auto target = juce::jlimit ((juce::int64) 0, (juce::int64) len, (juce::int64) position.load() + step);
    setPosition ((juce::uint64) target);
}

void FilePlayer::jumpForward()
{
    jumpBy (jumpForwardSeconds);
}

void FilePlayer::jumpBack()
{
    jumpBy (-jumpBackSeconds);
}

float FilePlayer::getLengthInSeconds() const
{
    const auto rate = sampleRate.get();
    return rate > 0.0 ? (float) ((double) length.load() / rate) : 0.0f;
}

void FilePlayer::updateProgress()
{
    const auto len = length.load();
    const auto p = position.load();

    if (len == 0)
        progress.set (0.0f);
    else if (p >= len)
        progress.set (1.0f);
    else
        progress.set ((float) p / (float) len);
}

void FilePlayer::timerCallback()
{
    const auto len = length.load();

    if (position.load() >= len)
    {
        // A recording of no length cannot loop: it ends.
        if (loop.get() && len > 0)
            setPosition ((juce::uint64) ((double) len * startFraction));
        else
            stop();
    }

    playing.set (isPlaying.load());

    if (fileStream->hasReadFailed())
        stop();

    updateProgress();

    if (! playing.get())
        stopTimer();
}

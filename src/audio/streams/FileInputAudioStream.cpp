#include "audio/streams/FileInputAudioStream.h"

#include "audio/formats/RecordingFiles.h"

FileInputAudioStream::FileInputAudioStream (juce::TimeSliceThread& t, juce::AudioFormatManager& f, bool fast)
    : thread (t), formats (f), fastRead (fast)
{
    files.changed.connect ([this] (const juce::StringArray& list) { setFiles (list); });
    outputSampleRate.changed.connect ([this] (double) { prepare(); });
    blockSize.changed.connect ([this] (juce::uint64) { prepare(); });
}

FileInputAudioStream::~FileInputAudioStream()
{
    thread.removeTimeSliceClient (this);
}

int FileInputAudioStream::getNumReady()
{
    return ring != nullptr ? ring->getNumReady() : 0;
}

void FileInputAudioStream::read (juce::AudioBuffer<float>& destination)
{
    if (ring != nullptr)
        ring->read (destination);
}

int FileInputAudioStream::getNumChannels() const
{
    std::scoped_lock sl (readLock);
    return readers.empty() ? 0 : (int) readers.front()->numChannels;
}

juce::uint64 FileInputAudioStream::getLength() const
{
    std::scoped_lock sl (readLock);
    return length;
}
juce::uint64 FileInputAudioStream::getPosition() const
{
    std::scoped_lock sl (readLock);
    return position;
}
double FileInputAudioStream::getRatio() const
{
    std::scoped_lock sl (readLock);
    return ratio;
}

double FileInputAudioStream::getSourceSampleRate() const
{
    std::scoped_lock sl (readLock);
    return readers.empty() ? 0.0 : readers.front()->sampleRate;
}

juce::String FileInputAudioStream::getOpenProblem() const
{
    std::scoped_lock sl (readLock);
    return openProblem;
}

int FileInputAudioStream::getRingCapacity() const
{
    std::scoped_lock sl (ringLock);
    return ring != nullptr ? ring->getCapacity() : 0;
}

void FileInputAudioStream::setFiles (const juce::StringArray& newFiles)
{
    bool allExist = ! newFiles.isEmpty();

    {
        std::scoped_lock sl (readLock);
        readFailed = false;

        auto exists = [] (const juce::String& p) {
            return p.isNotEmpty() && juce::File::isAbsolutePath (p) && juce::File (p).existsAsFile();
        };

        for (const auto& p : newFiles)
            allExist = allExist && exists (p);

        readers.clear();
        // A recording that cannot be opened has no length: a player started on it ends at once
        // instead of playing silence forever.
        length = 0;
        juce::uint64 total = 0;

        openProblem.clear();

        for (const auto& p : newFiles)
        {
            auto opened = juce::File::isAbsolutePath (p) ? openRecordingFile (formats, juce::File (p))
                                                         : OpenedRecording { nullptr, "The file is not there", {} };

            if (opened.reader == nullptr)
            {
                readers.clear();
                allExist = false;
                openProblem = opened.problem;
                break;
            }

            total += (juce::uint64) juce::jmax ((juce::int64) 0, opened.reader->lengthInSamples);
            readers.push_back (std::move (opened.reader));
        }

        if (! readers.empty())
            length = total;
    }

    prepare();

    if (allExist)
    {
        thread.addTimeSliceClient (this);
        registered = true;
    }
    else
    {
        thread.removeTimeSliceClient (this);
        registered = false;
    }
}

void FileInputAudioStream::prepare()
{
    {
        std::scoped_lock sl (readLock, ringLock);

        const auto block = blockSize.get();
        const auto outRate = outputSampleRate.get();

        if (readers.empty() || block == 0 || outRate <= 0.0 || readers.front()->numChannels < 1)
            return;

        const auto channels = (int) readers.front()->numChannels;
        const auto sourceRate = readers.front()->sampleRate;

        sliceIntervalMs = (int) ((double) block * 1000.0 / outRate);
        ratio = sourceRate / outRate;

        auto capacity = 4 * block;

        if (capacity < 1024)
            capacity = (1024 + block - 1) / block * block;

        ring = std::make_unique<CircularAudioBuffer> ((int) capacity, channels);

        const auto outputBlock = (int) (capacity / 2);
        int sourceBlock = outputBlock;
        interpolators.clear();

        if (ratio != 1.0)
        {
            for (int ch = 0; ch < channels; ++ch)
                interpolators.push_back (std::make_unique<juce::LagrangeInterpolator>());

            resampleBuffer.setSize (channels, outputBlock);
            sourceBlock = (int) ((double) outputBlock / outRate * sourceRate);
        }

        readBuffer.setSize (channels, juce::jmax (0, sourceBlock));

        if (registered)
            thread.moveToFrontOfQueue (this);
    }

    reset();
}

void FileInputAudioStream::reset()
{
    {
        std::scoped_lock sl (readLock, ringLock);
        ++generation;
        position = 0;
        needsBlock = true;
        endReached = false;
        readBuffer.clear();

        if (ring != nullptr)
            ring->reset();

        for (auto& i : interpolators)
            i->reset();
    }

    if (readFailed)
    {
        const auto list = files.get();
        setFiles (list);
    }
}

void FileInputAudioStream::setPosition (juce::uint64 outputPosition, bool dropBuffered)
{
    std::scoped_lock sl (readLock);
    position = (juce::uint64) ((double) outputPosition * ratio);

    if (dropBuffered)
    {
        std::scoped_lock rl (ringLock);
        ++generation;
        needsBlock = true;

        if (ring != nullptr)
            ring->reset();
    }

    endReached = false;

    for (auto& i : interpolators)
        i->reset();
}

int FileInputAudioStream::useTimeSlice()
{
    const int wait = fastRead ? 0 : juce::jmin (sliceIntervalMs.load() / 2, 10);
    const juce::AudioBuffer<float>* block = nullptr;
    bool atEnd = false;

    {
        std::scoped_lock sl (readLock);

        if (readers.empty() || readBuffer.getNumChannels() == 0 || readBuffer.getNumSamples() == 0)
            return 100;

        if (position >= length && needsBlock)
            return 100;

        if (needsBlock)
        {
            const auto bufferLength = (juce::uint64) readBuffer.getNumSamples();
            const auto n = (int) juce::jmin (length - position, bufferLength);

            if ((juce::uint64) n < bufferLength)
                readBuffer.clear();

            juce::uint64 readerStart = 0;
            int done = 0;

            for (auto& reader : readers)
            {
                if (auto* fileIn = dynamic_cast<juce::FileInputStream*> (reader->input); fileIn != nullptr && ! fileIn->openedOk())
                {
                    readFailed = true;
                    return -1;
                }

                const auto readerLength = (juce::uint64) juce::jmax ((juce::int64) 0, reader->lengthInSamples);
                const auto readerEnd = readerStart + readerLength;
                const auto wanted = position + (juce::uint64) done;

                if (done < n && wanted >= readerStart && wanted < readerEnd)
                {
                    const auto count = (int) juce::jmin ((juce::uint64) (n - done), readerEnd - wanted);

                    float* destinations[64] = {};
                    const auto channels = juce::jmin (readBuffer.getNumChannels(), (int) std::size (destinations));

                    for (int ch = 0; ch < channels; ++ch)
                        destinations[ch] = readBuffer.getWritePointer (ch, done);

                    if (! reader->read (destinations, channels, (juce::int64) (wanted - readerStart), count))
                    {
                        readFailed = true;
                        return -1;
                    }

                    done += count;
                }

                readerStart = readerEnd;
            }

            position += (juce::uint64) n;

            if (! interpolators.empty())
            {
                const auto speed = (double) readBuffer.getNumSamples() / (double) resampleBuffer.getNumSamples();

                // Bounded by what was read: the interpolator's carried fraction may ask for one
                // sample more than the block holds, which then reads as silence.
                for (int ch = 0; ch < (int) interpolators.size(); ++ch)
                    interpolators[(size_t) ch]->process (speed, readBuffer.getReadPointer (ch),
                                                         resampleBuffer.getWritePointer (ch),
                                                         resampleBuffer.getNumSamples(),
                                                         readBuffer.getNumSamples(), 0);
            }

            needsBlock = false;
            bufferGeneration = generation;
        }

        block = interpolators.empty() ? &readBuffer : &resampleBuffer;
        atEnd = position >= length;
    }

    {
        std::scoped_lock rl (ringLock);

        // A seek or reset between the read above and here dropped the ring: this block
        // belongs to the old position and must not follow the new one.
        if (bufferGeneration != generation)
            return wait;

        if (ring != nullptr && ring->getNumFree() >= block->getNumSamples())
        {
            ring->write (*block);
            needsBlock = true;
            endReached = atEnd;
        }
    }

    return wait;
}

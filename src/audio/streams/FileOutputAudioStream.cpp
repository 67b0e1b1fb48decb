#include "audio/streams/FileOutputAudioStream.h"

FileOutputAudioStream::FileOutputAudioStream (juce::TimeSliceThread& t, juce::AudioFormatManager& f)
    : thread (t), formats (f)
{
    path.changed.connect ([this] (const juce::String& p) { openWriter (p); });
}

FileOutputAudioStream::~FileOutputAudioStream()
{
    reset();
}

juce::Result FileOutputAudioStream::getOpenResult() const
{
    std::scoped_lock sl (lock);
    return openResult;
}

void FileOutputAudioStream::openWriter (const juce::String& newPath)
{
    if (resetting)
        return;

    std::scoped_lock sl (lock);
    closeWriter (true, {});
    openResult = juce::Result::ok();

    if (newPath.isEmpty())
        return;

    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (newPath);
    auto* format = target.getFileExtension().isNotEmpty()
                     ? formats.findFormatForFileExtension (target.getFileExtension())
                     : nullptr;

    if (format == nullptr)
    {
        openResult = juce::Result::fail ("No audio format writes files named " + target.getFileName());
        return;
    }

    auto file = std::make_unique<PendingOutputFile> (target);
    auto stream = file->createStream();

    if (stream == nullptr)
    {
        openResult = file->getOpenResult().failed() ? file->getOpenResult()
                                                    : juce::Result::fail ("Cannot write " + target.getFullPathName());
        return;
    }

    const auto channels = (unsigned int) numChannels.get();
    std::unique_ptr<juce::AudioFormatWriter> formatWriter (
        format->createWriterFor (stream.get(), sampleRate.get(), channels, bitsPerSample.get(),
                                 metadata.get(), qualityOptionIndex.get()));

    if (formatWriter == nullptr)
    {
        openResult = juce::Result::fail ("The " + format->getFormatName() + " format cannot write "
                                         + juce::String (channels) + " channels at "
                                         + juce::String (sampleRate.get()) + " Hz");
        return;   // the stream and the temporary file go with their owners
    }

    stream.release();   // the format writer owns it now

    // The threaded writer reads one pointer per channel of the file on every write.
    channelPointers.assign ((size_t) formatWriter->getNumChannels(), nullptr);

    const auto queue = (int) juce::jmax ((juce::uint64) minimumQueue, 4 * blockSize.get());

    writer = std::make_unique<juce::AudioFormatWriter::ThreadedWriter> (formatWriter.release(), thread, queue + 1);
    writer->setFlushInterval ((int) sampleRate.get());
    writer->setDataReceiver (this);
    pending = std::move (file);
    samplesWritten = 0;
    freeSamples = queue;
}

juce::Result FileOutputAudioStream::closeWriter (bool keep, const std::function<bool (const juce::File&)>& beforeCommit)
{
    return closeDetached (detachWriter(), keep, beforeCommit);
}

FileOutputAudioStream::Detached FileOutputAudioStream::detachWriter()
{
    if (writer != nullptr)
        writer->setDataReceiver (nullptr);

    freeSamples = 0;
    return { std::move (writer), std::move (pending) };
}

juce::Result FileOutputAudioStream::closeDetached (Detached detached, bool keep, const std::function<bool (const juce::File&)>& beforeCommit)
{
    // Writes what is queued, then closes the file: it waits for the writer's thread.
    detached.writer.reset();

    if (detached.file == nullptr)
        return juce::Result::fail ("No file is open");

    auto file = std::move (detached.file);

    if (! keep)
    {
        file->discard();
        return juce::Result::ok();
    }

    if (beforeCommit && ! file->hasWriteFailed() && ! beforeCommit (file->getTemporaryFile()))
    {
        file->discard();
        return juce::Result::fail ("Finishing " + file->getTarget().getFullPathName() + " failed");
    }

    return file->commit();
}

void FileOutputAudioStream::clearPath()
{
    resetting = true;
    path = juce::String();
    resetting = false;
}

juce::Result FileOutputAudioStream::finish (std::function<bool (const juce::File&)> beforeCommit)
{
    juce::Result result (juce::Result::ok());

    // The writer is closed outside the lock: closing waits for the writer's thread, whose
    // other clients (an export running there) may be waiting for this lock to write.
    Detached detached;

    {
        std::scoped_lock sl (lock);
        resetting = true;
        detached = detachWriter();
    }

    result = closeDetached (std::move (detached), true, beforeCommit);
    resetting = false;
    clearPath();
    return result;
}

void FileOutputAudioStream::reset()
{
    finish();
}

void FileOutputAudioStream::discard()
{
    Detached detached;

    {
        std::scoped_lock sl (lock);
        resetting = true;
        detached = detachWriter();
    }

    closeDetached (std::move (detached), false, {});
    resetting = false;
    clearPath();
}

void FileOutputAudioStream::write (const juce::AudioBuffer<float>& block)
{
    std::scoped_lock sl (lock);

    const auto n = block.getNumSamples();

    if (writer == nullptr || n <= 0 || block.getNumChannels() == 0)
        return;

    // The writer copies as many channels as the file has: repeat the block's last channel
    // rather than read past its end.
    for (size_t ch = 0; ch < channelPointers.size(); ++ch)
        channelPointers[ch] = block.getReadPointer (juce::jmin ((int) ch, block.getNumChannels() - 1));

    if (! writer->write (channelPointers.data(), n))
        return;

    for (auto expected = freeSamples.load();
         ! freeSamples.compare_exchange_weak (expected, expected - n);)
    {}
}

void FileOutputAudioStream::addBlock (juce::int64, const juce::AudioBuffer<float>&, int, int numSamples)
{
    // Runs on the writer's thread while the writer holds its own lock: taking ours here could
    // deadlock with a reset that waits for the writer, so only the atomics are touched.
    if (resetting)
        return;

    freeSamples.fetch_add (numSamples);
    samplesWritten.fetch_add (numSamples);
}

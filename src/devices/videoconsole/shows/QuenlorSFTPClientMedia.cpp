#include "audio/streams/FileInputAudioStream.h"
#include "audio/streams/FileOutputAudioStream.h"
#include "core/ImageHeaders.h"
#include "core/PictureDecoding.h"
#include "devices/videoconsole/model/FrameRateTable.h"
#include "devices/videoconsole/model/SourceNames.h"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"
#include "devices/videoconsole/shows/QuenlorVideoProbe.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

extern "C"
{
#include <libavcodec/codec_id.h>
}

#include <cmath>
#include <cstdint>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
    constexpr int consoleWidth = 1920;
    constexpr int consoleHeight = 1080;
    constexpr double consoleSampleRate = 48000.0;
    constexpr int conversionBlock = 32768;

    // A conversion whose streams move nothing for this long has stalled.
    constexpr int conversionStallMs = 5000;

    bool isSupportedFrameRate (float rate)
    {
        for (const auto& [code, supported] : getFrameRateTable())
            if (std::abs (rate - supported) <= 0.01f)
                return true;

        return false;
    }

    // Only a regular file the user can read is media: a device or a pipe behind a media name
    // would be read without end, by the checks below and by the upload.
    bool isReadableRegularFile (const juce::File& file)
    {
        struct stat info
        {};
        const auto path = file.getFullPathName();
        return ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode) && ::access (path.toRawUTF8(), R_OK) == 0;
    }
}

juce::String QuenlorSFTPClient::checkMediaFile (const juce::String& localPath, bool& needsConversion)
{
    needsConversion = false;

    const bool absolute = juce::File::isAbsolutePath (localPath);
    const auto file = absolute ? juce::File (localPath) : juce::File();

    if (! absolute || ! isReadableRegularFile (file))
        return juce::translate ("File error ") + localPath.fromLastOccurrenceOf ("/", false, false);

    const auto extension = file.getFileExtension();

    if (isConsoleMedia (getVideoFileExtensions(), extension))
    {
        QuenlorVideoProbe probe;
        probe.open (localPath);

        if (probe.error.isNotEmpty())
            return probe.error;

        if (! isSupportedFrameRate (probe.frameRate))
            return juce::translate ("Unsupported frame rate ") + juce::String (probe.frameRate, 2);

        if (probe.width != consoleWidth || probe.height != consoleHeight)
            return juce::translate ("Unsupported resolution ") + juce::String (probe.width) + "x" + juce::String (probe.height);

        if (probe.codecId != AV_CODEC_ID_H264)
            return juce::translate ("Invalid video codec, only H264 is supported");

        return {};
    }

    if (isConsoleMedia (getImageFileExtensions(), extension))
    {
        // Sized from its header first: a picture of any size may hide in a small file, and
        // only one the console can show is decoded (to know that it decodes at all).
        const auto header = ImageHeaders::read (file);

        if (! header.has_value())
            return juce::translate ("Invalid image");

        if (header->width > (std::uint32_t) consoleWidth)
            return juce::translate ("Width bigger than 1920 pixels");

        if (header->height > (std::uint32_t) consoleHeight)
            return juce::translate ("Height bigger than 1080 pixels");

        if (PictureDecoding::decode (file, consoleWidth, consoleHeight).isNull())
            return juce::translate ("Invalid image");

        return {};
    }

    std::unique_ptr<juce::AudioFormatReader> reader (formatManager->createReaderFor (file));

    if (reader == nullptr)
        return juce::translate ("Unsupported file extension ") + extension;

    if (reader->lengthInSamples < 0)
        return juce::translate ("Invalid audio format");

    if (extension == ".mp3")
    {
        needsConversion = true;
        return {};
    }

    if (extension == ".wav" || extension == ".bwf")
    {
        needsConversion = reader->sampleRate != consoleSampleRate;
        return {};
    }

    return juce::translate ("Invalid audio extension");
}

bool QuenlorSFTPClient::convertAudioFile (const Task& task)
{
    if (! juce::File::isAbsolutePath (task.firstPath) || ! juce::File::isAbsolutePath (task.secondPath))
        return false;

    juce::TimeSliceThread streamThread ("Quenlor SFTP Convert");
    streamThread.startThread (juce::Thread::Priority::normal);

    bool complete = false;

    {
        FileInputAudioStream input (streamThread, *formatManager, true);
        input.blockSize = (juce::uint64) conversionBlock;
        input.outputSampleRate = consoleSampleRate;
        input.files = juce::StringArray (task.firstPath);

        const juce::File target (task.secondPath);

        if (target.existsAsFile())
            target.deleteFile();

        const auto channels = input.getNumChannels();
        FileOutputAudioStream output (streamThread, *formatManager);

        if (channels > 0)
        {
            output.bitsPerSample = 24;
            output.numChannels = (juce::uint64) channels;
            output.blockSize = (juce::uint64) conversionBlock;
            output.sampleRate = consoleSampleRate;
            output.path = task.secondPath;
        }

        if (channels > 0 && output.getOpenResult().wasOk())
        {
            // Whole samples at the console's rate.
            const auto total = (juce::uint64) std::llround ((double) input.getLength() / input.getRatio());
            juce::AudioBuffer<float> buffer (channels, conversionBlock);
            juce::uint64 done = 0;
            auto lastMove = juce::Time::getMillisecondCounter();

            while (done < total && ! input.hasReadFailed() && ! threadShouldExit())
            {
                const auto want = (int) juce::jmin (total - done, (juce::uint64) conversionBlock);

                if (input.getNumReady() >= want && output.getNumFree() >= want)
                {
                    buffer.setSize (channels, want, false, false, true);
                    input.read (buffer);
                    output.write (buffer);
                    done += (juce::uint64) want;
                    lastMove = juce::Time::getMillisecondCounter();
                    postProgress ((float) ((double) done / (double) total), false);
                    continue;
                }

                // The input has nothing more to give, or nothing moves any more.
                if ((input.isEndReached() && input.getNumReady() < want)
                    || juce::Time::getMillisecondCounter() - lastMove > (juce::uint32) conversionStallMs)
                    break;

                juce::Thread::sleep (1);
            }

            complete = done == total && ! input.hasReadFailed();
        }

        if (complete)
            complete = output.finish().wasOk();
        else
            output.discard();
    }

    // Stopped by request, not by JUCE's time-out, which would kill the thread.
    streamThread.signalThreadShouldExit();
    streamThread.notify();
    streamThread.waitForThreadToExit (-1);
    return complete;
}

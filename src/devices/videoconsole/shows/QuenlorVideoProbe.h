#pragma once

#include <juce_core/juce_core.h>

struct AVFormatContext;
struct AVCodec;

/** What FFmpeg finds in a local video file: the best video stream's size, frame rate and
    codec. Only local files of the MP4/MOV family are opened: the file is read through FFmpeg's
    "file" protocol alone with the MP4/MOV demuxer forced, so a file that is really a playlist
    or another container is refused and makes FFmpeg open nothing else. */
struct QuenlorVideoProbe
{
    QuenlorVideoProbe() = default;
    ~QuenlorVideoProbe();

    /** Fills the probe; error is empty when a video stream was found. */
    void open (const juce::String& path);

    AVFormatContext* context = nullptr;
    const AVCodec* decoder = nullptr;
    int videoStream = -1;
    float frameRate = 0.0f;
    int width = 0;
    int height = 0;
    int codecId = 0;
    juce::String error;

    JUCE_DECLARE_NON_COPYABLE (QuenlorVideoProbe)
};

#include "devices/videoconsole/shows/QuenlorVideoProbe.h"

extern "C"
{
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

QuenlorVideoProbe::~QuenlorVideoProbe()
{
    if (context != nullptr)
        avformat_close_input (&context);
}

void QuenlorVideoProbe::open (const juce::String& path)
{
    AVDictionary* settings = nullptr;
    av_dict_set (&settings, "protocol_whitelist", "file", 0);
    av_dict_set (&settings, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2", 0);

    // "file:" keeps a path that looks like another protocol's address a plain path.
    const auto url = ("file:" + path).toStdString();
    const auto rc = avformat_open_input (&context, url.c_str(), av_find_input_format ("mp4"), &settings);
    av_dict_free (&settings);

    if (rc < 0 || context == nullptr)
    {
        error = juce::translate ("Unsupported video format");
        return;
    }

    if (avformat_find_stream_info (context, nullptr) < 0)
    {
        error = juce::translate ("Video format error");
        return;
    }

    videoStream = av_find_best_stream (context, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);

    if (videoStream < 0)
    {
        error = juce::translate ("Video codec error");
        return;
    }

    auto* stream = context->streams[videoStream];
    width = stream->codecpar->width;
    height = stream->codecpar->height;
    codecId = (int) stream->codecpar->codec_id;

    const auto rate = av_guess_frame_rate (context, stream, nullptr);
    frameRate = rate.den != 0 ? (float) rate.num / (float) rate.den : 0.0f;
}

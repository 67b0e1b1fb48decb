#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace peers
{
    /** A show document as the video console writes it on "/show": the show's attributes, its
        stream profiles, media files, scenes with their layers, and the settings sections
        under the same root. Every value it writes is one of the functions below, so a test
        can tell what the document holds without parsing it. Give SimulatedVideoConsole's
        setShowXml the text to have it answer "/show" with it. */
    struct ShowDocument
    {
        using Attributes = std::vector<std::pair<juce::String, juce::String>>;

        /** The root's attributes, in this order (the root carries nothing else). */
        Attributes showAttributes { { "name", "Generated Show" } };

        /** One entry per scene: its number of layers. */
        std::vector<int> layersPerScene;

        int mediaFiles = 0;
        int streams = 0;

        /** The first stream's "bit_rate"; the others carry "stream_medium". */
        juce::String firstBitRate { "stream_medium" };

        /** "version", "VideoInputs", … "AudioMixer", the sections the settings reader takes. */
        bool settingsSections = false;

        /** The root element's name. */
        juce::String rootName { "VlzShow" };

        juce::String toText() const;

        /** 7 scenes of 10 layers, 7 media files, 25 streams and every settings section: the
            largest show the application takes in whole. */
        static ShowDocument full();

        // The values the document writes (every index 0-based).
        static juce::String sceneName (int scene);
        static juce::String layerName (int scene, int layer);
        static juce::String layerSourceFile (int scene, int layer);   // "source" is "mediaFile"
        static juce::String mediaFileName (int file);
        static juce::String streamName (int stream);
        static juce::String streamServer (int stream);
        static juce::String streamKey (int stream);

        /** The name the settings sections give video input `input` and overlay `overlay`. */
        static juce::String videoInputName (int input);
        static juce::String overlayName (int overlay);
    };
}

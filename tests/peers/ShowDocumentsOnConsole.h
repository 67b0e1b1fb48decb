#pragma once

#include <juce_core/juce_core.h>
#include <juce_osc/juce_osc.h>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace peers
{
    /** A show as the simulated video console keeps it: its settings, seven scenes with their
        layers, seven media slots, seven overlays, the six video inputs, the audio sources in
        the mixer and the stream profiles. It is the one home of that content on the console:
        the show file on the console's card (toText), the state it reports (the report
        functions) and the changes the application sends (apply) all go through it.

        Everything is kept as the console's wire carries it (texts, 1-based numbers on the
        wire), so a report is the value as it was received. */
    struct ConsoleShow
    {
        static constexpr int sceneCount = 7, layersPerScene = 10, mediaSlotCount = 7, overlayCount = 7, videoInputCount = 6,
                             audioSourceCount = 33, streamCount = 25;

        /** The transform of a layer that fills the picture. */
        static constexpr const char* fullFrame = "0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080 | 0";

        struct Layer
        {
            juce::String name;
            /** "videoInput", "mediaButton", "mediaFile" or empty (none). */
            juce::String source;
            /** A video input's or a media slot's 1-based number, or a file's name. */
            juce::String sourceFile;
            juce::String transform { fullFrame };
            int ptzPreset = -1;
        };

        struct Scene
        {
            juce::String name;
            /** The layout template (0-based, counted across the groups), -1 for a custom
                scene; on the wire one more. */
            int layout = -1;
            bool borderEnable = false;
            int borderSize = 2;
            juce::String borderColour { "ff2c2c2c" };
            juce::String cornerRadius { "0" };
            std::vector<Layer> layers;

            /** A scene slot the user has not filled: no name and no layer. */
            bool isEmpty() const { return name.isEmpty() && layers.empty(); }
        };

        struct MediaSlot
        {
            juce::String name, filePath;
            juce::String inStart { "0" }, inEnd { "0" }, outStart { "1" }, outEnd { "1" };
            juce::String pressMode { "toggle" }, replay { "false" }, nextSceneType { "none" };
        };

        struct Overlay
        {
            juce::String name, source, sourceFile;
            juce::String transform { fullFrame };
            juce::String transition { "fade" }, transitionTime { "500" };
        };

        struct VideoInput
        {
            juce::String name;
            /** "hdmi", "uvc", "ndi" or "none", with the number 1 to 4 as text. */
            juce::String source { "none" }, subSource;
            juce::String standard;
        };

        /** A source in the audio mixer: its index (0 to 32) and its place among the strips. */
        struct AudioSource
        {
            int index = 0;
            juce::String name;
            int position = 0;
            int level = 0;
            int type = 0;
        };

        struct Stream
        {
            juce::String name, server, streamKey;
            bool enabled = false;
            juce::String bitRate { "stream_medium" };
        };

        juce::String name { "Default" };
        /** The show's other attributes, as its file holds them ("transition", "frameRate", ...). */
        std::vector<std::pair<juce::String, juce::String>> attributes;
        juce::String logoFile;
        bool logoEnable = false;
        /** "topLeft", "topRight", "bottomLeft" or "bottomRight". */
        juce::String logoPosition { "topLeft" };

        std::array<Scene, sceneCount> scenes;
        std::array<MediaSlot, mediaSlotCount> media;
        std::array<Overlay, overlayCount> overlays;
        std::vector<Stream> streams;

        /** What the console starts the show with; from then on it keeps the inputs' and the
            sources' values with the rest of its settings (SimulatedVideoConsole). */
        std::array<VideoInput, videoInputCount> videoInputs;
        std::vector<AudioSource> audioSources;

        /** The scene the console edits or shows, 0-based. */
        int currentScene = 0;

        //==============================================================================
        /** A studio show: a host and a guest camera, a wide shot, a laptop, a webcam and a PTZ
            camera; scenes of one camera, picture in picture, side by side, a clip and a
            composition of five layers, and two scenes left empty; clips, a jingle and pictures
            in the media slots; a logo; overlays; four sources in the mixer; two stream
            profiles. */
        static ConsoleShow studio();

        /** The show the console loads as its default: one scene per camera, nothing else. */
        static ConsoleShow defaultShow();

        /** The name the default show is loaded by. */
        static constexpr const char* defaultShowName = "__DefaultShow__";

        juce::String fileName() const { return name + ".vlzx"; }

        /** The files of its media folder that it names (media slots, layers and overlays that
            are files), each once; the logo lives in the folder's "logos" and is not among them. */
        juce::StringArray mediaFileNames() const;

        /** The show file. */
        juce::String toText() const;

        /** Reads a show file (as toText writes it); nothing when it is not one. Scenes, slots,
            layers and profiles beyond the console's own counts are left out. */
        static std::optional<ConsoleShow> fromText (const juce::String& text);

        //==============================================================================
        /** What the console reports of the show: its own values (name, file, media folder,
            transition, outputs, logo), then every scene, media slot and overlay.
            mediaFolder is the path of the show's media folder on the console. */
        std::vector<juce::OSCMessage> reports (const juce::String& mediaFolder) const;

        std::vector<juce::OSCMessage> sceneReports (int scene) const;
        std::vector<juce::OSCMessage> mediaReports (int slot) const;
        std::vector<juce::OSCMessage> overlayReports (int slot) const;

        /** Takes a change of the show or a show command the application sent (scene, layer,
            media, overlay and show settings, adding, deleting and moving layers,
            scenes and slots): true when the message was about the show. What the console
            reports back in answer is appended to `answer` (the layers of a scene whose layers
            changed, the slots a command filled, cleared or moved). */
        bool apply (const juce::OSCMessage& message, std::vector<juce::OSCMessage>& answer);

        juce::String attribute (const juce::String& key) const;
        void setAttribute (const juce::String& key, const juce::String& value);
    };
}

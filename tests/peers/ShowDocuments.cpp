#include "peers/ShowDocuments.h"

#include "support/QuenlorSettingsDocuments.h"

namespace peers
{
    namespace
    {
        juce::String showAttributeText (const ShowDocument::Attributes& attributes)
        {
            juce::String text;

            for (const auto& [name, value] : attributes)
                text << " " << name << "=\"" << value << "\"";

            return text;
        }

        juce::String numbered (const char* prefix, int n) { return prefix + juce::String (n + 1); }
    }

    juce::String ShowDocument::sceneName (int scene) { return numbered ("Scene ", scene); }
    juce::String ShowDocument::layerName (int scene, int layer) { return sceneName (scene) + " layer " + juce::String (layer + 1); }
    juce::String ShowDocument::layerSourceFile (int scene, int layer) { return "clip-" + juce::String (scene + 1) + "-" + juce::String (layer + 1) + ".mp4"; }
    juce::String ShowDocument::mediaFileName (int file) { return numbered ("Media ", file); }
    juce::String ShowDocument::streamName (int stream) { return numbered ("Stream ", stream); }
    juce::String ShowDocument::streamServer (int stream) { return "rtmp://127.0.0.1/live/" + juce::String (stream + 1); }
    juce::String ShowDocument::streamKey (int stream) { return "secret-stream-key-" + juce::String (stream + 1); }
    juce::String ShowDocument::videoInputName (int input) { return numbered ("Camera ", input); }
    juce::String ShowDocument::overlayName (int overlay) { return numbered ("Logo", overlay); }

    ShowDocument ShowDocument::full()
    {
        ShowDocument d;
        d.showAttributes = { { "name", "Full Show" },
                             { "transition", "dip" },
                             { "transition_data", "dipBlack" },
                             { "invert_wipe", "true" },
                             { "transition_time", "750" },
                             { "switching_mode", "preview" },
                             { "frameRate", "50" },
                             { "FtbEnable", "false" },
                             { "hdmi1_out", "multi" },
                             { "hdmi2_out", "program" },
                             { "usb1_uvc_out", "preview" },
                             { "monitor_level", "fixed" },
                             { "logoFile", "logo.png" },
                             { "logoEnable", "true" },
                             { "logoPosition", "bottomRight" } };
        d.layersPerScene.assign (7, 10);
        d.mediaFiles = 7;
        d.streams = 25;
        d.firstBitRate = "stream_high";
        d.settingsSections = true;
        return d;
    }

    juce::String ShowDocument::toText() const
    {
        juce::String text;
        text.preallocateBytes (1 << 16);
        text << "<?xml version=\"1.0\"?>\n<" << rootName << showAttributeText (showAttributes) << ">\n";

        text << "\t<Streams>\n";

        for (int i = 0; i < streams; ++i)
            text << "\t\t<Stream name=\"" << streamName (i) << "\" enabled=\"" << (i % 2 == 0 ? "true" : "false")
                 << "\" server=\"" << streamServer (i) << "\" stream_key=\"" << streamKey (i) << "\" bit_rate=\""
                 << (i == 0 ? firstBitRate : juce::String ("stream_medium")) << "\" />\n";

        text << "\t</Streams>\n\t<MediaFiles>\n";

        for (int i = 0; i < mediaFiles; ++i)
            text << "\t\t<File name=\"" << mediaFileName (i) << "\" file_path=\"/media/" << mediaFileName (i)
                 << ".mp4\" media_in_start=\"0.25\" media_in_end=\"0.5\" media_out_start=\"0.75\" media_out_end=\"1\""
                 << " press_mode=\"hold\" replay=\"true\" next_scene_type=\"none\" />\n";

        text << "\t</MediaFiles>\n\t<Scenes>\n";

        for (int s = 0; s < (int) layersPerScene.size(); ++s)
        {
            text << "\t\t<Scene name=\"" << sceneName (s) << "\" layout=\"" << (s + 1)
                 << "\" border_enable=\"true\" border_size=\"4\" border_colour=\"ffff0000\" cornerRadius=\"12.5\">\n"
                 << "\t\t\t<VideoLayers>\n";

            for (int l = 0; l < layersPerScene[(size_t) s]; ++l)
                text << "\t\t\t\t<Layer name=\"" << layerName (s, l) << "\" source=\"mediaFile\" source_file=\""
                     << layerSourceFile (s, l) << "\" transform=\"0 0 960 540 | 0 0 0.5 0.5 | 0 0 1920 1080 | 0\""
                     << " ptzPreset=\"" << (l % 3) << "\" />\n";

            text << "\t\t\t</VideoLayers>\n\t\t</Scene>\n";
        }

        text << "\t</Scenes>\n";

        if (settingsSections)
        {
            using namespace testsupport::settingsdoc;
            std::vector<std::string> inputs, overlayEntries;

            for (int i = 0; i < 6; ++i)
                inputs.push_back (videoInput (videoInputName (i).toStdString(), "hdmi " + std::to_string (i % 4 + 1)));

            for (int i = 0; i < 7; ++i)
                overlayEntries.push_back (overlay (overlayName (i).toStdString()));

            const auto sections = el ("version", 11) + list ("VideoInputs", inputs) + list ("Overlays", overlayEntries)
                                + ndiSources (4) + ndiSender() + ndiReceiver() + ndiGeneral() + developer() + audioMixer();
            text << "\t" << juce::String::fromUTF8 (sections.data(), (int) sections.size()) << "\n";
        }

        text << "</" << rootName << ">\n";
        return text;
    }
}

#include "peers/ShowDocumentsOnConsole.h"

namespace peers
{
    namespace
    {
        using OnConsole = ConsoleShow;

        juce::OSCMessage showMessage (const juce::String& address, const juce::String& text)
        {
            juce::OSCMessage m { juce::OSCAddressPattern (address) };
            m.addString (text);
            return m;
        }

        juce::OSCMessage showFlagMessage (const juce::String& address, int value)
        {
            juce::OSCMessage m { juce::OSCAddressPattern (address) };
            m.addInt32 (value);
            return m;
        }

        juce::String firstText (const juce::OSCMessage& m)
        {
            return ! m.isEmpty() && m[0].isString() ? m[0].getString() : juce::String();
        }

        int intArgument (const juce::OSCMessage& m, int index)
        {
            return index < m.size() && m[index].isInt32() ? m[index].getInt32() : 0;
        }

        juce::String textArgument (const juce::OSCMessage& m, int index)
        {
            return index < m.size() && m[index].isString() ? m[index].getString() : juce::String();
        }

        // A 1-based number from the wire, as a 0-based index below the count, or -1.
        int indexFromWire (int number, int count) { return juce::isPositiveAndNotGreaterThan (number, count) && number > 0 ? number - 1 : -1; }

        // The leading number of a path part ("3/name" gives 3 and leaves "name").
        int takeNumber (juce::String& rest)
        {
            const auto head = rest.upToFirstOccurrenceOf ("/", false, false);
            rest = rest.fromFirstOccurrenceOf ("/", false, false);
            return head.containsOnly ("0123456789") && head.isNotEmpty() && head.length() < 4 ? head.getIntValue() : 0;
        }

        // A show attribute and the show-level address that carries it.
        struct ShowValue
        {
            const char* attribute;
            const char* address;
            enum Kind
            {
                text,
                number,
                flag
            } kind;
        };

        constexpr ShowValue showValues[] {
            { "transition", "/show/transition", ShowValue::text },
            { "transition_data", "/show/transition_data", ShowValue::text },
            { "transition_time", "/show/transition_time", ShowValue::text },
            { "invert_wipe", "/show/invert_wipe", ShowValue::flag },
            { "frameRate", "/show/frameRate", ShowValue::number },
            { "switching_mode", "/show/switchingMode", ShowValue::text },
            { "FtbEnable", "/show/FtbEnable", ShowValue::flag },
            { "hdmi1_out", "/show/hdmiOut/1", ShowValue::text },
            { "hdmi2_out", "/show/hdmiOut/2", ShowValue::text },
            { "usb1_uvc_out", "/show/usbOut/1", ShowValue::text },
        };

        constexpr const char* logoPositions[] { "topLeft", "topRight", "bottomLeft", "bottomRight" };

        juce::String placedAt (int x, int y, int w, int h)
        {
            return "0 0 1920 1080 | 0 0 1920 1080 | " + juce::String (x) + " " + juce::String (y) + " " + juce::String (w) + " "
                 + juce::String (h) + " | 0";
        }

        OnConsole::Layer layerOf (const char* name, const char* source, const char* file, juce::String transform = OnConsole::fullFrame,
                                  int ptzPreset = -1)
        {
            return { name, source, file, std::move (transform), ptzPreset };
        }

        void writeAttributes (juce::XmlElement& e, std::initializer_list<std::pair<const char*, juce::String>> values)
        {
            for (const auto& [key, value] : values)
                e.setAttribute (key, value);
        }
    }

    //==============================================================================
    juce::String ConsoleShow::attribute (const juce::String& key) const
    {
        for (const auto& [k, v] : attributes)
            if (k == key)
                return v;

        return {};
    }

    void ConsoleShow::setAttribute (const juce::String& key, const juce::String& value)
    {
        for (auto& [k, v] : attributes)
            if (k == key)
            {
                v = value;
                return;
            }

        attributes.emplace_back (key, value);
    }

    ConsoleShow ConsoleShow::defaultShow()
    {
        ConsoleShow s;
        s.name = "Default";
        s.attributes = { { "transition", "fade" }, { "transition_data", "none" }, { "transition_time", "500" }, { "switching_mode", "instant" }, { "frameRate", "30" }, { "FtbEnable", "true" }, { "hdmi1_out", "program" }, { "hdmi2_out", "preview" }, { "usb1_uvc_out", "program" } };

        for (int i = 0; i < 4; ++i)
        {
            auto& scene = s.scenes[(size_t) i];
            scene.name = "CAM " + juce::String (i + 1);
            scene.layers.push_back ({ "Layer 1", "videoInput", juce::String (i + 1), fullFrame, -1 });
        }

        for (int i = 0; i < videoInputCount; ++i)
            s.videoInputs[(size_t) i] = { "INPUT " + juce::String (i + 1), i < 4 ? "hdmi" : "uvc", juce::String (i < 4 ? i + 1 : i - 3), "1080p30" };

        s.audioSources = { { 0, "COMBO 1", 0, 0, 2 }, { 1, "COMBO 2", 1, 0, 2 } };
        return s;
    }

    ConsoleShow ConsoleShow::studio()
    {
        auto s = defaultShow();
        s.name = "Studio Show";
        s.logoFile = "studio-logo.png";
        s.logoEnable = true;
        s.logoPosition = "topRight";

        s.scenes = {};
        s.scenes[0] = { "HOST", -1, false, 2, "ff2c2c2c", "0", { layerOf ("Host", "videoInput", "1") } };
        // A saved scene on a template gives its first layer the template's last rectangle.
        s.scenes[1] = { "HOST + GUEST", 0, true, 3, "ff2c2c2c", "0", { layerOf ("Corner", "videoInput", "2", placedAt (96, 756, 480, 270)), layerOf ("Main", "videoInput", "1") } };
        s.scenes[2] = { "SIDE BY SIDE", 2, false, 2, "ff2c2c2c", "0", { layerOf ("Right", "videoInput", "2", placedAt (960, 270, 960, 540)), layerOf ("Left", "videoInput", "1", placedAt (0, 270, 960, 540)) } };
        s.scenes[3] = { "INTRO", -1, false, 2, "ff2c2c2c", "0", { layerOf ("Clip", "mediaFile", "intro.mp4") } };
        s.scenes[4] = { "PRESENTATION", -1, true, 4, "ff1bbd71", "12.5", { layerOf ("Backdrop", "mediaFile", "backdrop.jpg"), layerOf ("Slides", "videoInput", "4", placedAt (160, 90, 1280, 720)), layerOf ("Host", "videoInput", "1", placedAt (1440, 780, 400, 225)), layerOf ("Lower third", "mediaFile", "lower-third.png", placedAt (0, 800, 1920, 280)), layerOf ("Camera", "videoInput", "6", placedAt (1440, 60, 400, 225), 2) } };

        s.media = {};
        s.media[0] = { "intro", "intro.mp4" };
        s.media[1] = { "bumper", "bumper.mp4" };
        s.media[1].pressMode = "oneshot";
        s.media[1].nextSceneType = "scene@1";
        s.media[2] = { "jingle", "jingle.wav" };
        s.media[2].pressMode = "hold";
        s.media[3] = { "lower-third", "lower-third.png" };

        s.overlays = {};
        s.overlays[0] = { "bug", "mediaFile", "bug.png", placedAt (1700, 40, 160, 90), "fade", "500" };
        s.overlays[1] = { "lower-third", "mediaFile", "lower-third.png", placedAt (0, 800, 1920, 280), "fade", "750" };
        s.overlays[2] = { "Guest cam", "videoInput", "2", placedAt (1344, 756, 480, 270), "cut", "500" };

        s.videoInputs = { VideoInput { "Host cam", "hdmi", "1", "1080p30" }, VideoInput { "Guest cam", "hdmi", "2", "1080p30" },
                          VideoInput { "Wide", "hdmi", "3", "1080p30" }, VideoInput { "Laptop", "hdmi", "4", "720p60" },
                          VideoInput { "Webcam", "uvc", "1", "1080p30" }, VideoInput { "PTZ cam", "ndi", "1", "1080p30" } };

        s.audioSources = { { 0, "Host mic", 0, 40, 2 }, { 1, "Guest mic", 1, 36, 3 }, { 5, "VIDEO CLIPS", 2, -6, 0 }, { 19, "BLUETOOTH", 3, -12, 0 } };

        s.streams = { Stream { "YouTube", "rtmp://127.0.0.1/live/youtube", "studio-youtube-key", true, "stream_high" },
                      Stream { "Twitch", "rtmp://127.0.0.1/live/twitch", "studio-twitch-key", false, "stream_medium" } };
        return s;
    }

    juce::StringArray ConsoleShow::mediaFileNames() const
    {
        juce::StringArray names;

        for (const auto& slot : media)
            if (slot.filePath.isNotEmpty())
                names.addIfNotAlreadyThere (slot.filePath);

        for (const auto& scene : scenes)
            for (const auto& layer : scene.layers)
                if (layer.source == "mediaFile" && layer.sourceFile.isNotEmpty())
                    names.addIfNotAlreadyThere (layer.sourceFile);

        for (const auto& overlay : overlays)
            if (overlay.source == "mediaFile" && overlay.sourceFile.isNotEmpty())
                names.addIfNotAlreadyThere (overlay.sourceFile);

        return names;
    }

    //==============================================================================
    juce::String ConsoleShow::toText() const
    {
        juce::XmlElement root ("VlzShow");
        root.setAttribute ("name", name);

        for (const auto& [key, value] : attributes)
            root.setAttribute (key, value);

        writeAttributes (root, { { "logoFile", logoFile }, { "logoEnable", logoEnable ? "true" : "false" }, { "logoPosition", logoPosition } });

        auto* streamList = root.createNewChildElement ("Streams");

        for (const auto& p : streams)
            writeAttributes (*streamList->createNewChildElement ("Stream"), { { "name", p.name },
                                                                              { "enabled", p.enabled ? "true" : "false" },
                                                                              { "server", p.server },
                                                                              { "stream_key", p.streamKey },
                                                                              { "bit_rate", p.bitRate } });

        // Every slot is written, empty ones too: the application takes the files by place.
        auto* files = root.createNewChildElement ("MediaFiles");

        for (const auto& m : media)
            writeAttributes (*files->createNewChildElement ("File"), { { "name", m.name },
                                                                       { "file_path", m.filePath },
                                                                       { "media_in_start", m.inStart },
                                                                       { "media_in_end", m.inEnd },
                                                                       { "media_out_start", m.outStart },
                                                                       { "media_out_end", m.outEnd },
                                                                       { "press_mode", m.pressMode },
                                                                       { "replay", m.replay },
                                                                       { "next_scene_type", m.nextSceneType } });

        auto* sceneList = root.createNewChildElement ("Scenes");

        for (const auto& scene : scenes)
        {
            auto* e = sceneList->createNewChildElement ("Scene");
            writeAttributes (*e, { { "name", scene.name },
                                   { "layout", juce::String (scene.layout + 1) },
                                   { "border_enable", scene.borderEnable ? "true" : "false" },
                                   { "border_size", juce::String (scene.borderSize) },
                                   { "border_colour", scene.borderColour },
                                   { "cornerRadius", scene.cornerRadius } });
            auto* layerList = e->createNewChildElement ("VideoLayers");

            for (const auto& l : scene.layers)
                writeAttributes (*layerList->createNewChildElement ("Layer"), { { "name", l.name },
                                                                                { "source", l.source },
                                                                                { "source_file", l.sourceFile },
                                                                                { "transform", l.transform },
                                                                                { "ptzPreset", juce::String (l.ptzPreset) } });
        }

        return root.toString();
    }

    std::optional<ConsoleShow> ConsoleShow::fromText (const juce::String& text)
    {
        const auto root = juce::parseXML (text);

        if (root == nullptr || ! root->hasTagName ("VlzShow"))
            return std::nullopt;

        ConsoleShow s;
        s.attributes.clear();

        for (int i = 0; i < root->getNumAttributes(); ++i)
        {
            const auto key = root->getAttributeName (i);
            const auto value = root->getAttributeValue (i);

            if (key == "name")
                s.name = value;
            else if (key == "logoFile")
                s.logoFile = value;
            else if (key == "logoEnable")
                s.logoEnable = value == "true";
            else if (key == "logoPosition")
                s.logoPosition = value;
            else
                s.attributes.emplace_back (key, value);
        }

        if (auto* list = root->getChildByName ("Streams"))
            for (auto* e : list->getChildWithTagNameIterator ("Stream"))
                if ((int) s.streams.size() < streamCount)
                    s.streams.push_back ({ e->getStringAttribute ("name"), e->getStringAttribute ("server"), e->getStringAttribute ("stream_key"),
                                           e->getStringAttribute ("enabled") == "true", e->getStringAttribute ("bit_rate", "stream_medium") });

        size_t slot = 0;

        if (auto* list = root->getChildByName ("MediaFiles"))
            for (auto* e : list->getChildWithTagNameIterator ("File"))
                if (slot < s.media.size())
                    s.media[slot++] = { e->getStringAttribute ("name"),
                                        e->getStringAttribute ("file_path"),
                                        e->getStringAttribute ("media_in_start", "0"),
                                        e->getStringAttribute ("media_in_end", "0"),
                                        e->getStringAttribute ("media_out_start", "1"),
                                        e->getStringAttribute ("media_out_end", "1"),
                                        e->getStringAttribute ("press_mode", "toggle"),
                                        e->getStringAttribute ("replay", "false"),
                                        e->getStringAttribute ("next_scene_type", "none") };

        size_t sceneIndex = 0;

        if (auto* list = root->getChildByName ("Scenes"))
            for (auto* e : list->getChildWithTagNameIterator ("Scene"))
            {
                if (sceneIndex >= s.scenes.size())
                    break;

                auto& scene = s.scenes[sceneIndex++];
                scene.name = e->getStringAttribute ("name");
                scene.layout = juce::jlimit (-1, 999, e->getStringAttribute ("layout", "0").getIntValue() - 1);
                scene.borderEnable = e->getStringAttribute ("border_enable") == "true";
                scene.borderSize = juce::jlimit (0, 100, e->getStringAttribute ("border_size", "2").getIntValue());
                scene.borderColour = e->getStringAttribute ("border_colour", "ff2c2c2c");
                scene.cornerRadius = e->getStringAttribute ("cornerRadius", "0");

                if (auto* layers = e->getChildByName ("VideoLayers"))
                    for (auto* l : layers->getChildWithTagNameIterator ("Layer"))
                        if ((int) scene.layers.size() < layersPerScene)
                            scene.layers.push_back ({ l->getStringAttribute ("name"), l->getStringAttribute ("source"),
                                                      l->getStringAttribute ("source_file"), l->getStringAttribute ("transform", fullFrame),
                                                      l->getStringAttribute ("ptzPreset", "-1").getIntValue() });
            }

        return s;
    }

    //==============================================================================
    std::vector<juce::OSCMessage> ConsoleShow::sceneReports (int scene) const
    {
        const auto& sc = scenes[(size_t) scene];
        const auto at = "/show/scene/" + juce::String (scene + 1) + "/";
        std::vector<juce::OSCMessage> out { showMessage (at + "name", sc.name),
                                            showMessage (at + "layout", juce::String (sc.layout + 1)),
                                            showMessage (at + "border_enable", sc.borderEnable ? "true" : "false"),
                                            showMessage (at + "border_size", juce::String (sc.borderSize)),
                                            showMessage (at + "border_colour", sc.borderColour),
                                            showMessage (at + "cornerRadius", sc.cornerRadius),
                                            juce::OSCMessage (juce::OSCAddressPattern (at + "layer/clear")) };

        for (size_t i = 0; i < sc.layers.size(); ++i)
        {
            const auto& l = sc.layers[i];
            const auto la = at + "layer/" + juce::String ((int) i + 1) + "/";

            for (const auto& m : { showMessage (la + "name", l.name), showMessage (la + "source", l.source),
                                   showMessage (la + "source_file", l.sourceFile), showMessage (la + "transform", l.transform),
                                   showMessage (la + "ptzPreset", juce::String (l.ptzPreset)) })
                out.push_back (m);
        }

        return out;
    }

    std::vector<juce::OSCMessage> ConsoleShow::mediaReports (int slot) const
    {
        const auto& m = media[(size_t) slot];
        const auto at = "/show/MediaFiles/" + juce::String (slot + 1) + "/";
        return { showMessage (at + "name", m.name), showMessage (at + "file_path", m.filePath),
                 showMessage (at + "media_in_start", m.inStart), showMessage (at + "media_in_end", m.inEnd),
                 showMessage (at + "media_out_start", m.outStart), showMessage (at + "media_out_end", m.outEnd),
                 showMessage (at + "press_mode", m.pressMode), showMessage (at + "replay", m.replay),
                 showMessage (at + "next_scene_type", m.nextSceneType) };
    }

    std::vector<juce::OSCMessage> ConsoleShow::overlayReports (int slot) const
    {
        const auto& o = overlays[(size_t) slot];
        const auto at = "/show/OverlayFiles/" + juce::String (slot + 1) + "/";
        return { showMessage (at + "name", o.name), showMessage (at + "source", o.source),
                 showMessage (at + "source_file", o.sourceFile), showMessage (at + "transform", o.transform),
                 showMessage (at + "transition", o.transition), showMessage (at + "transition_time", o.transitionTime) };
    }

    std::vector<juce::OSCMessage> ConsoleShow::reports (const juce::String& mediaFolder) const
    {
        std::vector<juce::OSCMessage> out { showMessage ("/show/name", name), showMessage ("/show/showfile", fileName()) };
        juce::OSCMessage path { juce::OSCAddressPattern ("/show/mediaPath") };
        path.addString (mediaFolder);
        path.addInt32 (mediaFolder.isNotEmpty() ? 1 : 0);
        out.push_back (path);

        for (const auto& v : showValues)
        {
            const auto value = attribute (v.attribute);

            if (value.isEmpty())
                continue;

            if (v.kind == ShowValue::text)
                out.push_back (showMessage (v.address, value));
            else
                out.push_back (showFlagMessage (v.address, v.kind == ShowValue::flag ? (value == "true" ? 1 : 0) : value.getIntValue()));
        }

        int position = 0;

        for (int i = 0; i < (int) std::size (logoPositions); ++i)
            if (logoPosition == logoPositions[i])
                position = i;

        out.push_back (showMessage ("/show/logoFile", logoFile));
        out.push_back (showFlagMessage ("/show/logoEnable", logoEnable ? 1 : 0));
        out.push_back (showFlagMessage ("/show/logoPosition", position));
        out.push_back (showFlagMessage ("/show/recordEnabled", 1));
        out.push_back (showFlagMessage ("/show/liveEnabled", 1));

        for (int i = 0; i < sceneCount; ++i)
            for (auto& m : sceneReports (i))
                out.push_back (std::move (m));

        for (int i = 0; i < mediaSlotCount; ++i)
            for (auto& m : mediaReports (i))
                out.push_back (std::move (m));

        for (int i = 0; i < overlayCount; ++i)
            for (auto& m : overlayReports (i))
                out.push_back (std::move (m));

        return out;
    }

    //==============================================================================
    bool ConsoleShow::apply (const juce::OSCMessage& m, std::vector<juce::OSCMessage>& answer)
    {
        const auto address = m.getAddressPattern().toString();

        if (! address.startsWith ("/show/"))
            return false;

        auto rest = address.substring (6);
        const auto sceneAt = [] (int number) { return indexFromWire (number, sceneCount); };
        const auto reportScene = [this, &answer] (int scene) {
            for (auto& r : sceneReports (scene))
                answer.push_back (std::move (r));
        };

        // Show-level values.
        for (const auto& v : showValues)
            if (address == v.address)
            {
                setAttribute (v.attribute, v.kind == ShowValue::text   ? firstText (m)
                                           : v.kind == ShowValue::flag ? juce::String (intArgument (m, 0) != 0 ? "true" : "false")
                                                                       : juce::String (intArgument (m, 0)));
                return true;
            }

        if (rest == "name")
        {
            name = firstText (m);
            return true;
        }

        if (rest == "logoFile" || rest == "logoEnable" || rest == "logoPosition")
        {
            if (rest == "logoFile")
                logoFile = firstText (m);
            else if (rest == "logoEnable")
                logoEnable = intArgument (m, 0) != 0;
            else if (const auto p = intArgument (m, 0); juce::isPositiveAndBelow (p, (int) std::size (logoPositions)))
                logoPosition = logoPositions[p];

            return true;
        }

        // Scene structure.
        if (rest == "current")
        {
            if (textArgument (m, 0) == "scene" && sceneAt (intArgument (m, 1)) >= 0)
                currentScene = sceneAt (intArgument (m, 1));

            return true;
        }

        if (rest == "addSceneLayer")
        {
            if (const auto s = sceneAt (intArgument (m, 0)); s >= 0 && (int) scenes[(size_t) s].layers.size() < layersPerScene)
            {
                auto& layers = scenes[(size_t) s].layers;
                layers.push_back ({ "Layer " + juce::String ((int) layers.size() + 1), {}, {}, fullFrame, -1 });
                reportScene (s);
            }

            return true;
        }

        if (rest == "deleteSceneLayer" || rest == "moveSceneLayer")
        {
            const auto s = sceneAt (intArgument (m, 0));

            if (s < 0)
                return true;

            auto& layers = scenes[(size_t) s].layers;
            const auto from = indexFromWire (intArgument (m, 1), (int) layers.size());

            if (from < 0)
                return true;

            if (rest == "deleteSceneLayer")
            {
                layers.erase (layers.begin() + from);
            }
            else if (const auto to = indexFromWire (intArgument (m, 2), (int) layers.size()); to >= 0)
            {
                auto moved = layers[(size_t) from];
                layers.erase (layers.begin() + from);
                layers.insert (layers.begin() + to, moved);
            }

            reportScene (s);
            return true;
        }

        if (rest == "clearScene")
        {
            if (const auto s = sceneAt (intArgument (m, 0)); s >= 0)
            {
                scenes[(size_t) s] = {};
                reportScene (s);
            }

            return true;
        }

        if (rest == "moveScene" || rest == "moveMediaFile" || rest == "moveOverlayFile")
        {
            const auto from = sceneAt (intArgument (m, 0)), to = sceneAt (intArgument (m, 1));

            if (from < 0 || to < 0)
                return true;

            // A move swaps the two places, as the pads do when one is dropped on another.
            if (rest == "moveScene")
            {
                std::swap (scenes[(size_t) from], scenes[(size_t) to]);
                reportScene (from);
                reportScene (to);
            }
            else if (rest == "moveMediaFile")
            {
                std::swap (media[(size_t) from], media[(size_t) to]);

                for (auto slot : { from, to })
                    for (auto& r : mediaReports (slot))
                        answer.push_back (std::move (r));
            }
            else
            {
                std::swap (overlays[(size_t) from], overlays[(size_t) to]);

                for (auto slot : { from, to })
                    for (auto& r : overlayReports (slot))
                        answer.push_back (std::move (r));
            }

            return true;
        }

        // Scene and layer values.
        if (rest.startsWith ("scene/"))
        {
            rest = rest.substring (6);
            const auto s = sceneAt (takeNumber (rest));

            if (s < 0)
                return true;

            auto& scene = scenes[(size_t) s];
            const auto value = firstText (m);

            if (rest == "name")
                scene.name = value;
            else if (rest == "layout")
                scene.layout = juce::jlimit (-1, 999, value.getIntValue() - 1);
            else if (rest == "border_enable")
                scene.borderEnable = value == "true";
            else if (rest == "border_size")
                scene.borderSize = juce::jlimit (0, 100, value.getIntValue());
            else if (rest == "border_colour")
                scene.borderColour = value;
            else if (rest == "cornerRadius")
                scene.cornerRadius = value;
            else if (rest.startsWith ("layer/"))
            {
                rest = rest.substring (6);
                const auto l = indexFromWire (takeNumber (rest), (int) scene.layers.size());

                // A layer the console does not hold takes nothing.
                if (l < 0)
                    return true;

                auto& layer = scene.layers[(size_t) l];

                if (rest == "name")
                    layer.name = value;
                else if (rest == "source")
                    layer.source = value;
                else if (rest == "source_file")
                    layer.sourceFile = value;
                else if (rest == "transform")
                    layer.transform = value;
                else if (rest == "ptzPreset")
                    layer.ptzPreset = value.isEmpty() ? -1 : juce::jlimit (-1, 99, value.getIntValue());
            }

            return true;
        }

        // Media and overlay slots: a command without a key fills or clears the slot.
        for (const auto* family : { "MediaFiles/", "OverlayFiles/" })
        {
            if (! rest.startsWith (family))
                continue;

            const auto isMedia = juce::String (family) == "MediaFiles/";
            rest = rest.fromFirstOccurrenceOf ("/", false, false);
            const auto key = rest.fromFirstOccurrenceOf ("/", false, false);
            const auto slot = indexFromWire (takeNumber (rest), isMedia ? mediaSlotCount : overlayCount);

            if (slot < 0)
                return true;

            const auto value = firstText (m);

            if (isMedia)
            {
                auto& s = media[(size_t) slot];

                if (key.isEmpty())
                {
                    // The file and its base name; empty texts clear the slot.
                    s = {};
                    s.filePath = textArgument (m, 0);
                    s.name = textArgument (m, 1);

                    for (auto& r : mediaReports (slot))
                        answer.push_back (std::move (r));
                }
                else if (key == "name") s.name = value;
                else if (key == "file_path") s.filePath = value;
                else if (key == "media_in_start") s.inStart = value;
                else if (key == "media_in_end") s.inEnd = value;
                else if (key == "media_out_start") s.outStart = value;
                else if (key == "media_out_end") s.outEnd = value;
                else if (key == "press_mode") s.pressMode = value;
                else if (key == "replay") s.replay = value;
                else if (key == "next_scene_type") s.nextSceneType = value;
            }
            else
            {
                auto& o = overlays[(size_t) slot];

                if (key.isEmpty())
                {
                    // The source, its display name and its kind; empty texts clear the slot.
                    o = {};
                    o.sourceFile = textArgument (m, 0);
                    o.name = textArgument (m, 1);
                    o.source = o.sourceFile.isEmpty() ? juce::String() : textArgument (m, 2);

                    for (auto& r : overlayReports (slot))
                        answer.push_back (std::move (r));
                }
                else if (key == "name") o.name = value;
                else if (key == "source") o.source = value;
                else if (key == "source_file") o.sourceFile = value;
                else if (key == "transform") o.transform = value;
                else if (key == "transition") o.transition = value;
                else if (key == "transition_time") o.transitionTime = value;
            }

            return true;
        }

        return false;
    }
}

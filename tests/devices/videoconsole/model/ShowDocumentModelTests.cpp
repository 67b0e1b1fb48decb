#include "devices/videoconsole/model/VlzShow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ShowDocumentModelTests
{
    /** A document with the given root content under a "VlzShow" root. */
    juce::String show (const juce::String& content, const juce::String& root = "VlzShow")
    {
        return "<?xml version=\"1.0\"?>\n<" + root + " name=\"Doc\">" + content + "</" + root + ">";
    }

    std::vector<juce::String> namesOf (const std::vector<VlzVideoSource>& sources)
    {
        std::vector<juce::String> names;

        for (const auto& s : sources)
            names.push_back (s.getAttribute ("name", "<absent>"));

        return names;
    }

    juce::String attributeText (const BaseProperties& element)
    {
        juce::String text;

        for (const auto& [name, value] : element.attributes)
            text << name << "=" << value << ";";

        return text;
    }

    //==============================================================================
    TEST (ShowDocumentModel, EachDocumentShapeLoadsAsTheConsoleMeantIt)
    {
        const auto videoSources = [] (int n) {
            juce::String text ("<VideoSources>");

            for (int i = 0; i < n; ++i)
                text << "<VideoSource name=\"in" << i << "\"/>";

            return text + "</VideoSources>";
        };

        const juce::String six[] { "", "", "", "", "", "" };

        const struct Case
        {
            const char* label;
            juce::String text;
            std::function<void (const VlzShow&)> check;
        } cases[] = {
            { "a VlzProject root reads as a show", show ("<Scenes><Scene name=\"A\"/></Scenes>", "VlzProject"),
              [] (const VlzShow& s) {
                  EXPECT_EQ (s.getAttribute ("name"), "Doc");
                  ASSERT_EQ (s.scenes.size(), 1u);
                  EXPECT_TRUE (s.saveXml().contains ("\n<VlzShow name=\"Doc\">\n"));
                  EXPECT_FALSE (s.saveXml().contains ("VlzProject"));
              } },
            { "no video sources: six, each named \"\"", show ({}),
              [&] (const VlzShow& s) { EXPECT_EQ (namesOf (s.videoSources), std::vector<juce::String> (std::begin (six), std::end (six))); } },
            { "two video sources and four added", show (videoSources (2)),
              [] (const VlzShow& s) { EXPECT_EQ (namesOf (s.videoSources), (std::vector<juce::String> { "in0", "in1", "", "", "", "" })); } },
            { "eight video sources are kept", show (videoSources (8)),
              [] (const VlzShow& s) { EXPECT_EQ (s.videoSources.size(), 8u); EXPECT_EQ (s.videoSources[7].getAttribute ("name"), "in7"); } },
            { "a layer listing only its name loses the constructor's defaults",
              show ("<Scenes><Scene name=\"A\"><VideoLayers><Layer name=\"L\"/></VideoLayers></Scene></Scenes>"),
              [] (const VlzShow& s) { EXPECT_EQ (attributeText (s.scenes.at (0).layers.at (0)), "name=L;"); } },
            { "a scene whose first child is a Layer has no layers",
              show ("<Scenes><Scene name=\"A\"><Layer name=\"L\"/><VideoLayers><Layer/></VideoLayers></Scene></Scenes>"),
              [] (const VlzShow& s) { EXPECT_EQ (s.getLayerCount (0), 0); } },
            { "every child of VideoLayers is a layer, whatever its name",
              show ("<Scenes><Scene name=\"A\"><VideoLayers><Layer name=\"1\"/><Other name=\"2\"/><X/></VideoLayers></Scene></Scenes>"),
              [] (const VlzShow& s) {
                  EXPECT_EQ (s.getLayerCount (0), 3);
                  EXPECT_EQ (s.getLayerAttribute (0, 1, "name"), "2");
                  EXPECT_TRUE (s.scenes[0].layers[2].attributes.empty());
              } },
            { "a scene without a name is skipped and the next takes its place",
              show ("<Scenes><Scene layout=\"1\"/><Scene name=\"\" layout=\"2\"/><Scene name=\"C\"/></Scenes>"),
              [] (const VlzShow& s) {
                  ASSERT_EQ (s.scenes.size(), 2u);
                  EXPECT_EQ (s.getSceneAttribute (0, "layout"), "2");
                  EXPECT_EQ (s.getSceneAttribute (1, "name"), "C");
                  EXPECT_EQ (s.getSceneAttribute (0, "transition"), "") << "loading replaces the constructor's attributes";
              } },
            { "entries without a name are skipped in every list",
              show ("<Streams><Stream server=\"x\"/><Stream name=\"s\"/></Streams><OverlayFiles><File/></OverlayFiles>"),
              [] (const VlzShow& s) {
                  ASSERT_EQ (s.streams.size(), 1u);
                  EXPECT_EQ (s.getStreamAttribute (0, "name"), "s");
                  EXPECT_TRUE (s.fileLists[VlzShow::OverlayFiles].files.empty());
              } },
            { "two MediaFiles lists make one, in document order",
              show ("<MediaFiles><File name=\"a\"/></MediaFiles><Scenes/><MediaFiles><File name=\"b\"/><File name=\"c\"/></MediaFiles>"),
              [] (const VlzShow& s) {
                  const auto& files = s.fileLists[VlzShow::MediaFiles].files;
                  ASSERT_EQ (files.size(), 3u);
                  EXPECT_EQ (files[0].getAttribute ("name") + files[1].getAttribute ("name") + files[2].getAttribute ("name"), "abc");
              } },
            { "a repeated attribute keeps its first place and its last value",
              "<VlzShow a=\"1\" b=\"2\" a=\"3\"/>",
              [] (const VlzShow& s) { EXPECT_EQ (attributeText (s), "a=3;b=2;"); } },
            { "unknown lists and settings sections are left alone",
              show ("<version>11</version><Unknown><File name=\"x\"/></Unknown><AudioFiles><File name=\"tune\"/></AudioFiles>"),
              [] (const VlzShow& s) {
                  EXPECT_EQ (s.fileLists[VlzShow::AudioFiles].files.size(), 1u);
                  EXPECT_EQ (s.getMediaFileAttribute (0, "name"), "??");
              } },
            { "UTF-8 texts and entities reach the model as text",
              show (juce::String::fromUTF8 ("<Scenes><Scene name=\"Caf\xc3\xa9 &amp; &quot;Bar&quot;\"/></Scenes>")),
              [] (const VlzShow& s) { EXPECT_EQ (s.getSceneAttribute (0, "name"), juce::String::fromUTF8 ("Caf\xc3\xa9 & \"Bar\"")); } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.label);
            VlzShow s;
            ASSERT_TRUE (s.loadFromText (c.text));
            c.check (s);
        }
    }

    TEST (ShowDocumentModel, TextThatIsNoShowLeavesTheLoadedShowUntouched)
    {
        const juce::String original = show ("<Streams><Stream name=\"s\" stream_key=\"k\"/></Streams>"
                                            "<Scenes><Scene name=\"A\"><VideoLayers><Layer name=\"L\"/></VideoLayers></Scene></Scenes>");

        const struct Case
        {
            const char* label;
            juce::String text;
        } cases[] = {
            { "another root", "<VlzShows name=\"x\"><Scenes><Scene name=\"B\"/></Scenes></VlzShows>" },
            { "a root in other capitals", "<vlzshow name=\"x\"/>" },
            { "not XML", "scene list: A, B" },
            { "empty", "" },
            { "cut short inside the scenes", original.substring (0, original.indexOf ("<Layer")) },
            { "nested deeper than the reader takes", "<VlzShow>" + juce::String::repeatedString ("<a>", 10000) + juce::String::repeatedString ("</a>", 10000) + "</VlzShow>" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.label);
            VlzShow s;
            ASSERT_TRUE (s.loadFromText (original));
            const auto before = s.saveXml();

            EXPECT_FALSE (s.loadFromText (c.text));
            EXPECT_EQ (s.saveXml(), before);
        }
    }

    TEST (ShowDocumentModel, AttributesStoreAndReadAsTheirTextSays)
    {
        VlzLayer layer;
        EXPECT_EQ (attributeText (layer), "source=;source_file=;video_enabled=true;transform=0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080;");
        EXPECT_EQ (attributeText (VlzScene ("S")), "name=S;transition=fade;");
        EXPECT_EQ (attributeText (VlzStream ("T")), "name=T;");

        EXPECT_TRUE (layer.setAttribute ("name", "x"));
        EXPECT_FALSE (layer.setAttribute ("name", "x"));
        EXPECT_TRUE (layer.setAttribute ("source", "videoInput"));
        EXPECT_EQ (layer.findAttribute ("source") - layer.attributes.begin(), 0) << "a replaced value keeps its place";
        EXPECT_EQ (layer.findAttribute ("missing"), layer.attributes.end());

        for (const auto& [text, expected] : { std::pair { "true", true }, { "True", false }, { "1", false }, { "", false } })
        {
            layer.setAttribute ("flag", text);
            EXPECT_EQ (layer.getBoolAttribute ("flag", true), expected) << text;
        }

        EXPECT_TRUE (layer.getBoolAttribute ("absent", true));
        EXPECT_FALSE (layer.getBoolAttribute ("absent", false));

        EXPECT_EQ (layer.getOpenTag() + layer.getCloseTag(), "<Layer  />");
        EXPECT_EQ (VlzStream ("s").getCloseTag(), " />");
        EXPECT_EQ (VlzFile().getOpenTag(), "<File ");
        EXPECT_EQ (VlzVideoSource().getOpenTag(), "<VideoSource ");
        EXPECT_EQ (VlzShow().getOpenTag() + VlzScene ("s").getCloseTag(), "");
    }

    TEST (ShowDocumentModel, AccessorsOutOfRangeGiveTheirFallbacks)
    {
        VlzShow s;
        ASSERT_TRUE (s.loadFromText (show ("<Streams><Stream name=\"s\" enabled=\"true\"/></Streams>"
                                           "<MediaFiles><File name=\"m\"/></MediaFiles>"
                                           "<Scenes><Scene name=\"A\"><VideoLayers><Layer name=\"L\"/></VideoLayers></Scene></Scenes>")));

        const auto tooFar = (std::size_t) -1;   // a negative index a caller converted

        const struct Row
        {
            const char* label;
            juce::String got, expected;
        } rows[] = {
            { "scene present, attribute absent", s.getSceneAttribute (0, "layout", "d"), "d" },
            { "scene out of range", s.getSceneAttribute (1, "name", "d"), "d" },
            { "layer present", s.getLayerAttribute (0, 0, "name", "d"), "L" },
            { "layer present, attribute absent", s.getLayerAttribute (0, 0, "ptzPreset", "d"), "d" },
            { "layer out of range", s.getLayerAttribute (0, 1, "name", "d"), "" },
            { "scene of the layer out of range", s.getLayerAttribute (tooFar, 0, "name", "d"), "" },
            { "stream present, attribute absent", s.getStreamAttribute (0, "server", "d"), "d" },
            { "stream out of range", s.getStreamAttribute (1, "name", "d"), "" },
            { "media file present, attribute absent", s.getMediaFileAttribute (0, "file_path"), "" },
            { "media file out of range", s.getMediaFileAttribute (1, "name"), "??" },
            { "list type in range", VlzShow::fileListName (VlzShow::SlideShowFiles), "SlideShowFiles" },
            { "list type out of range", VlzShow::fileListName (8) + VlzShow::fileListName (-1), "" },
        };

        for (const auto& r : rows)
            EXPECT_EQ (r.got, r.expected) << r.label;

        EXPECT_TRUE (s.getStreamBoolAttribute (0, "enabled"));
        EXPECT_FALSE (s.getStreamBoolAttribute (1, "enabled"));
        EXPECT_EQ (s.getLayerCount (0), 1);
        EXPECT_EQ (s.getLayerCount (tooFar), 0);
        EXPECT_EQ (s.scenes[0].getLayerAttribute (5, "name", "d"), "");

        EXPECT_FALSE (s.takeModifiedFlag());
        s.modified = true;
        EXPECT_TRUE (s.takeModifiedFlag());
        EXPECT_FALSE (s.modified);
    }

    TEST (ShowDocumentModel, AFreshShowSavesEveryListEmptyInTheConsolesOrder)
    {
        EXPECT_EQ (VlzShow().saveXml(),
                   "<?xml version=\"1.0\"?>\n"
                   "<VlzShow>\n"
                   "\t<Streams />\n"
                   "\t<VideoSources />\n"
                   "\t<MovieFiles />\n"
                   "\t<ImageFiles />\n"
                   "\t<StingerFiles />\n"
                   "\t<MediaFiles />\n"
                   "\t<OverlayFiles />\n"
                   "\t<AudioFiles />\n"
                   "\t<HtmlFiles />\n"
                   "\t<SlideShowFiles />\n"
                   "\t<Scenes />\n"
                   "</VlzShow>\n");
    }

    TEST (ShowDocumentModel, LoadThenSaveKeepsEveryAttributeInItsOrder)
    {
        // Written as the model writes, so the saved text must equal it byte for byte:
        // unknown attributes, attributes in no particular order, escaped and non-ASCII text.
        const juce::String text = juce::String::fromUTF8 (
            "<?xml version=\"1.0\"?>\n"
            "<VlzShow zeta=\"1\" name=\"Gala &amp; &lt;Night>\" transition=\"wipe\" custom=\"&quot;q&quot;\">\n"
            "\t<Streams>\n"
            "\t\t<Stream bit_rate=\"stream_low\" name=\"Main\" stream_key=\"k&amp;y\" enabled=\"true\" extra=\"\" />\n"
            "\t</Streams>\n"
            "\t<VideoSources>\n"
            "\t\t<VideoSource name=\"hdmi1\" kind=\"hdmi\" />\n"
            "\t\t<VideoSource name=\"\" />\n"
            "\t\t<VideoSource name=\"\" />\n"
            "\t\t<VideoSource name=\"\" />\n"
            "\t\t<VideoSource name=\"\" />\n"
            "\t\t<VideoSource name=\"\" />\n"
            "\t</VideoSources>\n"
            "\t<MovieFiles />\n"
            "\t<ImageFiles>\n"
            "\t\t<File name=\"still.png\" size=\"12\" />\n"
            "\t</ImageFiles>\n"
            "\t<StingerFiles />\n"
            "\t<MediaFiles>\n"
            "\t\t<File name=\"Gr\xc3\xbc\xc3\x9f"
            "e\" file_path=\"/media/a.mp4\" replay=\"false\" />\n"
            "\t</MediaFiles>\n"
            "\t<OverlayFiles />\n"
            "\t<AudioFiles />\n"
            "\t<HtmlFiles />\n"
            "\t<SlideShowFiles />\n"
            "\t<Scenes>\n"
            "\t\t<Scene layout=\"2\" name=\"One\" next_scene=\"3\">\n"
            "\t\t\t<VideoLayers>\n"
            "\t\t\t\t<Layer name=\"Cam\" ptzPreset=\"4\" source=\"videoInput\" />\n"
            "\t\t\t\t<Layer />\n"
            "\t\t\t</VideoLayers>\n"
            "\t\t</Scene>\n"
            "\t\t<Scene name=\"Two\">\n"
            "\t\t\t<VideoLayers />\n"
            "\t\t</Scene>\n"
            "\t</Scenes>\n"
            "</VlzShow>\n");

        VlzShow s;
        ASSERT_TRUE (s.loadFromText (text));
        EXPECT_EQ (s.saveXml(), text);
    }
}

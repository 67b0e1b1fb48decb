#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/SourceNames.h"
#include "devices/videoconsole/model/TextForms.h"
#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace
{
    struct SourceCase
    {
        const char* text;
        int kind, index;
        const char* name;
    };

    void expectSource (const MultiLayerSource& s, int kind, int index, const juce::String& name)
    {
        EXPECT_EQ (s.kind, kind);
        EXPECT_EQ (s.index, index);
        EXPECT_EQ (s.name, name);
    }

    /** Every reading of source and transform texts; run in the plain and in a decimal-comma
        locale. */
    void checkTextForms()
    {
        const SourceCase sources[] {
            { "videoInput|3", 1, 2, "3" },
            { "hdmi|6", 1, 5, "6" },
            { "videoInput|7", 0, 0, "7" },
            { "videoInput|0", 0, 0, "0" },
            { "videoInput|-2147483648", 0, 0, "-2147483648" },
            { "mediaButton|7", 2, 6, "7" },
            { "mediaButton|8", 0, 0, "8" },
            { "videoInput|x", 0, 0, "x" },
            { "videoInput| 4x", 1, 3, " 4x" },
            { "mediaFile|/media/clip.mp4|extra", 3, 0, "/media/clip.mp4" },
            { "image|C:\\a.png", 3, 0, "C:\\a.png" },
            { "camera|2", 0, 0, "2" },
            { "HDMI|2", 0, 0, "2" },
            { "videoInput", 0, 0, "" },
            { "", 0, 0, "" },
        };

        for (const auto& c : sources)
        {
            SCOPED_TRACE (c.text);
            expectSource (MultiLayerSource::fromSettingsText (c.text), c.kind, c.index, c.name);
        }

        const auto full = parseBarSeparatedTriple ("0,0,1920,1080|0,0,1920,1080|0,0,1920,1080|0");
        EXPECT_EQ (full, QuenlorInfo::TransformInfo());

        const auto first = parseBarSeparatedTriple ("10,20,30,40");
        EXPECT_EQ (first.rect, juce::Rectangle<int> (10, 20, 30, 40));
        EXPECT_EQ (first.rectF, juce::Rectangle<float>());
        EXPECT_EQ (first.target, juce::Rectangle<int>());
        EXPECT_EQ (first.value, 0.0f);

        EXPECT_EQ (parseBarSeparatedTriple ("").rect, juce::Rectangle<int>());
        EXPECT_EQ (parseBarSeparatedTriple ("|1.5 2.25 3e2 .5").rectF, juce::Rectangle<float> (1.5f, 2.25f, 300.0f, 0.5f));

        const std::pair<const char*, float> finals[] { { "600", 540.0f }, { "-5", 0.0f }, { "12.5", 12.5f }, { " 7.25e1", 72.5f }, { "12,5", 12.0f }, { "x", 0.0f }, { "nan", 0.0f }, { "inf", 0.0f }, { "-inf", 0.0f }, { "1e999", 0.0f } };

        for (const auto& [text, value] : finals)
        {
            SCOPED_TRACE (text);
            EXPECT_EQ (parseBarSeparatedTriple (juce::String ("|||") + text).value, value);
        }

        EXPECT_EQ (parseIntQuad ("10, 20, 30, 40"), (std::array<int, 4> { 10, 0, 20, 0 }));
        EXPECT_EQ (parseIntQuad (" 7;8"), (std::array<int, 4> { 7, 8, 0, 0 }));
        EXPECT_EQ (parseIntQuad ("1\t2\r3\n4,5"), (std::array<int, 4> { 1, 2, 3, 4 }));
        EXPECT_EQ (parseIntQuad (",,,9"), (std::array<int, 4> { 0, 0, 0, 9 }));
        EXPECT_EQ (parseFloatQuad ("1.5 2.5"), (std::array<float, 4> { 1.5f, 2.5f, 0.0f, 0.0f }));
        EXPECT_EQ (parseFloatQuad ("-0.25;+4;1e-3;.5"), (std::array<float, 4> { -0.25f, 4.0f, 0.001f, 0.5f }));
    }

    void checkNumberReaders()
    {
        const std::pair<const char*, int> ints[] {
            { "42", 42 }, { "  -17abc", -17 }, { "+8", 8 }, { "abc", 0 }, { "", 0 }, { "- 3", 0 }, { "2147483647", 2147483647 }, { "2147483648", 2147483647 }, { "-2147483649", -2147483647 - 1 }, { "99999999999999999999999", 2147483647 }, { "3.9", 3 }, { "\xe3\x80\x80"
                                                                                                                                                                                                                                                              "12",
                                                                                                                                                                                                                                                              12 },   // ideographic space
            { "\xc2\xa0"
              "12",
              0 },   // no-break space is no blank
        };

        for (const auto& [text, value] : ints)
        {
            SCOPED_TRACE (text);
            EXPECT_EQ (parseLeadingInt (juce::String::fromUTF8 (text)), value);
        }

        const std::pair<const char*, double> doubles[] {
            { "1.5", 1.5 }, { "\t-2.5e3xyz", -2500.0 }, { "1.", 1.0 }, { ".5", 0.5 }, { "-.5", -0.5 }, { "1e", 1.0 }, { "nan", 0.0 }, { "NaN", 0.0 }, { "-inf", 0.0 }, { "infinity", 0.0 }, { "0x1p3", 0.0 }, { "1e400", 0.0 }, { ".", 0.0 }, { "+-1", 0.0 }, { "1,5", 1.0 }, { "\xe2\x80\x83"
                                                                                                                                                                                                                                                                                "7",
                                                                                                                                                                                                                                                                                7.0 },   // em space
        };

        for (const auto& [text, value] : doubles)
        {
            SCOPED_TRACE (text);
            EXPECT_EQ (parseLeadingDouble (juce::String::fromUTF8 (text)), value);
        }

        // Within the double range but beyond the float range: no number, not an infinity.
        EXPECT_EQ (parseLeadingFloat ("1e39"), 0.0f);
        EXPECT_EQ (parseLeadingFloat ("-3e38"), -3e38f);
    }

    void checkSourceReferencesAndNames()
    {
        expectSource (MultiLayerSource (1, 5, "ignored"), 1, 5, "6");
        expectSource (MultiLayerSource (1, 6, {}), 0, 0, "");
        expectSource (MultiLayerSource (1, -1, {}), 0, 0, "");
        expectSource (MultiLayerSource (2, 6, {}), 2, 6, "7");
        expectSource (MultiLayerSource (2, 7, {}), 0, 0, "");
        expectSource (MultiLayerSource (3, 4, "/m/a.mp4"), 3, 0, "/m/a.mp4");
        expectSource (MultiLayerSource (9, 4, "x"), 9, 4, "");
        expectSource (MultiLayerSource (0, 2, "x"), 0, 2, "");

        expectSource (MultiLayerSource::fromName ("hdmi", "3"), 1, 2, "3");
        expectSource (MultiLayerSource::fromName ("hdmi", "9"), 0, 0, "9");
        expectSource (MultiLayerSource::fromName ("HDMI", "3"), 0, 0, "3");
        expectSource (MultiLayerSource::fromName ("videoInput", "cam"), 0, 0, "cam");
        expectSource (MultiLayerSource::fromName ("videoInput", "0"), 0, 0, "0");
        expectSource (MultiLayerSource::fromName ("media", "/a.png"), 3, 0, "/a.png");
        EXPECT_EQ (MultiLayerSource::kindFromName ("none"), 0);
        EXPECT_EQ (MultiLayerSource::kindFromName ("mediaButton"), 2);

        EXPECT_EQ (MultiLayerSource (3, 0, "C:\\media\\clip.mp4").getFileName(), "clip.mp4");
        EXPECT_EQ (MultiLayerSource (3, 0, "/data/shows/logo.png").getFileName(), "logo.png");
        EXPECT_EQ (MultiLayerSource (3, 0, "clip.mp4").getFileName(), "clip.mp4");
        EXPECT_EQ (MultiLayerSource (3, 0, "/data/").getFileName(), "");

        const std::pair<const char*, bool> audioNames[] { { "Take.WAV", true }, { "wav", false }, { ".wav", true }, { "a.wav.png", false }, { "", false } };
        for (const auto& [name, audio] : audioNames)
            EXPECT_EQ (isAudioFileName (name), audio) << name;

        EXPECT_TRUE (isImageFileName ("photo.JPEG"));
        EXPECT_TRUE (isImageFileName ("archive.tar.png"));
        EXPECT_FALSE (isImageFileName ("photo.gif"));
        EXPECT_TRUE (isVideoFile (".MP4"));
        EXPECT_FALSE (isVideoFile ("mp4"));
        EXPECT_TRUE (isImageFile (".Jpg"));
        EXPECT_TRUE (isAudioFile (".wav"));
        EXPECT_EQ (getImageFileExtensions(), (std::vector<juce::String> { ".png", ".jpg", ".jpeg" }));
        EXPECT_EQ (&getVideoFileExtensions(), &getVideoFileExtensions());

        EXPECT_EQ (getOutputSourceName (12), "off");
        EXPECT_EQ (getOutputSourceName (-1), "off");
        EXPECT_EQ (getOutputSourceName (3), "multi");
        EXPECT_EQ (getOutputSourceName (9), "camera6");

        const std::pair<int, const char*> inputs[] { { 0, "HDMI 1" }, { 3, "HDMI 4" }, { 5, "USB 2" }, { 6, "USB 4" }, { 7, "USB 5" }, { 11, "NETWORK 4" }, { 12, "NONE" }, { -1, "NONE" } };
        for (const auto& [input, name] : inputs)
            EXPECT_EQ (getVideoInputName (input), name) << input;

        EXPECT_FALSE (isNetworkVideoInput (7));
        EXPECT_TRUE (isNetworkVideoInput (8));
        EXPECT_TRUE (isNetworkVideoInput (11));
        EXPECT_FALSE (isNetworkVideoInput (12));

        EXPECT_EQ (getSceneName (0), "SCENE A");
        EXPECT_EQ (getSceneName (6), "SCENE G");
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (getSceneName (0xffffffffu).toRawUTF8(), 100));

        // A two-byte character across bytes 247 and 248 is not split.
        std::string longText (247, 'a');
        longText += "\xc3\xa9";
        longText += std::string (300 - longText.size(), 'b');
        EXPECT_EQ (truncateUtf8 (longText).size(), 247u);
        EXPECT_EQ (truncateUtf8 (std::string (248, 'a')).size(), 248u);
        EXPECT_EQ (truncateUtf8 (std::string (249, 'a')).size(), 248u);
        EXPECT_EQ (truncateUtf8 ("short"), "short");
    }
}

TEST (VideoConsoleSourceNames, EachOfTheFourteenMixesHasItsDisplayNameAndNoMixHasNone)
{
    const std::pair<int, const char*> mixes[] {
        { 0, "LIVE MIX" },
        { 1, "HEADPHONE 1" },
        { 2, "HEADPHONE 2" },
        { 3, "MONITOR" },
        { 4, "RECORDING" },
        { 5, "BLUETOOTH" },
        { 6, "USB 1" },
        { 7, "USB 1 CHAT" },
        { 8, "USB 2" },
        { 9, "USB 4" },
        { 10, "USB 5" },
        { 11, "HDMI A" },
        { 12, "HDMI B" },
        { 13, "NETWORK" },
        { QuenlorTypes::noMix, "" },
        { -1, "" },
        { 15, "" },
    };

    for (const auto& [mix, name] : mixes)
        EXPECT_EQ (getMixName (mix), name) << mix;
}

TEST (VideoConsoleTextForms, SourcesAndTransformsReadFromTheirText)
{
    checkTextForms();
}

TEST (VideoConsoleTextForms, NumbersReadAsDecimalsAndNeverAsNonFinite)
{
    checkNumberReaders();
}

TEST (VideoConsoleSourceNames, SourceReferencesNamesAndMediaFiles)
{
    checkSourceReferencesAndNames();
}

TEST (VideoConsoleTextForms, EveryReadingHoldsUnderADecimalCommaLocale)
{
    testsupport::DecimalCommaLocale comma;
    ASSERT_TRUE (comma.isActive());

    checkTextForms();
    checkNumberReaders();
    checkSourceReferencesAndNames();

    QuenlorInfo::TransformInfo placed;
    placed.rectF = { 0.5f, 1.25f, 960.0f, 540.0f };
    placed.value = 12.5f;
    EXPECT_FALSE (placed.toWireText().containsChar (','));
    EXPECT_EQ (parseBarSeparatedTriple (placed.toWireText()), placed);
}

TEST (VideoConsoleSourceNames, RecordPredicates)
{
    QuenlorInfo::OverlayInfo overlay;
    EXPECT_TRUE (hasNoSource (overlay));
    overlay.source.set (MultiLayerSource (3, 0, "/shows/"));
    EXPECT_TRUE (hasNoSource (overlay));
    overlay.source.set (MultiLayerSource (3, 0, "/shows/logo.png"));
    EXPECT_FALSE (hasNoSource (overlay));
    overlay.source.set (MultiLayerSource (1, 0, {}));
    EXPECT_FALSE (hasNoSource (overlay));

    QuenlorInfo::MediaFileInfo slot;
    EXPECT_TRUE (isRootPath (slot));
    slot.filePath.set ("/");
    EXPECT_TRUE (isRootPath (slot));
    slot.filePath.set ("/media/a.mp4");
    EXPECT_FALSE (isRootPath (slot));

    QuenlorInfo::SceneInfo scene;
    EXPECT_TRUE (allLayersUnused (scene));
    scene.layers[9].index.set (0);
    EXPECT_FALSE (allLayersUnused (scene));
}

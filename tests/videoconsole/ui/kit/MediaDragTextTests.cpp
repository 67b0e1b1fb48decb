#include "videoconsole/ui/kit/MediaDragText.h"

#include <gtest/gtest.h>

TEST (MediaDragText, AMadeTextReadsBackAsItsName)
{
    EXPECT_EQ (makeMediaDragText ("intro.mp4"), "VLZMEDIA#intro.mp4");

    for (const auto* name : { "intro.mp4", "Logo.PNG", "song (1).wav", "VLZMEDIA#x.png", "caf\xc3\xa9.jpg" })
    {
        const auto fileName = juce::String::fromUTF8 (name);
        EXPECT_EQ (readMediaDragText (makeMediaDragText (fileName)), fileName) << name;
    }
}

TEST (MediaDragText, RefusesWhatIsNotASafeMediaFileName)
{
    const struct
    {
        juce::var description;
        const char* why;
    } rows[] = {
        { juce::var ("vlzmedia#a.mp4"), "prefix in the wrong case" },
        { juce::var ("VLZMEDIA#"), "no name" },
        { juce::var ("a.mp4"), "no prefix" },
        { juce::var (" VLZMEDIA#a.mp4"), "prefix not at the start" },
        { juce::var ("VLZMEDIA#../etc/passwd"), "steps out" },
        { juce::var ("VLZMEDIA#sub/a.mp4"), "a folder" },
        { juce::var ("VLZMEDIA#/a.mp4"), "absolute" },
        { juce::var ("VLZMEDIA#.."), "parent" },
        { juce::var ("VLZMEDIA#a\nb.mp4"), "newline" },
        { juce::var ("VLZMEDIA#a\tb.mp4"), "tab" },
        { juce::var (juce::String ("VLZMEDIA#a") + juce::String::charToString (0x7f) + ".mp4"), "delete" },
        { juce::var (juce::String ("VLZMEDIA#a") + juce::String::charToString (0x9b) + ".mp4"), "C1 control" },
        { juce::var (42), "not a text" },
        { juce::var(), "nothing" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (readMediaDragText (row.description), juce::String()) << row.why;
}

TEST (MediaDragText, ExtensionsAreComparedWithoutRegardToCase)
{
    const std::vector<juce::String> pictures { ".png", ".jpg", ".jpeg" };

    EXPECT_EQ (readMediaDragText ("VLZMEDIA#logo.PNG", pictures), "logo.PNG");
    EXPECT_EQ (readMediaDragText ("VLZMEDIA#a.Jpeg", pictures), "a.Jpeg");
    EXPECT_EQ (readMediaDragText ("VLZMEDIA#clip.mp4", pictures), juce::String());
    EXPECT_EQ (readMediaDragText ("VLZMEDIA#png", pictures), juce::String());
    EXPECT_EQ (readMediaDragText ("vlzmedia#logo.png", pictures), juce::String());
}

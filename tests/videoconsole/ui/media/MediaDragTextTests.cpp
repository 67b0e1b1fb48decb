// The text a media library drag carries: built and read back, and what reading refuses.

#include "videoconsole/ui/media/MediaDragText.h"

#include <gtest/gtest.h>

TEST (MediaDragText, ReadsBackWhatItBuildsAndRefusesAnythingButAPlainFileName)
{
    for (const auto* name : { "clip.mp4", "a b.PNG", "song.wav", "x" })
        EXPECT_EQ (readMediaDragText (makeMediaDragText (name)).value_or ("?"), name);

    EXPECT_EQ (makeMediaDragText ("clip.mp4"), "VLZMEDIA#clip.mp4");

    for (const auto* text : { "vlzmedia#a.mp4", "VLZMEDIA#", "VLZMEDIA#a/b.mp4", "VLZMEDIA#a\\b.mp4", "VLZMEDIA#..", "VLZMEDIA#x..mp4",
                              "VLZMEDIA#bad\nname.mp4", "VLZMEDIA#tab\tname", "clip.mp4", "" })
        EXPECT_FALSE (readMediaDragText (text).has_value()) << text;
}

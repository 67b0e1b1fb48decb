#include "videoconsole/ui/kit/VideoFonts.h"

#include "resources/VelmaroResources.h"

juce::Typeface::Ptr getVideoTypeface()
{
    // A FreeType face over the embedded bytes: it reads the family name from the font's own
    // name table, and is shared read-only after this one construction.
    static const juce::Typeface::Ptr typeface = [] {
        if (auto* file = VelmaroResources::find ("video/BaiJamjuree_500Medium.ttf"))
            if (auto face = juce::Typeface::createSystemTypefaceFor (file->data, file->size))
                return face;

        // The build embeds the file, so only a broken build gets here: JUCE's own default
        // typeface keeps the pages readable.
        jassertfalse;
        return juce::Font (14.0f).getTypefacePtr();
    }();

    return typeface;
}

juce::Font makeVideoFont (float points)
{
    return juce::Font (getVideoTypeface()).withPointHeight (points);
}

juce::Font makeVideoFontWithHeight (float height)
{
    juce::Font font (getVideoTypeface());
    font.setHeight (height);
    return font;
}

#include "resources/VelmaroResources.h"

#include <gtest/gtest.h>

namespace
{
    struct KnobArt
    {
        const char* resource;
        int width, height;
    };

    // The knob images and the pixel sizes their look-and-feels are drawn for (the PNGs are
    // rendered from art/knobs by art/render-knobs).
    const KnobArt knobArt[] = {
        { "knobs/megaphone-knob.svg", 131, 131 },
        { "knobs/pitchshift-knob.svg", 80, 81 },
        { "knobs/echo-knob.svg", 136, 180 },
        { "knobs/master-knob.svg", 61, 61 },
        { "knobs/reverb-knob-small.png", 62, 63 },
        { "knobs/reverb-knob.png", 98, 97 },
        { "knobs/robot-background-large.png", 128, 127 },
        { "knobs/robot-cap-large.png", 60, 61 },
        { "knobs/robot-background-small.png", 63, 62 },
        { "knobs/robot-cap-small.png", 43, 42 },
    };
}

TEST (KnobArt, EveryKnobImageIsEmbeddedAndDecodesAtItsSize)
{
    for (const auto& art : knobArt)
    {
        const auto* resource = VelmaroResources::find (art.resource);
        ASSERT_NE (resource, nullptr) << art.resource;

        auto drawable = juce::Drawable::createFromImageData (resource->data, resource->size);
        ASSERT_NE (drawable, nullptr) << art.resource;

        if (juce::String (art.resource).endsWith (".png"))
        {
            const auto image = juce::ImageFileFormat::loadFrom (resource->data, resource->size);
            EXPECT_EQ (image.getWidth(), art.width) << art.resource;
            EXPECT_EQ (image.getHeight(), art.height) << art.resource;
            EXPECT_TRUE (image.hasAlphaChannel()) << art.resource;
        }
        else
        {
            const auto xml = juce::parseXML (VelmaroResources::getText (art.resource));
            ASSERT_NE (xml, nullptr);
            EXPECT_EQ (xml->getIntAttribute ("width"), art.width) << art.resource;
            EXPECT_EQ (xml->getIntAttribute ("height"), art.height) << art.resource;
        }
    }
}

TEST (KnobArt, EveryKnobDrawingCoversItsWholeCanvas)
{
    // The look-and-feels fit a drawable into the knob square by its drawn area: art that
    // covered only part of its canvas would be scaled up and moved off the pivot it turns about.
    for (const auto& art : knobArt)
    {
        const auto drawable = VelmaroResources::createDrawable (art.resource);
        ASSERT_NE (drawable, nullptr) << art.resource;
        EXPECT_EQ (drawable->getDrawableBounds(), juce::Rectangle<float> ((float) art.width, (float) art.height)) << art.resource;
    }
}

// Renders one vector knob source to a PNG of the given size, the way the look-and-feels draw
// it (JUCE's SVG drawable, stretched to fit). Used by art/render-knobs.

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 5)
    {
        std::cerr << "usage: velmaro_render_knob <source.svg> <target.png> <width> <height>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;

    const juce::File source (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File target (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    const auto width = juce::String (argv[3]).getIntValue();
    const auto height = juce::String (argv[4]).getIntValue();

    auto xml = juce::parseXML (source);
    auto drawable = xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;

    if (drawable == nullptr || width <= 0 || height <= 0)
    {
        std::cerr << "cannot render " << source.getFullPathName() << "\n";
        return 1;
    }

    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        drawable->drawWithin (g, { 0.0f, 0.0f, (float) width, (float) height }, juce::RectanglePlacement::stretchToFit, 1.0f);
    }

    juce::MemoryOutputStream png;

    if (! juce::PNGImageFormat().writeImageToStream (image, png) || ! target.replaceWithData (png.getData(), png.getDataSize()))
    {
        std::cerr << "cannot write " << target.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}

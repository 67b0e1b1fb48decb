#include "support/Snapshot.h"

#include "support/ScreenCapture.h"

#include <algorithm>

juce::File testsupport::getTestImageFolder()
{
    auto folder = juce::File (VELMARO_BINARY_DIR).getChildFile ("test-images");
    folder.createDirectory();
    return folder;
}

juce::File testsupport::writePng (const juce::Image& image, const juce::String& fileName)
{
    auto file = getTestImageFolder().getChildFile (fileName);
    file.deleteFile();

    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;

    if (! out.openedOk() || ! png.writeImageToStream (image, out))
        return {};

    return file;
}

juce::File testsupport::renderToPng (juce::Component& component, const juce::String& fileName, float scale)
{
    auto image = component.createComponentSnapshot (component.getLocalBounds(), true, scale);
    return writePng (image, fileName);
}

juce::File testsupport::renderOverBackground (juce::Component& component, const juce::String& fileName, juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, std::max (1, component.getWidth()), std::max (1, component.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (background);
    component.paintEntireComponent (g, true);
    return writePng (image, fileName);
}

juce::File testsupport::screenshotScreen (juce::Rectangle<int> area, const juce::String& fileName, const juce::String& display)
{
    const auto target = getTestImageFolder().getChildFile (fileName);
    captureScreen (target, area, display);
    return target;
}

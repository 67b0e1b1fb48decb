#include "ui/toolkit/pictures/DevicePictures.h"

#include "resources/VelmaroResources.h"

namespace
{
    std::unique_ptr<juce::Drawable> parse (const juce::String& name)
    {
        const auto* resource = VelmaroResources::find (name);

        if (resource == nullptr)
            return {};

        return juce::Drawable::createFromImageData (resource->data, resource->size);
    }
}

juce::String getDevicePictureName (int productId)
{
    const char* picture = "unknown";

    // clang-format off
    switch (productId & 0xffff)
    {
        case 8: case 9:                         picture = "marlet"; break;
        case 10: case 11:                       picture = "yd-1"; break;
        case 21: case 22:                       picture = "kv-usb-mini"; break;
        case 26: case 27:                       picture = "clipra-kvg"; break;
        case 28:                                picture = "clipra-lumo2"; break;
        case 30: case 41: case 45:              picture = "wlumo2-tx"; break;
        case 31: case 42: case 46:              picture = "wlumo2-rx"; break;
        case 35:                                picture = "yd-micro"; break;
        case 48: case 55: case 114: case 120:   picture = "tarsen2"; break;
        case 51: case 52:                       picture = "bensa-100"; break;
        case 53: case 54:                       picture = "kv-usb-plus"; break;
        case 56: case 85:                       picture = "plektra"; break;
        case 58: case 59:                       picture = "crell-50"; break;
        case 62: case 63:                       picture = "korrin-50"; break;
        case 68:                                picture = "wpeska-tx"; break;
        case 70:                                picture = "wpeska-rx"; break;
        case 74: case 75:                       picture = "talvo-usb"; break;
        case 76: case 77: case 84:              picture = "kv1-gen5"; break;
        case 79: case 80: case 115: case 121:   picture = "brisa"; break;
        case 86:                                picture = "wsarn-tx"; break;
        case 88:                                picture = "wsarn-rx"; break;
        case 90: case 122:                      picture = "dockett"; break;
        case 95:                                picture = "wlumo-tx"; break;
        case 97:                                picture = "wlumo-rx"; break;
        case 99:                                picture = "quillet"; break;
        case 101: case 103:                     picture = "zorv-hub"; break;
        case 105:                               picture = "wdravik-tx"; break;
        case 106:                               picture = "wdravik-rx"; break;
        case 110:                               picture = "zorvlink2-tx"; break;
        case 112:                               picture = "zorvlink2-rx"; break;
        case 125: case 129:                     picture = "wdravik-camera"; break;
        default:                                break;
    }
    // clang-format on

    return juce::String ("pictures/devices/") + picture + ".svg";
}

juce::String getShowIconName (int index)
{
    if (index < 0 || index >= numShowIcons)
        return {};

    return "pictures/shows/show-" + juce::String (index).paddedLeft ('0', 2) + ".svg";
}

std::unique_ptr<juce::Drawable> createDeviceDrawable (int productId)
{
    return parse (getDevicePictureName (productId));
}

std::unique_ptr<juce::Drawable> createDravikDrawable (bool receiver)
{
    return createDeviceDrawable (receiver ? 106 : 105);
}

std::unique_ptr<juce::Drawable> createProductBannerDrawable (bool front)
{
    return parse (front ? "pictures/zephan-front.svg" : "pictures/zephan-angled.svg");
}

std::unique_ptr<juce::Drawable> createShowIconDrawable (int index)
{
    const auto name = getShowIconName (index);

    if (name.isEmpty())
        return {};

    return parse (name);
}

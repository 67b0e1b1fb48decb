#pragma once

/** Component ids and property keys through which a page picks a drawing variant of a
    standard widget drawn by CorvaneLookAndFeel or one of its subclasses. */
namespace CorvaneStyles
{
    // Component ids (juce::Component::setComponentID).
    inline constexpr const char* quenlorStyle = "QuenlorStyle";                         // text editors, combo boxes
    inline constexpr const char* velmaroStyle = "VelmaroStyle";                         // combo boxes: pill shape
    inline constexpr const char* iosStyle = "iosStyle";                                 // toggle buttons: a switch
    inline constexpr const char* outlinedStyle = "outlinedStyle";                       // text buttons: outline only
    inline constexpr const char* diagnosticsStyle = "diagnosticsStyle";                 // text buttons: 13 pt bold
    inline constexpr const char* fixed17PointHeightStyle = "fixed17PointHeightStyle";   // text buttons: 17 pt bold
    inline constexpr const char* regularFontStyle = "regularFontStyle";                 // text buttons: regular text
    inline constexpr const char* colourFilter = "ColourFilter";                         // call-out boxes: no background

    // Property keys (juce::Component::getProperties).
    inline constexpr const char* cornerSizeKey = "cornerSizeKey";         // number: corner radius
    inline constexpr const char* fontSizeKey = "fontSizeKey";             // number: points, regular
    inline constexpr const char* gradientTopOnKey = "gradientTopOnKey";   // ARGB as integer
    inline constexpr const char* gradientTopOffKey = "gradientTopOffKey";
    inline constexpr const char* gradientBottomOnKey = "gradientBottomOnKey";
    inline constexpr const char* gradientBottomOffKey = "gradientBottomOffKey";
}

#pragma once

#include <juce_core/juce_core.h>

/** Component ids and property keys through which a page picks a drawing variant of a
    standard widget drawn by CorvaneLookAndFeel or one of its subclasses: stored under the
    key in the component's properties, or given to the component as its id. */
namespace CorvaneStyles
{
    // Component ids (juce::Component::setComponentID).
    inline const juce::String quenlorStyle { "QuenlorStyle" };                         // text editors, combo boxes
    inline const juce::String velmaroStyle { "VelmaroStyle" };                         // combo boxes: pill shape
    inline const juce::String iosStyle { "iosStyle" };                                 // toggle buttons: a switch
    inline const juce::String outlinedStyle { "outlinedStyle" };                       // text buttons: outline only
    inline const juce::String diagnosticsStyle { "diagnosticsStyle" };                 // text buttons: 13 pt bold
    inline const juce::String fixed17PointHeightStyle { "fixed17PointHeightStyle" };   // text buttons: 17 pt bold
    inline const juce::String regularFontStyle { "regularFontStyle" };                 // text buttons: regular text
    inline const juce::String noBgStyle { "noBgStyle" };                               // drawn without a background
    inline const juce::String colourFilter { "ColourFilter" };                         // call-out boxes: no background

    // Property keys (juce::Component::getProperties).
    inline const juce::String cornerSizeKey { "cornerSizeKey" };           // number: corner radius
    inline const juce::String fontSizeKey { "fontSizeKey" };               // number: points, regular
    inline const juce::String gradientTopOnKey { "gradientTopOnKey" };     // ARGB colours of a toggle's
    inline const juce::String gradientTopOffKey { "gradientTopOffKey" };   // background gradient, on and off
    inline const juce::String gradientBottomOnKey { "gradientBottomOnKey" };
    inline const juce::String gradientBottomOffKey { "gradientBottomOffKey" };
    inline const juce::String symbolsKey { "symbolsKey" };
    inline const juce::String positionKey { "positionKey" };
}

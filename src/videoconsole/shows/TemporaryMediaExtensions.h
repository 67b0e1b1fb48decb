#pragma once

// TEMPORARY: stands in for the video console model's media extension lists until they land
// on main; replaced by them before this branch lands.

#include <juce_core/juce_core.h>

inline const juce::StringArray& getAudioFileExtensions()
{
    static const juce::StringArray list { ".wav" };
    return list;
}

inline const juce::StringArray& getImageFileExtensions()
{
    static const juce::StringArray list { ".png", ".jpg", ".jpeg" };
    return list;
}

inline const juce::StringArray& getVideoFileExtensions()
{
    static const juce::StringArray list { ".mp4" };
    return list;
}

#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

/** Hands out rows of an area from the top down, each as high as asked or as what is left. */
struct TopDownRows
{
    TopDownRows (int rowX, int rowWidth, int height) : x (rowX), width (std::max (0, rowWidth)), rest (std::max (0, height)) {}

    juce::Rectangle<int> take (int amount)
    {
        const auto h = std::min (amount, rest);
        const juce::Rectangle<int> row (x, y, width, h);
        y += h;
        rest -= h;
        return row;
    }

    int x, width, y = 0, rest;
};

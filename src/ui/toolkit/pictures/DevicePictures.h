#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Pictures of the products and the shows, parsed afresh from the embedded images on
    every call; the caller owns what it gets. Message thread only. */

/** The picture of the product with that USB product id (its low 16 bits); a product
    without a picture gets the fallback, a crossed-out circle. */
std::unique_ptr<juce::Drawable> createDeviceDrawable (int productId);

/** The Wireless Dravik receiver (true) or transmitter (false). */
std::unique_ptr<juce::Drawable> createDravikDrawable (bool receiver);

/** One of the two pictures of the video console: the wide front view (true) or the
    three-quarter view (false). */
std::unique_ptr<juce::Drawable> createProductBannerDrawable (bool front);

/** The show icon of that index, 0 to 35; nothing for any other index. */
std::unique_ptr<juce::Drawable> createShowIconDrawable (int index);

/** The embedded image that createDeviceDrawable parses for that product id. */
juce::String getDevicePictureName (int productId);

/** The embedded image of a show icon; empty outside 0 to 35. */
juce::String getShowIconName (int index);

inline constexpr int numShowIcons = 36;

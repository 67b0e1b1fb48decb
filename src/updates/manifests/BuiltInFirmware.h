#pragma once

#include "core/FirmwareVersion.h"

#include <juce_core/juce_core.h>

#include <memory>

/** The version of the image built into the application for a product; 0.0.0 for none. */
FirmwareVersion getBuiltInFirmwareVersion (int productId);

/** A new stream over the product's built-in image (its alternate one when asked), or null
    when the application carries none. */
std::unique_ptr<juce::InputStream> getBuiltInFirmwareImage (int productId, bool alternate);

/** Products whose built-in image has no alternate. */
bool isWirelessImageProduct (int productId);

#pragma once

#include "core/FirmwareVersion.h"

#include <juce_core/juce_core.h>

#include <memory>

/** The version of the image built into the application for a product; 0.0.0 for none. */
FirmwareVersion getBuiltInFirmwareVersion (int productId);

/** A new stream over the product's built-in image (its alternate one when asked), or null
    when the application carries none. Any thread. */
std::unique_ptr<juce::InputStream> getBuiltInFirmwareImage (int productId, bool alternate);

/** The product images and the extra image a microphone's old loader takes first are the
    maker's device code, and this build carries none of them; a build that embeds them, or a
    test, registers them here. An empty block removes one again. Any thread. */
void setBuiltInFirmwareImage (int productId, bool alternate, const juce::MemoryBlock& image);
/** Removes every image registered here: product images, the extra image, the archives. */
void clearBuiltInFirmwareImages();

/** A new stream over the extra loader image, or null when none is registered. */
std::unique_ptr<juce::InputStream> getExtraLoaderImage();
void setExtraLoaderImage (const juce::MemoryBlock& image);

/** Products whose built-in image has no alternate. */
bool isWirelessImageProduct (int productId);

/** The two programs that start a wireless unit's flash loader: a short starter (76 bytes)
    and the loader itself (9,872 bytes). They are the maker's device code and this build
    carries neither; a build that embeds them, or a test, sets them here. */
enum class FlashLoaderProgram
{
    starter,
    loader
};

/** A new stream over the program, or null when none is set. Any thread. */
std::unique_ptr<juce::InputStream> getFlashLoaderProgram (FlashLoaderProgram which);
bool hasFlashLoaderPrograms();
/** Empty blocks remove them again. */
void setFlashLoaderPrograms (const juce::MemoryBlock& starter, const juce::MemoryBlock& loader);

/** The wireless lines' archives and the Dravik's, by their file names; the maker's, and not
    carried by this build: a build that embeds them, or a test, registers them here. An empty
    block removes one. Any thread. */
std::unique_ptr<juce::InputStream> getBuiltInArchive (const juce::String& name);
void setBuiltInArchive (const juce::String& name, const juce::MemoryBlock& archive);

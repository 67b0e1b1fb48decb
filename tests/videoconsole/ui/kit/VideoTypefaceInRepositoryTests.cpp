// The video console's typeface comes from the repository, not from a registry: the build embeds
// the checked-in file, byte for byte, and the licence that lets it be kept there sits beside it.
#include "resources/VelmaroResources.h"

#include <juce_cryptography/juce_cryptography.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstring>

TEST (VideoTypefaceInRepository, TheEmbeddedTypefaceIsTheCheckedInFileAndReadsAsATypeface)
{
    const juce::File source (juce::String (VELMARO_SOURCE_DIR) + "/src/resources/video/BaiJamjuree_500Medium.ttf");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (source.loadFileAsData (bytes));
    EXPECT_EQ (juce::SHA256 (bytes).toHexString(), "662431a95e53fae89d075a2a1b62406571d60683f84c20465bbc708697c5c902");

    const auto* embedded = VelmaroResources::find ("video/BaiJamjuree_500Medium.ttf");
    ASSERT_NE (embedded, nullptr);
    ASSERT_EQ (embedded->size, bytes.getSize());
    EXPECT_EQ (std::memcmp (embedded->data, bytes.getData(), bytes.getSize()), 0);

    const auto typeface = juce::Typeface::createSystemTypefaceFor (embedded->data, embedded->size);
    ASSERT_NE (typeface, nullptr);
    EXPECT_TRUE (typeface->getName().containsIgnoreCase ("Bai Jamjuree")) << typeface->getName();

    EXPECT_TRUE (source.getSiblingFile ("BaiJamjuree-OFL.txt").loadFileAsString().contains ("SIL OPEN FONT LICENSE"));
}

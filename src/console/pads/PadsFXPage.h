#pragma once

#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

#include <utility>

class SyncTree;

namespace VlSyncTypes
{
    class SoundPads;
}

/** The editor of a voice-effect pad. A stand-in until the page is built. */
class PadsFXPage : public PlaceholderPage
{
public:
    /** effectsPopupType: the voice effect whose editor is open, 6 for none. */
    PadsFXPage (juce::String name, VlSyncTypes::SoundPads& /*pads*/, Property<int>& /*selectedPadIndex*/,
                Property<int>& /*effectsPopupType*/, SyncTree& /*syncTree*/, int numInputButtons)
        : PlaceholderPage (std::move (name)),
          inputButtons (numInputButtons)
    {
    }

    /** How many effect input buttons the page offers. */
    const int inputButtons;
};

class PadsFXPageVLT2 : public PadsFXPage
{
public:
    template <typename... Args>
    explicit PadsFXPageVLT2 (Args&&... args) : PadsFXPage ("PadsFXPageVLT2", std::forward<Args> (args)..., 4)
    {
    }
};

class PadsFXPageBrisa : public PadsFXPage
{
public:
    template <typename... Args>
    explicit PadsFXPageBrisa (Args&&... args) : PadsFXPage ("PadsFXPageBrisa", std::forward<Args> (args)..., 2)
    {
    }
};

class PadsFXPagePlektra : public PadsFXPage
{
public:
    template <typename... Args>
    explicit PadsFXPagePlektra (Args&&... args) : PadsFXPage ("PadsFXPagePlektra", std::forward<Args> (args)..., 0)
    {
    }
};

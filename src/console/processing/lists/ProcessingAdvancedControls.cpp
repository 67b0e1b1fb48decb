#include "console/processing/lists/ProcessingAdvancedControls.h"

#include "console/processing/lists/HostedProducts.h"
#include "console/processing/page/ProcessingTabs.h"
#include "engine/groups/ChannelGroups.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

namespace
{
    constexpr int rowSize = 66;

    struct RowLook
    {
        const char* description;
        const char* bubbleText;
        bool mark;
        const char* hoverText;
        const char* icon;
        float iconWidth, iconHeight;
        bool above;
    };

    // clang-format off
    const std::array<RowLook, ProcessingAdvancedControls::numRows> rowLooks {{
        { "High Pass Filter", "High-pass Filter", false, "High Pass Filter", "processors/high-pass.svg", 20, 22, true },
        { "De-Esser", "De-esser", false, "De-esser", "processing/deesser.svg", 22, 22, true },
        { "Noise Gate", "Noise Gate", false, "Noise Gate", "processing/noise-gate.svg", 32, 24, true },
        { "Compressor", "Compressor", false, "Compressor", "processing/compressor.svg", 35, 32, true },
        { "Equalizer", " EQ ", false, "Equalizer", "processing/equaliser.svg", 18, 18, false },
        { "Aphex Aural Exciter", "Aural Exciter", true, "Aphex Aural Exciter", "processing/exciter.svg", 26, 12, false },
        { "Aphex Big Bottom", "Big Bottom", true, "Aphex Big Bottom", "processing/big-bottom.svg", 26, 12, false },
        { "Panning", "Panning", false, "Panning", "processing/panning.svg", 29, 11, false },
        { "High boost", "High Boost", false, "High Boost", "processing/high-boost.svg", 30, 15, true },
    }};
    // clang-format on

    /** Sets the record's on flag to `on`, storing only a record that changes. */
    template <typename Params>
    void setProcessorEnabled (Property<Params>& property, bool on)
    {
        auto copy = property.get();
        copy.enabled = on ? 1 : 0;

        if (copy != property.get())
            property.set (copy);
    }
}

ProcessingAdvancedControls::ProcessingAdvancedControls (Property<ChannelProcessorType>& selected, ChannelState& channel,
                                                        ChannelState& hosted, Property<int>& productId)
    : selectedProcessor (selected),
      channelProcessing (channel),
      hostedDeviceProcessing (hosted),
      hostedDeviceProductId (productId)
{
    for (int i = 0; i < numRows; ++i)
    {
        const auto& look = rowLooks[(size_t) i];
        auto row = std::make_unique<DeviceConfigPropertyButton>();
        row->setIcon (VelmaroResources::createDrawable (look.icon), look.iconWidth, look.iconHeight);
        row->setSize (rowSize, rowSize);
        row->setDescription (juce::translate (look.description));
        row->setActiveColour (getColour (1));
        row->setInactiveColour (getColour (2));
        row->addMouseListener (this, true);
        addChildComponent (*row);

        auto bubble = std::make_unique<BubbleTag> (juce::translate (look.bubbleText), look.mark);
        bubble->setColour (juce::BubbleComponent::backgroundColourId, getColour (0));
        bubble->setColour (juce::BubbleComponent::outlineColourId, getColour (1));
        bubble->setAllowedPlacement (look.above ? juce::BubbleComponent::above : juce::BubbleComponent::below);
        addChildComponent (*bubble);

        rows[(size_t) i] = std::move (row);
        bubbles[(size_t) i] = std::move (bubble);
    }

    auto select = [this] (ChannelProcessorType processor) {
        return [this, processor] { selectedProcessor.set (processor); };
    };
    rows[highPassRow]->onClick = select (processorHighPass);
    rows[deesserRow]->onClick = select (processorDeEsser);
    rows[equaliserRow]->onClick = select (processorEqualiser);
    rows[panningRow]->onClick = select (processorPanning);
    rows[highBoostRow]->onClick = [this] { hostedDeviceProcessing.eq.on.set (! hostedDeviceProcessing.eq.on.get()); };
}

ProcessingAdvancedControls::~ProcessingAdvancedControls()
{
    stopTimer();
    disconnectFromChannel();

    for (auto& row : rows)
        row->removeMouseListener (this);
}

bool ProcessingAdvancedControls::togglesHostedProcessors() const
{
    return usesHostedDevice && HostedProducts::switchesProcessors (hostedProduct());
}

void ProcessingAdvancedControls::disconnectFromChannel()
{
    noiseGateConnection.disconnect();
    compressorConnection.disconnect();
    exciterConnection.disconnect();
    bigBottomConnection.disconnect();

    for (auto* record : { &channelProcessing, &hostedDeviceProcessing })
    {
        unbindProperties (record->hpf.on, rows[highPassRow]->selected);
        unbindProperties (record->deesser.on, rows[deesserRow]->selected);
        unbindProperties (record->eq.on, rows[equaliserRow]->selected);
        unbindProperties (record->eq.on, rows[highBoostRow]->selected);
    }

    unbindProperties (channelProcessing.panning.on, rows[panningRow]->selected);
}

void ProcessingAdvancedControls::connectToChannel()
{
    disconnectFromChannel();
    auto& record = recordInUse();

    bindProperties (record.hpf.on, rows[highPassRow]->selected);
    bindProperties (record.deesser.on, rows[deesserRow]->selected);
    bindProperties (record.eq.on, rows[equaliserRow]->selected);
    bindProperties (record.eq.on, rows[highBoostRow]->selected);
    bindProperties (channelProcessing.panning.on, rows[panningRow]->selected);

    noiseGateConnection = record.noiseGate.changed.connect (
        [this] (const NoiseGateParams& p) { rows[noiseGateRow]->selected.set (p.enabled != 0); });
    compressorConnection = record.compressor.changed.connect (
        [this] (const CompressorParams& p) { rows[compressorRow]->selected.set (p.enabled != 0); });
    exciterConnection = record.auralExciter.changed.connect ([this] (const AuralExciterParams&) { updateRowValues(); });
    bigBottomConnection = record.bigBottom.changed.connect ([this] (const BigBottomParams&) { updateRowValues(); });

    rows[noiseGateRow]->selected.set (record.noiseGate.get().enabled != 0);
    rows[compressorRow]->selected.set (record.compressor.get().enabled != 0);
    updateRowValues();
}

void ProcessingAdvancedControls::updateRowValues()
{
    auto& record = recordInUse();
    rows[exciterRow]->selected.set (record.auralExciter.get().enabled != 0);
    rows[bigBottomRow]->selected.set (record.bigBottom.get().enabled != 0);
}

void ProcessingAdvancedControls::showAllRows()
{
    for (int i = 0; i < numRows; ++i)
        rows[(size_t) i]->setVisible (i != highBoostRow);

    if (usesHostedDevice)
    {
        const auto p = hostedProduct();
        auto hide = [this] (std::initializer_list<int> hidden) {
            for (auto i : hidden)
                rows[(size_t) i]->setVisible (false);
        };

        if (HostedProducts::isBareMicrophone (p))
        {
            hide ({ highPassRow, deesserRow, equaliserRow, panningRow });
        }
        else if (HostedProducts::isUsbMicrophone (p))
        {
            hide ({ deesserRow, equaliserRow, panningRow });
        }
        else if (HostedProducts::isCameraMicrophone (p))
        {
            hide ({ deesserRow, equaliserRow, panningRow });
            rows[highBoostRow]->setVisible (true);
        }
        else if (HostedProducts::isWirelessReceiver (p))
        {
            hide ({ highPassRow, deesserRow, noiseGateRow, compressorRow, equaliserRow, exciterRow, bigBottomRow });

            if (hidePanningOnWireless)
                hide ({ panningRow });
        }
    }

    resized();
}

void ProcessingAdvancedControls::setupRows()
{
    if (togglesHostedProcessors())
    {
        auto& hosted = hostedDeviceProcessing;
        rows[noiseGateRow]->onClick = [&hosted] { setProcessorEnabled (hosted.noiseGate, hosted.noiseGate.get().enabled == 0); };
        rows[compressorRow]->onClick = [&hosted] { setProcessorEnabled (hosted.compressor, hosted.compressor.get().enabled == 0); };
        rows[exciterRow]->onClick = [&hosted] {
            const auto on = hosted.auralExciter.get().enabled == 0;
            setProcessorEnabled (hosted.auralExciter, on);
            setProcessorEnabled (hosted.bigBottom, on);
        };
        rows[bigBottomRow]->onClick = [&hosted] {
            const auto on = hosted.bigBottom.get().enabled == 0;
            setProcessorEnabled (hosted.auralExciter, on);
            setProcessorEnabled (hosted.bigBottom, on);
        };
        return;
    }

    rows[noiseGateRow]->onClick = [this] { selectedProcessor.set (processorNoiseGate); };
    rows[compressorRow]->onClick = [this] { selectedProcessor.set (processorCompressor); };
    rows[exciterRow]->onClick = [this] { selectedProcessor.set (processorExciter); };
    rows[bigBottomRow]->onClick = [this] { selectedProcessor.set (processorExciter); };
}

void ProcessingAdvancedControls::setBypassed (bool bypassed)
{
    for (auto& row : rows)
        row->setEnabled (! bypassed);

    const auto alpha = bypassed ? 0.4f : 1.0f;

    if (getAlpha() != alpha)
        setAlpha (alpha);
}

void ProcessingAdvancedControls::placeRow (int row, juce::Rectangle<int> cell)
{
    rows[(size_t) row]->setBounds (cell.getX() + (cell.getWidth() - rowSize) / 2, cell.getY() + (cell.getHeight() - rowSize) / 2, rowSize,
                                   rowSize);
    bubbles[(size_t) row]->setPosition (juce::Rectangle<int> (cell.getCentreX(), cell.getCentreY(), 1, 1), 9, 9);
}

void ProcessingAdvancedControls::resized()
{
    const auto x = 20;
    const auto y = 11;
    const auto w = juce::jmax (0, getWidth() - 40);
    const auto h = juce::jmax (0, getHeight() - 22);
    const auto half = (int) ((float) h * 0.5f);
    const auto p = hostedProduct();

    // Cells across a band: the last takes the remainder.
    auto cellsOf = [] (int left, int top, int height, int width, int count, int lastWidth) {
        std::vector<juce::Rectangle<int>> cells;

        for (int i = 0; i < count; ++i)
            cells.emplace_back (left + i * width, top, i == count - 1 ? lastWidth : width, height);

        return cells;
    };
    auto place = [this] (std::initializer_list<int> order, const std::vector<juce::Rectangle<int>>& cells) {
        size_t i = 0;

        for (auto row : order)
            placeRow (row, cells[i++]);
    };

    const auto third = w / 3;

    if (usesHostedDevice && HostedProducts::isBareMicrophone (p))
    {
        const auto quarter = (int) ((float) w * 0.25f);
        place ({ noiseGateRow, compressorRow, exciterRow, bigBottomRow },
               cellsOf (x, y + (int) ((float) half * 0.5f), half, quarter, 4, w - 3 * quarter));
    }
    else if (usesHostedDevice && HostedProducts::isUsbMicrophone (p))
    {
        place ({ highPassRow, noiseGateRow, compressorRow }, cellsOf (x, y, half, third, 3, w - 2 * third));
        place ({ exciterRow, bigBottomRow }, cellsOf (x + (int) ((float) third * 0.5f), y + half, h - half, third, 2, third));
    }
    else if (usesHostedDevice && HostedProducts::isCameraMicrophone (p))
    {
        place ({ highPassRow, noiseGateRow, compressorRow }, cellsOf (x, y, half, third, 3, w - 2 * third));
        place ({ highBoostRow, exciterRow, bigBottomRow }, cellsOf (x, y + half, h - half, third, 3, w - 2 * third));
    }
    else if (usesHostedDevice && HostedProducts::isWirelessReceiver (p))
    {
        placeRow (panningRow, { x, y + half, w, h - half });
    }
    else
    {
        const auto quarter = (int) ((float) w * 0.25f);
        const auto top = cellsOf (x, y, half, quarter, 4, w - 3 * quarter);
        place ({ highPassRow, deesserRow, noiseGateRow, compressorRow }, top);
        place ({ equaliserRow, exciterRow, bigBottomRow, panningRow }, cellsOf (x, y + half, h - half, quarter, 4, w - 3 * quarter));
        placeRow (highBoostRow, top[1]);
    }
}

//==============================================================================
void ProcessingAdvancedControls::mouseMove (const juce::MouseEvent& e)
{
    updateHover (e);
}

void ProcessingAdvancedControls::mouseExit (const juce::MouseEvent& e)
{
    updateHover (e);
}

void ProcessingAdvancedControls::updateHover (const juce::MouseEvent& e)
{
    juce::String hoverText;
    auto anyHovered = false;

    for (int i = 0; i < numRows; ++i)
    {
        auto& row = *rows[(size_t) i];
        const auto over = row.isVisible() && row.getLocalBounds().contains (e.getEventRelativeTo (&row).getPosition());

        if (over && ! anyHovered)
            hoverText = juce::translate (rowLooks[(size_t) i].hoverText);

        anyHovered = anyHovered || over;

        if (bubbles[(size_t) i]->isVisible() != over)
            bubbles[(size_t) i]->setVisible (over);

        if (over)
            bubbles[(size_t) i]->toFront (false);
    }

    if (anyHovered)
        startTimer (33);
    else
        stopTimer();

    if (hoverText != lastAnnounced && hoverText.isNotEmpty() && isShowing())
        Announcements::post (*this, hoverText);

    lastAnnounced = hoverText;
}

void ProcessingAdvancedControls::timerCallback()
{
    // Another application took the foreground while the pointer rested on a row.
    if (! isForegroundProcess())
    {
        hideAllBubbles();
        stopTimer();
    }
}

void ProcessingAdvancedControls::hideAllBubbles()
{
    for (auto& bubble : bubbles)
        bubble->setVisible (false);
}

void ProcessingAdvancedControls::onProcessorSelected (ChannelProcessorType processor)
{
    if (processor != processorNone)
        hideAllBubbles();
}

//==============================================================================
ProcessingAdvancedControlsVL::ProcessingAdvancedControlsVL (SyncTree* device, Property<ChannelProcessorType>& selected,
                                                            sigslot::signal_st<>& pressedSignal, Property<int>& productId,
                                                            Property<bool>& inputSelected, ChannelState& channel, ChannelState& hosted,
                                                            Property<bool>& hasProcessing)
    : ProcessingAdvancedControls (selected, channel, hosted, productId),
      pressed (pressedSignal),
      hostedDeviceHasProcessing (hasProcessing),
      hostedInputSelected (inputSelected),
      currentChannel (VlSyncTypes::makeCurrentChannel (device))
{
    currentChannel->systemChannelSelected.addListener (this);
    selectedConnection = selectedProcessor.changed.connect ([this] (ChannelProcessorType p) { onProcessorSelected (p); });
    productConnection = hostedDeviceProductId.changed.connect ([this] (int) {
        updateRecordSelection();
        connectToChannel();
        showAllRows();
        setupRows();
    });
    inputConnection = hostedInputSelected.changed.connect ([this] (bool) {
        updateRecordSelection();
        connectToChannel();
        setupRows();
        showAllRows();
    });
    processingConnection = hostedDeviceHasProcessing.changed.connect ([this] (bool) {
        updateRecordSelection();
        connectToChannel();
    });

    updateRecordSelection();
    connectToChannel();

    if (currentChannel->systemChannelSelected.getValue() >= 0)
        syncPropertyChanged (&currentChannel->systemChannelSelected);

    updateRecordSelection();
    connectToChannel();
    showAllRows();
    setupRows();
}

ProcessingAdvancedControlsVL::~ProcessingAdvancedControlsVL()
{
    currentChannel->systemChannelSelected.removeListener (this);
    selectedConnection.disconnect();
    productConnection.disconnect();
    inputConnection.disconnect();
    processingConnection.disconnect();
}

void ProcessingAdvancedControlsVL::updateRecordSelection()
{
    usesHostedDevice = hostedDeviceHasProcessing.get() && hostedInputSelected.get();
}

void ProcessingAdvancedControlsVL::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    if (property != &currentChannel->systemChannelSelected || property->getValue() < 0)
        return;

    updateRecordSelection();
    connectToChannel();
    showAllRows();
    setupRows();
    resized();
}

void ProcessingAdvancedControlsVL::mouseDown (const juce::MouseEvent&)
{
    pressed();
}

//==============================================================================
ProcessingAdvancedControlsPK::ProcessingAdvancedControlsPK (Property<int>& source, Property<ChannelProcessorType>& selected,
                                                            ChannelState& channel, ChannelState& hosted, Property<int>& productId)
    : ProcessingAdvancedControls (selected, channel, hosted, productId),
      sourceType (source)
{
    hidePanningOnWireless = true;
    selectedConnection = selectedProcessor.changed.connect ([this] (ChannelProcessorType p) { onProcessorSelected (p); });
    sourceConnection = sourceType.changed.connect ([this] (int) {
        updateRecordSelection();
        connectToChannel();
        setupRows();
        showAllRows();
    });

    updateRecordSelection();
    connectToChannel();
}

ProcessingAdvancedControlsPK::~ProcessingAdvancedControlsPK()
{
    selectedConnection.disconnect();
    sourceConnection.disconnect();
}

void ProcessingAdvancedControlsPK::updateRecordSelection()
{
    usesHostedDevice = sourceType.get() == 6;
}

#include "console/streamer/PlektraConfigPopup.h"

#include "console/processing/page/SourceProcessing.h"
#include "console/streamer/LeaveAdvancedPKOverlay.h"
#include "console/streamer/PlektraChanStrip.h"
#include "console/streamer/SourceSetupPK.h"
#include "engine/CorvanePropertyEngine.h"
#include "processors/AphexProcessing.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CommonButtons.h"

PlektraConfigInputs PlektraConfigInputs::of (SyncTree* tree, Property<int>& configuredChannel, CorvanePropertyEngine& engine,
                                             RadioProperties& radio, VlSyncTypes::FxPresets& fxPresets)
{
    return { tree,
             configuredChannel,
             engine.currentChannelProperties,
             engine.hostedChannelProperties,
             engine.currentInputMode,
             engine.hostedProduct74,
             radio,
             engine.hostedProductCode,
             engine.hostedProduct26or28,
             fxPresets,
             engine.eqModes };
}

//==============================================================================
PlektraConfigComp::PlektraConfigComp (const PlektraConfigInputs& inputs)
    : in (inputs)
{
    closeButton = std::make_unique<CloseWindowButton>();
    closeButton->setDescription (juce::translate ("Close Channel Configuration"));
    closeButton->onClick = [this] { close(); };

    backButton = std::make_unique<BackArrowButton>();
    backButton->setDescription (juce::translate ("Back to Channel Configuration"));
    backButton->onClick = [this] {
        if (selectedProcessor.get() != processorNone)
            selectedProcessor.set (processorNone);
    };

    sourceSetup = std::make_unique<SourceSetupPK> (in.tree, in.configuredChannel, in.inputChannelGroup, in.comboInputMode, in.usb2ChannelGroup,
                                                   in.hostedProduct74, blockColourSignal, in.radio, in.hostedProductCode,
                                                   in.hostedProduct26or28);
    processing = std::make_unique<SourceProcessingPK> (in.tree, in.inputChannelGroup.processing, in.usb2ChannelGroup.processing, in.fxPresets,
                                                       resetSignal, in.configuredChannel, leaveAdvancedRequested, advancedEnabled,
                                                       in.hostedProductCode, selectedProcessor);
    overlay = std::make_unique<LeaveAdvancedPKOverlay> (resetSignal, leaveAdvancedRequested, advancedEnabled);
    processorView = std::make_unique<AphexProcessingPK> (in.tree, in.configuredChannel, selectedProcessor, in.inputChannelGroup.processing,
                                                         in.usb2ChannelGroup.processing, in.hostedProduct74, in.eqModes);

    for (juce::Component* child : { (juce::Component*) closeButton.get(), (juce::Component*) backButton.get(),
                                    (juce::Component*) sourceSetup.get(), (juce::Component*) processing.get(), (juce::Component*) overlay.get(),
                                    (juce::Component*) processorView.get() })
        addChildComponent (*child);

    title.setFont (getFontWithPointHeight (22.0f, true));
    title.setColour (juce::Label::textColourId, getColour (64));
    title.setJustificationType (juce::Justification::centred);
    title.setInterceptsMouseClicks (false, false);
    addChildComponent (title);

    setOpaque (false);

    connections.emplace_back (in.configuredChannel.changed.connect ([this] (int) { updateTitle(); }));
    connections.emplace_back (leaveAdvancedRequested.changed.connect ([this] (bool) { updateViews(); }));
    connections.emplace_back (advancedEnabled.changed.connect ([this] (bool) { copyAdvancedFlag(); }));
    connections.emplace_back (selectedProcessor.changed.connect ([this] (ChannelProcessorType) { updateViews(); }));

    copyAdvancedFlag();
    updateTitle();
    updateViews();
}

PlektraConfigComp::~PlektraConfigComp()
{
    connections.clear();
    processorView.reset();
    overlay.reset();
    processing.reset();
    sourceSetup.reset();
}

void PlektraConfigComp::close()
{
    if (in.configuredChannel.get() != -1)
        in.configuredChannel.set (-1);
}

void PlektraConfigComp::copyAdvancedFlag()
{
    const int channel = in.configuredChannel.get();
    auto* group = channel >= 0 && channel <= 3 ? &in.inputChannelGroup : channel == 6 ? &in.usb2ChannelGroup
                                                                                      : nullptr;

    if (group != nullptr && group->processing.advancedProcessing.get() != advancedEnabled.get())
        group->processing.advancedProcessing.set (advancedEnabled.get());
}

void PlektraConfigComp::updateTitle()
{
    title.setText (juce::translate (PlektraChanStrip::getChannelName (in.configuredChannel.get())), juce::dontSendNotification);
}

void PlektraConfigComp::updateViews()
{
    title.setVisible (! leaveAdvancedRequested.get());

    if (leaveAdvancedRequested.get())
    {
        closeButton->setVisible (false);
        backButton->setVisible (false);
        sourceSetup->setVisible (false);
        processing->setVisible (false);
        processorView->setVisible (false);
        overlay->setVisible (true);
    }
    else
    {
        const bool overview = selectedProcessor.get() == processorNone;
        overlay->setVisible (false);
        closeButton->setVisible (overview);
        sourceSetup->setVisible (overview);
        processing->setVisible (overview);
        backButton->setVisible (! overview);
        processorView->setVisible (! overview);
    }

    repaint();
}

void PlektraConfigComp::resized()
{
    const int w = getWidth(), h = getHeight();
    closeButton->setBounds (juce::Rectangle<int> (34, 34).withCentre ({ 38, 28 }));
    backButton->setBounds (juce::Rectangle<int> (34, 34).withCentre ({ 38, 28 }));
    // Between the close button's column and its mirror on the right, level with the button.
    title.setBounds (76, 8, juce::jmax (0, w - 152), 40);

    const int e = (int) ((double) w * -0.01);
    processorView->setBounds (-e, 80, juce::jmax (w + 2 * e, 0), juce::jmax (h - 80, 0));

    auto area = getLocalBounds();
    area.removeFromTop (juce::jmin (area.getHeight(), 80));
    area.removeFromBottom (juce::jmin (area.getHeight(), 24));
    area.removeFromLeft (juce::jmin (area.getWidth(), 40));
    area.removeFromRight (juce::jmin (area.getWidth(), 37));
    overlay->setBounds (area);

    setupColumn = area.removeFromLeft (juce::jmin (area.getWidth(), 344));
    processingColumn = area.removeFromRight (juce::jmin (area.getWidth(), 344));
    sourceSetup->setBounds (setupColumn);
    processing->setBounds (processingColumn);
}

void PlektraConfigComp::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (getColour (137), bounds.getY(), getColour (138), bounds.getBottom()));
    g.fillRoundedRectangle (bounds, 8.0f);

    if (selectedProcessor.get() == processorNone)
    {
        g.setColour (getColour (91));
        g.fillRoundedRectangle (setupColumn.toFloat(), 4.6f);
        g.fillRoundedRectangle (processingColumn.toFloat(), 4.6f);
    }
}

//==============================================================================
PlektraConfigPopup::PlektraConfigPopup (const PlektraConfigInputs& inputs, Property<bool>& accessible, Property<bool>& hostedKnownProduct)
    // Not put on the desktop: the owner makes it a child of one of its components at once.
    : juce::DialogWindow (juce::translate ("Plektra Channel Configuration"), getColour (3), true, false, 1.0f),
      configuredChannel (inputs.configuredChannel),
      pagesAccessible (&accessible),
      content (std::make_unique<PlektraConfigComp> (inputs))
{
    setOpaque (false);
    setDraggable (false);
    setResizable (false, false);
    setContentNonOwned (content.get(), false);
    content->setSize (PlektraConfigComp::contentWidth, PlektraConfigComp::contentHeight);

    connections.emplace_back (configuredChannel.changed.connect ([this] (int channel) { follow (channel); }));
    connections.emplace_back (hostedKnownProduct.changed.connect ([this] (bool known) {
        if (! known)
            content->close();
    }));
}

PlektraConfigPopup::~PlektraConfigPopup()
{
    connections.clear();
    clearContentComponent();
    content.reset();
}

void PlektraConfigPopup::follow (int channel)
{
    const bool show = showsChannel (channel);

    if (pagesAccessible->get() != ! show)
        pagesAccessible->set (! show);

    setVisible (show);
}

void PlektraConfigPopup::resized()
{
    content->setTopLeftPosition ((getWidth() - PlektraConfigComp::contentWidth) / 2, (getHeight() - PlektraConfigComp::contentHeight) / 2);
}

void PlektraConfigPopup::paint (juce::Graphics& g)
{
    g.fillAll (getColour (0).withAlpha ((juce::uint8) 0x99));
}

void PlektraConfigPopup::closeButtonPressed() { content->close(); }

bool PlektraConfigPopup::escapeKeyPressed()
{
    // Escape takes the close button's path, so that the same channel's gear opens it again.
    content->close();
    return true;
}

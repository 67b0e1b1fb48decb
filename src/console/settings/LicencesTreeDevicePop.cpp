#include "console/settings/LicencesTreeDevicePop.h"

#include "console/settings/SettingsLabels.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

LicencesTreeDeviceComp::LicencesTreeDeviceComp (sigslot::signal_st<bool>& showSignal)
    : doneButton (std::make_unique<DialogButton> (juce::translate ("Done"), getColour (133), getColour (64)))
{
    for (auto* title : { &audioTitle, &videoTitle })
    {
        setUpLabel (*this, *title, 20.0f, juce::translate ("Licence Information"), getColour (64), LabelWeight::bold);
    }

    for (auto* editor : { &audioEditor, &videoEditor })
    {
        editor->setMultiLine (true, true);
        editor->setReadOnly (true);
        editor->setScrollbarsShown (true);
        editor->setOpaque (false);
        editor->setJustification (juce::Justification::topLeft);
        editor->setFont (getFontWithPointHeight (10.0f, false));
        editor->setColour (juce::TextEditor::backgroundColourId, getColour (2));
        editor->setColour (juce::TextEditor::outlineColourId, getColour (2));
        editor->setColour (juce::TextEditor::textColourId, getColour (64));
        addChildComponent (*editor);
    }

    doneButton->onClick = [&showSignal] { showSignal (false); };
    addAndMakeVisible (*doneButton);
    showView (false);
}

LicencesTreeDeviceComp::~LicencesTreeDeviceComp() = default;

void LicencesTreeDeviceComp::showView (bool videoConsole)
{
    audioTitle.setVisible (! videoConsole);
    audioEditor.setVisible (! videoConsole);
    videoTitle.setVisible (videoConsole);
    videoEditor.setVisible (videoConsole);
}

void LicencesTreeDeviceComp::paint (juce::Graphics& g)
{
    paintDeviceDialogPanel (g, getLocalBounds());
}

void LicencesTreeDeviceComp::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto bottomMargin = juce::jmin (30, h);
    const auto rowHeight = juce::jmin (37, h - bottomMargin);
    const auto rowY = h - bottomMargin - rowHeight;

    const auto c = juce::jmin (w, (int) (0.333 * w));
    const auto d = juce::jmin (w - c, (w - c) / 2);
    doneButton->setBounds (c + juce::jmin (d, 60), rowY, juce::jmin (158, d - 60), rowHeight);

    audioTitle.setBounds (0, 30, w, 30);
    audioEditor.setBounds (0, 60, w, juce::jmax (0, rowY - 60));
    videoTitle.setBounds (0, 60, w, 30);
    videoEditor.setBounds (0, 90, w, juce::jmax (0, rowY - 90));
}

//==============================================================================
LicencesTreeDevicePop::LicencesTreeDevicePop (Property<bool>& pagesAccessible, const Property<juce::String>& audioSourceArchive,
                                              const Property<juce::String>& videoSourceArchive, DocumentReader reader)
    : DeviceDialogWindow (LicencesTreeDeviceComp::panelWidth, LicencesTreeDeviceComp::panelHeight, pagesAccessible),
      audioArchive (audioSourceArchive),
      videoArchive (videoSourceArchive),
      readDocument (std::move (reader))
{
    auto panel = std::make_unique<LicencesTreeDeviceComp> (showSignal);
    content = panel.get();
    adoptPanel (std::move (panel));
}

LicencesTreeDevicePop::~LicencesTreeDevicePop() = default;

void LicencesTreeDevicePop::selectDocument (bool videoConsole)
{
    content->showView (videoConsole);
}

juce::String LicencesTreeDevicePop::readEmbeddedDocument (bool videoConsole)
{
    const auto* resource = VelmaroResources::find (videoConsole ? "notices/video-console.txt" : "notices/audio-consoles.txt");

    if (resource == nullptr)
        return {};

    return juce::String::fromUTF8 (reinterpret_cast<const char*> (resource->data), (int) resource->size);
}

juce::String LicencesTreeDevicePop::withSourceNote (const juce::String& document, const juce::String& archiveAddress)
{
    // Worded as the devices' own notices word it.
    return document
         + "\n\nSOURCE CODE MODIFICATIONS\n=========================\n\nCertain components included in this product have been modified "
           "from theiroriginal versions. In compliance with the respective open source licenses,the source code for these "
           "modifications is made available.\n\nYou can access the modified source code at the following location: "
         + archiveAddress;
}

void LicencesTreeDevicePop::aboutToShow()
{
    if (loaded)
        return;

    // Both at the first showing, whichever is selected; the address is shown, never opened.
    for (const auto videoConsole : { false, true })
    {
        const auto document = readDocument != nullptr ? readDocument (videoConsole) : juce::String();

        if (document.isNotEmpty())
            content->getEditor (videoConsole).setText (withSourceNote (document, (videoConsole ? videoArchive : audioArchive).get()), false);
    }

    loaded = true;
}

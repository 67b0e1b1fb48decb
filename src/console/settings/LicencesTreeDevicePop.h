#pragma once

#include "console/settings/DeviceDialogParts.h"

#include <functional>
#include <memory>

/** The notices' panel: one view per document (a title and a read-only editor), of which one
    is shown, and "Done". The video console's view sits 30 pixels lower than the audio
    consoles'. Message thread only. */
class LicencesTreeDeviceComp : public juce::Component
{
public:
    static constexpr int panelWidth = 800, panelHeight = 700;

    using DialogButton = DeviceDialogButton;

    explicit LicencesTreeDeviceComp (sigslot::signal_st<bool>& showSignal);
    ~LicencesTreeDeviceComp() override;

    /** The view of the video console's notices (true) or of the audio consoles' (false). */
    juce::Label& getTitle (bool videoConsole) noexcept { return videoConsole ? videoTitle : audioTitle; }
    juce::TextEditor& getEditor (bool videoConsole) noexcept { return videoConsole ? videoEditor : audioEditor; }
    DialogButton& getDoneButton() noexcept { return *doneButton; }

    /** Shows one view and hides the other. */
    void showView (bool videoConsole);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<DialogButton> doneButton;
    juce::TextEditor audioEditor, videoEditor;
    juce::Label audioTitle, videoTitle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LicencesTreeDeviceComp)
};

/** The open-source notices of a device's firmware, over the whole main window: those of the
    audio consoles or those of the video console, each followed by where the modified source
    code is published. Both documents are read at the first showing and kept.
    Message thread only. */
class LicencesTreeDevicePop : public DeviceDialogWindow
{
public:
    /** Gives the whole text of the video console's (true) or audio consoles' (false) notices. */
    using DocumentReader = std::function<juce::String (bool videoConsole)>;

    /** The archive addresses are read when the notices are first shown. */
    LicencesTreeDevicePop (Property<bool>& pagesAccessible, const Property<juce::String>& audioSourceArchive,
                           const Property<juce::String>& videoSourceArchive, DocumentReader readDocument = readEmbeddedDocument);
    ~LicencesTreeDevicePop() override;

    /** Shows the video console's notices (true) or the audio consoles' (false). */
    void selectDocument (bool videoConsole);

    LicencesTreeDeviceComp& getContent() noexcept { return *content; }
    bool isLoaded() const noexcept { return loaded; }

    /** The notices the program carries, whole. */
    static juce::String readEmbeddedDocument (bool videoConsole);

    /** The document followed by the note on the modified source code and its address. */
    static juce::String withSourceNote (const juce::String& document, const juce::String& archiveAddress);

private:
    void aboutToShow() override;

    const Property<juce::String>& audioArchive;
    const Property<juce::String>& videoArchive;
    DocumentReader readDocument;
    LicencesTreeDeviceComp* content = nullptr;
    bool loaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LicencesTreeDevicePop)
};

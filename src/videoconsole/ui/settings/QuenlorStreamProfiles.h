#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/model/MemberRecords.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class AlertWindowLookAndFeel;
class QuenlorInfo;
class VLZephanLookAndFeel;

/** The video console's streaming profiles: up to 25, each a name, a server and a stream key,
    one of them active, and one quality for all. The profiles live on the console: a row is
    a used slot of the console's stream list, the editors change the slot only on "Save", and
    adding and deleting are requests the console answers. While the console streams an
    overlay covers the page. The stream key is shown masked only. Message thread. */
class QuenlorStreamProfiles : public juce::Component, private juce::Button::Listener, private juce::TextEditor::Listener
{
public:
    /** The square toggle that makes a row's profile the active one. */
    class Toggle : public juce::Button
    {
    public:
        Toggle();
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    };

    /** One used slot: its toggle and its name. */
    class ProfileItem : public juce::Component
    {
    public:
        ProfileItem (juce::String name, int slot);

        Property<bool> selected { false };
        Property<bool> active { false };

        int getSlot() const noexcept { return slot; }
        const juce::String& getName() const noexcept { return name; }
        Toggle& getToggle() noexcept { return toggle; }

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        Toggle toggle;
        const juce::String name;
        const int slot;
        sigslot::scoped_connection selectedConnection, activeConnection;
    };

    /** Covers the page while the console streams; "BACK" returns to the settings menu. */
    class DisabledOverlay : public juce::Component
    {
    public:
        explicit DisabledOverlay (Property<int>& uiMode);
        ~DisabledOverlay() override;

        Property<juce::String> message;

        juce::TextButton& getBackButton() noexcept { return back; }
        juce::Rectangle<int> getBox() const;

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        juce::TextButton back;
        std::unique_ptr<VLZephanLookAndFeel> lookAndFeel;
        sigslot::scoped_connection messageConnection;
    };

    static constexpr int maxProfiles = 25;

    /** All three outlive the page. */
    QuenlorStreamProfiles (const VideoConsoleHandle&, Property<int>& uiMode);
    ~QuenlorStreamProfiles() override;

    /** The row of the profile being edited (its slot index), -1 for none. */
    Property<int> selectedProfile { -1 };
    /** The quality buttons are shown instead of the profile fields. */
    Property<bool> streamSettingsShown { false };

    const std::vector<std::unique_ptr<ProfileItem>>& getRows() const noexcept { return rows; }
    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }
    juce::TextEditor& getServerEditor() noexcept { return serverEditor; }
    juce::TextEditor& getStreamKeyEditor() noexcept { return streamKeyEditor; }
    juce::TextButton& getQualityButton (int quality) noexcept { return *qualityButtons[(size_t) quality]; }
    juce::TextButton& getAddButton() noexcept { return addButton; }
    juce::TextButton& getStreamSettingsButton() noexcept { return streamSettingsButton; }
    juce::TextButton& getDeleteButton() noexcept { return deleteButton; }
    juce::TextButton& getSaveButton() noexcept { return saveButton; }
    DisabledOverlay& getOverlay() noexcept { return overlay; }
    juce::Viewport& getViewport() noexcept { return viewport; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void textEditorTextChanged (juce::TextEditor&) override;

    void bindToModel();
    /** Forgets the edit of the console shown before and lists the next one's profiles. */
    void consoleMoved();
    void forgetEdit();
    void rebuildProfileList();
    void selectedProfileChanged (int index);
    void streamSettingsShownChanged (bool shown);
    void updateRowSelection();
    void updateQualityButtons (QuenlorTypes::StreamQuality quality);
    void updateLiveOverlay();
    void rowSelected (int slot);
    void activateProfile (int slot);
    void activeChanged (int slot, bool isActive);
    ProfileItem* findRow (int slot) const;
    QuenlorTypes::StreamList& streamList() const;

    /** What the editors show: the selected profile's values, changed by typing. */
    QuenlorTypes::StreamEntry editedProfile;
    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The page's current-console model. */
    QuenlorInfo& current;
    std::vector<std::unique_ptr<ProfileItem>> rows;
    juce::Viewport viewport;
    juce::Component list;
    juce::Label nameLabel, serverLabel, streamKeyLabel, qualityLabel;
    juce::TextEditor nameEditor, serverEditor, streamKeyEditor;
    std::array<std::unique_ptr<juce::TextButton>, 3> qualityButtons;
    juce::TextButton addButton, streamSettingsButton, deleteButton, saveButton;
    DisabledOverlay overlay;
    std::unique_ptr<AlertWindowLookAndFeel> alertLookAndFeel;
    bool saving = false;
    std::vector<sigslot::scoped_connection> modelConnections;
    std::vector<sigslot::scoped_connection> rowConnections;
    std::vector<sigslot::scoped_connection> ownConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenlorStreamProfiles)
};

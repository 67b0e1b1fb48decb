#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

/** The selected video console's show logo: downloaded whenever the console names another
    one, shown fitted, or a placeholder when there is none. Each view keeps its copy in a folder
    of its own inside the console client's private folder, and loads it only once its own
    download has arrived. Message thread. */
class QuenlorLogo : public juce::Component
{
public:
    QuenlorLogo (Session&, Property<DeviceUID>& selectedDevice);
    ~QuenlorLogo() override;

    /** The logo the console names could not be downloaded. */
    sigslot::signal<> downloadFailed;

    bool isShowingImage() const { return imageView.isVisible(); }
    const juce::ImageComponent& getImageView() const noexcept { return imageView; }
    /** Where the current logo is downloaded to; empty when none is. */
    const juce::File& getLocalCopy() const noexcept { return localCopy; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void deviceChanged (DeviceUID);
    void logoFileChanged (const juce::String& name);
    void onTaskEnded (const juce::String& firstPath, bool failed);
    void refresh();

    Session& session;
    Property<DeviceUID>& selectedDevice;
    juce::ImageComponent imageView;
    std::unique_ptr<juce::Drawable> placeholder;
    juce::String logoName;
    bool downloadPending = false;
    juce::File viewFolder, localCopy;
    sigslot::scoped_connection deviceConnection;
    std::vector<sigslot::scoped_connection> consoleConnections;

    JUCE_DECLARE_NON_COPYABLE (QuenlorLogo)
};

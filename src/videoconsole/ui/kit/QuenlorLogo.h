#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

class QuenlorInfo;

/** The selected video console's show logo: downloaded whenever the console names another
    one, shown fitted, or a placeholder when there is none. Each view keeps its copy in a folder
    of its own inside the console client's private folder, and loads it only once its own
    download has arrived.

    The copy is sized from its header and decoded on a worker thread, scaled down to the view:
    a picture larger than the console's frame (maxLogoWidth x maxLogoHeight) is not decoded at
    all and shows as an empty image, with a log line. Message thread. */
class QuenlorLogo : public juce::Component
{
public:
    QuenlorLogo (const VideoConsoleHandle&);
    ~QuenlorLogo() override;

    /** The logo the console names could not be downloaded. */
    sigslot::signal<> downloadFailed;

    /** The largest logo decoded: the console's frame. */
    static constexpr int maxLogoWidth = 1920, maxLogoHeight = 1080;

    bool isShowingImage() const { return imageView.isVisible(); }
    const juce::ImageComponent& getImageView() const noexcept { return imageView; }
    /** Where the current logo is downloaded to; empty when none is. */
    const juce::File& getLocalCopy() const noexcept { return localCopy; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void deviceChanged (DeviceUID);
    void logoFileChanged (const juce::String& name);
    void queueDownload();
    void onTaskEnded (const QuenlorSFTPClient::Task&, bool failed);
    void refresh();
    void imageDecoded (int generation, const juce::Image& image);

    VideoConsoleHandle console;
    /** The window's current-console model, bound once. */
    QuenlorInfo& current;
    /** The console whose logo this view holds, taken when the current model moved to it: its
        client makes the folder and the download. */
    VideoConsoleHandle shown;
    juce::ImageComponent imageView;
    std::unique_ptr<juce::Drawable> placeholder;
    juce::String logoName;
    bool downloadPending = false;
    std::uint64_t downloadTask = 0;   // the pending download's id
    int droppedDownloads = 0;         // of this logo, by another task's failure
    /** Counts the decodes asked for: a decoded image of an earlier one is dropped. */
    int decodeGeneration = 0;
    /** The view's size the last decode was asked for. */
    juce::Rectangle<int> decodedFor;
    struct DecodeThread;
    juce::SharedResourcePointer<DecodeThread> decodeThread;
    juce::File viewFolder, localCopy;
    sigslot::scoped_connection deviceConnection, logoConnection;
    std::vector<sigslot::scoped_connection> consoleConnections;

    JUCE_DECLARE_NON_COPYABLE (QuenlorLogo)
};

#include "videoconsole/ui/kit/QuenlorLogo.h"

#include "core/ImageHeaders.h"
#include "core/PictureDecoding.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/kit/ShowParts.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace
{
    std::atomic<int> logoViewsMade { 0 };

    /** The file name the console's logo name ends in: what follows its last separator, or
        nothing for a name that is no file ("", ".", ".."). */
    juce::String logoFileNameOf (const juce::String& consoleName)
    {
        const auto last = consoleName.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
        return last == "." || last == ".." || last.containsChar ('\0') ? juce::String() : last;
    }
}

QuenlorLogo::QuenlorLogo (const VideoConsoleHandle& s)
    : console (s), current (console.info()), shown (console.on (noDeviceUID)), placeholder (ShowParts::logoPlaceholder())
{
    imageView.setImagePlacement (juce::RectanglePlacement::centred);
    imageView.setInterceptsMouseClicks (false, false);
    addChildComponent (imageView);
    // The current model announces the next console's logo before it says it has moved: a
    // name is taken only for the console this view holds.
    logoConnection = current.logoFile.changed.connect ([this] (const juce::String& n) {
        if (shown.key() == console.key())
            logoFileChanged (n);
    });
    deviceConnection = console.moved().connect ([this] { deviceChanged (console.key()); });
}

QuenlorLogo::~QuenlorLogo()
{
    deviceConnection.disconnect();
    logoConnection.disconnect();
    consoleConnections.clear();

    if (viewFolder != juce::File())
        viewFolder.deleteRecursively();
}

void QuenlorLogo::deviceChanged (DeviceUID uid)
{
    logoName.clear();
    downloadPending = false;
    consoleConnections.clear();

    if (viewFolder != juce::File())
        viewFolder.deleteRecursively();

    viewFolder = localCopy = juce::File();
    shown = console.on (uid);

    if (uid == noDeviceUID)
        return;

    // The client's private folder belongs to this console and only this user can enter it;
    // each view has a folder of its own in it, so no view reads a copy another is writing.
    auto& client = shown.files();

    if (client.getPrivateFolder() != juce::File())
    {
        viewFolder = client.getPrivateFolder().getChildFile ("logo-view-" + juce::String (++logoViewsMade));
        viewFolder.createDirectory();
    }

    consoleConnections.emplace_back (client.taskSucceeded.connect ([this] (const QuenlorSFTPClient::Task& t) { onTaskEnded (t, false); }));
    consoleConnections.emplace_back (client.taskFailed.connect ([this] (const QuenlorSFTPClient::Task& t) { onTaskEnded (t, true); }));
    logoFileChanged (current.logoFile.get());
}

void QuenlorLogo::logoFileChanged (const juce::String& name)
{
    logoName = name;
    downloadPending = false;
    const auto fileName = logoFileNameOf (name);
    localCopy = fileName.isNotEmpty() && viewFolder != juce::File() ? viewFolder.getChildFile (fileName) : juce::File();

    droppedDownloads = 0;
    queueDownload();

    refresh();
}

void QuenlorLogo::queueDownload()
{
    if (localCopy == juce::File())
        return;

    // A stale copy never stands in for a logo that fails to arrive.
    localCopy.deleteFile();
    auto& client = shown.files();
    const auto ids = client.recordQueued ([&] { client.queueLogoDownload (localCopy, logoFileNameOf (logoName)); });
    downloadTask = ids.empty() ? 0 : ids.front();
    downloadPending = downloadTask != 0;
}

void QuenlorLogo::onTaskEnded (const QuenlorSFTPClient::Task& task, bool failed)
{
    // Only this view's own download ends its wait.
    if (! downloadPending || task.id != downloadTask)
        return;

    // Dropped, unstarted, because another page's transfer failed: the logo is not missing,
    // so it is asked for again (a few times at most).
    if (failed && task.failure == QuenlorSFTPClient::notStarted && droppedDownloads < 3)
    {
        ++droppedDownloads;
        queueDownload();
        return;
    }

    downloadPending = false;
    refresh();

    if (failed)
        downloadFailed();
}

//==============================================================================
/** One worker for every logo view: logos are decoded one at a time. */
struct QuenlorLogo::DecodeThread
{
    juce::ThreadPool pool { 1 };
};

namespace
{
    /** The logo file as it is shown in a view of this size: nothing (an empty image) for a file
        that is no picture or whose header claims more than the largest logo, else decoded and
        scaled down to fit the view (never up). Runs on the worker. */
    juce::Image decodeLogo (const juce::File& file, juce::Rectangle<int> view)
    {
        const auto header = ImageHeaders::read (file);

        if (! header.has_value())
            return {};

        if (header->width > (std::uint32_t) QuenlorLogo::maxLogoWidth || header->height > (std::uint32_t) QuenlorLogo::maxLogoHeight)
        {
            juce::Logger::writeToLog ("Video console logo " + file.getFileName() + ": " + juce::String (header->width) + " x "
                                      + juce::String (header->height) + " pixels is larger than the console's frame; it is not shown");
            return {};
        }

        auto image = PictureDecoding::decode (file, QuenlorLogo::maxLogoWidth, QuenlorLogo::maxLogoHeight);

        if (image.isNull() || view.isEmpty())
            return image;

        const auto scale = std::min ({ 1.0, (double) view.getWidth() / image.getWidth(), (double) view.getHeight() / image.getHeight() });

        if (scale >= 1.0)
            return image;

        return image.rescaled (std::max (1, juce::roundToInt (image.getWidth() * scale)), std::max (1, juce::roundToInt (image.getHeight() * scale)),
                               juce::Graphics::highResamplingQuality);
    }
}

void QuenlorLogo::refresh()
{
    imageView.setVisible (false);
    ++decodeGeneration;

    if (logoName.isNotEmpty() && ! downloadPending && localCopy.existsAsFile())
    {
        // Decoded away from the message thread, for the pixels the view has on its display.
        const auto scale = juce::Component::getApproximateScaleFactorForComponent (this);
        decodedFor = getLocalBounds();
        const auto pixels = juce::Rectangle<int> (juce::roundToInt (getWidth() * scale), juce::roundToInt (getHeight() * scale));

        decodeThread->pool.addJob ([file = localCopy, pixels, generation = decodeGeneration, view = juce::Component::SafePointer<QuenlorLogo> (this)] {
            auto image = decodeLogo (file, pixels);

            juce::MessageManager::callAsync ([view, generation, image = std::move (image)] {
                if (view != nullptr)
                    view->imageDecoded (generation, image);
            });
        });
    }

    repaint();
}

void QuenlorLogo::imageDecoded (int generation, const juce::Image& image)
{
    if (generation != decodeGeneration)
        return;

    imageView.setImage (image);
    imageView.setVisible (true);
    repaint();
}

void QuenlorLogo::paint (juce::Graphics& g)
{
    if (imageView.isVisible())
        return;

    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);

    if (placeholder != nullptr)
    {
        const auto inset = (float) getWidth() * 0.2f;
        placeholder->drawWithin (g, getLocalBounds().toFloat().reduced (inset), juce::RectanglePlacement::centred, 1.0f);
    }
}

void QuenlorLogo::resized()
{
    imageView.setBounds (getLocalBounds());

    // A logo decoded for another size is decoded again for this one.
    if (decodedFor != getLocalBounds() && logoName.isNotEmpty() && ! downloadPending && localCopy.existsAsFile())
        refresh();
}

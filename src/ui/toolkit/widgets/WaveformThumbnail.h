#pragma once

#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PiecewiseLinearCurve.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <list>
#include <memory>
#include <vector>

/** The waveform of one recording (possibly split over several files played one after the
    other), drawn as a row of rounded bars that scrolls with a play position.

    Three blocks of bars cover the window before the one holding the position, that window
    and the next. A worker thread ("WaveformThumbnail") computes one peak pair per bar, one
    bar per incomplete block per pass; the message thread lays the blocks out, recycles them
    as the position moves on, and paints what is ready.

    Hand-over: the message thread moves or resets the blocks only while the worker is not
    filling, and announces itself with relayoutInProgress; the worker sets filling before it
    touches a block and checks relayoutInProgress and abortRequested before every block and
    between chunks. Both flags are sequentially consistent, so one side always sees the
    other. When the worker is busy, a layout or scroll is retried by a 20 ms timer. */
class WaveformThumbnail : public juce::Component,
                          private juce::Thread,
                          private juce::MultiTimer
{
public:
    using Peak = std::pair<float, float>;

    /** The format manager is not owned and must outlive the thumbnail. The level curve maps
        decibels to a normalised bar height; without points, sample values are drawn as they are. */
    WaveformThumbnail (juce::AudioFormatManager& formatManager,
                       std::vector<PiecewiseLinearCurve::Point> levelCurvePoints);
    ~WaveformThumbnail() override;

    /** The decibel-to-height curve the recordings page uses. */
    static std::vector<PiecewiseLinearCurve::Point> defaultLevelCurve();

    // Settings; set them or bind them on the message thread.
    Property<juce::String> file;                     ///< sets files to this one path (always)
    Property<juce::StringArray> files;               ///< the recording's files, in playing order
    Property<double> unitsPerSecond { 0.0 };         ///< position units per second of audio
    Property<int> playheadX { 0 };                   ///< x in pixels where position is drawn
    Property<juce::uint64> position { 0 };           ///< the play position in position units
    Property<double> pixelsPerMillisecond { 0.0 };   ///< zoom
    Property<int> barStep { 1 };                     ///< pixels from one bar to the next
    Property<juce::Colour> backgroundColour { juce::Colour (0xffffffff) };
    Property<juce::Colour> waveformColour { juce::Colour (0xff000000) };
    Property<bool> mirrored { false };   ///< bars symmetric about the centre line

    /** What one block holds, for inspection on the message thread. */
    struct BlockState
    {
        double start = 0.0;
        bool complete = false;
        std::vector<Peak> peaks;
    };

    std::vector<BlockState> getBlockStates() const;
    double getUnitsPerBar() const noexcept { return unitsPerBar.load(); }
    juce::uint64 getTotalUnits() const noexcept { return totalUnits.load(); }
    juce::Range<double> getVisibleRange() const noexcept { return { visibleStart, visibleEnd }; }
    bool hasReaders() const noexcept { return ! readers.empty(); }

    /** True once every block that holds audio has all its bars computed. */
    bool isFullyComputed() const;

    /** The mark of a bar not yet computed. */
    static constexpr float notComputed = -9999.9f;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct Block
    {
        double start = 0.0;
        double filled = 0.0;
        std::atomic<bool> complete { false };

        // Written by the worker while the message thread paints: each value is atomic.
        // The array itself is replaced only by the message thread while the worker is idle.
        struct AtomicPeak
        {
            std::atomic<float> minimum { notComputed }, maximum { notComputed };
        };
        std::unique_ptr<AtomicPeak[]> peaks;
        size_t numPeaks = 0, capacity = 0;

        void reset (double newStart, size_t bars);
        double end (double unitsPerBar) const noexcept { return start + (double) numPeaks * unitsPerBar; }
    };

    void setFiles();
    /** Resets the blocks and lays them out again; false when no layout was made (the worker
        was filling, or there is no width, zoom, scale or whole bar to lay out). */
    bool relayout();
    bool layoutBlocks();
    bool scroll();
    void updateVisibleRange();
    void onPositionChanged();
    void requestRelayout();
    void updateScale();

    void run() override;
    void timerCallback (int timerId) override;

    bool fillStopRequested() const;
    void fillBlock (Block&);
    float levelToHeight (float sample) const;
    void postRepaint();
    void stopWorker();

    int effectiveBarStep() const noexcept { return juce::jmax (1, barStep.get()); }

    juce::AudioFormatManager& formatManager;
    std::unique_ptr<PiecewiseLinearCurve> levelCurve;
    std::list<std::unique_ptr<Block>> blocks;

    std::atomic<bool> abortRequested { false }, relayoutInProgress { false }, filling { false };
    std::atomic<double> unitsPerBar { 0.0 };
    std::atomic<double> samplesPerUnit { 1.0 };
    std::atomic<juce::uint64> totalUnits { 0 };
    std::atomic<bool> mirroredForWorker { false };
    std::atomic<bool> repaintPosted { false };

    std::vector<std::unique_ptr<juce::AudioFormatReader>> readers;
    juce::int64 totalSamples = 0;
    double firstSampleRate = 0.0;
    juce::AudioBuffer<float> scratch;
    double visibleStart = 0.0, visibleEnd = 0.0;

    std::vector<sigslot::scoped_connection> connections;
    juce::WeakReference<WaveformThumbnail> weakThis;

    JUCE_DECLARE_WEAK_REFERENCEABLE (WaveformThumbnail)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformThumbnail)
};

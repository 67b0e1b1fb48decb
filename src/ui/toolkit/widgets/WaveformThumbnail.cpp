#include "ui/toolkit/widgets/WaveformThumbnail.h"

#include <cmath>
#include <limits>

namespace
{
    constexpr int relayoutTimer = 0;
    constexpr int scrollTimer = 1;
    constexpr int retryMs = 20;
    constexpr int maxSamplesPerBar = 65536;
    // How long one pass of the worker fills bars before it pauses for a millisecond.
    constexpr double fillPassMs = 8.0;
}

//==============================================================================
void WaveformThumbnail::Block::reset (double newStart, size_t bars)
{
    // Grows only: a scrolled or re-laid-out block reuses its storage.
    if (peaks == nullptr || bars > capacity)
    {
        peaks = std::make_unique<AtomicPeak[]> (juce::jmax ((size_t) 1, bars));
        capacity = juce::jmax ((size_t) 1, bars);
    }

    numPeaks = bars;

    for (size_t i = 0; i < numPeaks; ++i)
    {
        peaks[i].minimum.store (notComputed, std::memory_order_relaxed);
        peaks[i].maximum.store (notComputed, std::memory_order_relaxed);
    }

    start = newStart;
    filled = newStart;
    complete = false;
}

//==============================================================================
WaveformThumbnail::WaveformThumbnail (juce::AudioFormatManager& manager,
                                      std::vector<PiecewiseLinearCurve::Point> levelCurvePoints)
    : juce::Thread ("WaveformThumbnail"),
      formatManager (manager)
{
    if (! levelCurvePoints.empty())
        levelCurve = std::make_unique<PiecewiseLinearCurve> (std::move (levelCurvePoints));

    setOpaque (false);

    // Made here, on the message thread: the worker only copies it.
    weakThis = this;

    for (int i = 0; i < 3; ++i)
        blocks.push_back (std::make_unique<Block>());

    connections.emplace_back (file.changed.connect ([this] (const juce::String& path) {
        files.forceSet (juce::StringArray (path));
    }));
    connections.emplace_back (files.changed.connect ([this] (const juce::StringArray&) { setFiles(); }));
    connections.emplace_back (unitsPerSecond.changed.connect ([this] (double) { requestRelayout(); }));
    connections.emplace_back (playheadX.changed.connect ([this] (int) { repaint(); }));
    connections.emplace_back (position.changed.connect ([this] (juce::uint64) { onPositionChanged(); }));
    connections.emplace_back (pixelsPerMillisecond.changed.connect ([this] (double) {
        abortRequested = true;
        resized();
    }));
    connections.emplace_back (backgroundColour.changed.connect ([this] (juce::Colour c) {
        setOpaque (c.getAlpha() != 0);
    }));
    connections.emplace_back (mirrored.changed.connect ([this] (bool m) { mirroredForWorker = m; }));
}

WaveformThumbnail::~WaveformThumbnail()
{
    stopWorker();
    connections.clear();
}

std::vector<PiecewiseLinearCurve::Point> WaveformThumbnail::defaultLevelCurve()
{
    return { { -60.0f, 0.0f }, { -40.0f, 0.04f }, { -24.0f, 0.232f }, { -12.0f, 0.424f }, { -6.0f, 0.616f }, { -3.0f, 0.808f }, { 0.0f, 1.0f } };
}

void WaveformThumbnail::stopWorker()
{
    // The worker checks for exit between chunks of at most 65536 samples, so it stops
    // promptly; never let JUCE kill it mid-read.
    signalThreadShouldExit();
    notify();

    while (! waitForThreadToExit (5000))
        DBG ("WaveformThumbnail: still waiting for the worker to stop");
}

//==============================================================================
void WaveformThumbnail::setFiles()
{
    stopWorker();

    readers.clear();
    totalSamples = 0;
    firstSampleRate = 0.0;
    samplesPerUnit = 1.0;
    totalUnits = 0;
    unitsPerBar = 0.0;

    const auto list = files.get();
    bool usable = ! list.isEmpty();

    for (const auto& path : list)
    {
        const juce::File f (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File());

        if (f == juce::File() || ! f.existsAsFile())
            usable = false;
    }

    if (usable)
    {
        for (const auto& path : list)
        {
            std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (juce::File (path)));

            if (reader == nullptr)
            {
                readers.clear();
                totalSamples = 0;
                break;
            }

            totalSamples += reader->lengthInSamples;
            readers.push_back (std::move (reader));
        }
    }

    if (! readers.empty())
        firstSampleRate = readers.front()->sampleRate;

    // This also clears the old recording's bars.
    requestRelayout();

    if (! readers.empty() && ! isThreadRunning())
        startThread();

    repaint();
}

void WaveformThumbnail::updateScale()
{
    // Called only while the worker is idle. A scale of 0 (the player not bound yet) leaves the
    // length at 0; the next change of unitsPerSecond recomputes it.
    const auto ups = unitsPerSecond.get();

    if (readers.empty() || ! (ups > 0.0) || ! (firstSampleRate > 0.0))
    {
        samplesPerUnit = 1.0;
        totalUnits = 0;
        return;
    }

    samplesPerUnit = firstSampleRate / ups;
    totalUnits = (juce::uint64) std::floor ((double) totalSamples / samplesPerUnit.load());
}

void WaveformThumbnail::requestRelayout()
{
    // A recording that cannot be laid out yet (no width, no zoom, a busy worker) is tried
    // again by timer 0 until it is; without one there is nothing to wait for.
    if (relayout() || readers.empty())
    {
        stopTimer (relayoutTimer);
    }
    else
    {
        // The blocks being filled are about to be replaced: the worker stops filling them, so
        // that the next try finds it idle.
        abortRequested = true;
        startTimer (relayoutTimer, retryMs);
    }
}

void WaveformThumbnail::resized()
{
    const auto list = files.get();

    if (! list.isEmpty() && list[0].isNotEmpty())
        requestRelayout();
}

bool WaveformThumbnail::relayout()
{
    relayoutInProgress = true;
    bool made = false;

    if (! filling)
    {
        abortRequested = false;
        updateScale();

        for (auto& block : blocks)
            block->reset (0.0, 0);

        made = layoutBlocks();
    }

    relayoutInProgress = false;
    notify();
    return made;
}

bool WaveformThumbnail::layoutBlocks()
{
    const auto width = getWidth();
    const auto ppms = pixelsPerMillisecond.get();
    const auto bars = width / effectiveBarStep();

    // Without a width, a zoom, a scale or a single whole bar there is nothing to lay out
    // (and the bar count would divide by zero).
    if (width <= 0 || ! (ppms > 0.0) || readers.empty() || totalUnits == 0 || bars <= 0)
        return false;

    const auto window = (double) width / ppms * unitsPerSecond.get() / 1000.0;

    if (! (window > 0.0) || ! std::isfinite (window))
        return false;

    const auto upb = window / (double) bars;
    unitsPerBar = upb;

    const auto samplesPerBar = (int) juce::jlimit (1.0, (double) maxSamplesPerBar, samplesPerUnit.load() * upb);
    const auto channels = (int) readers.front()->numChannels;

    if (samplesPerBar != scratch.getNumSamples() || channels != scratch.getNumChannels())
        scratch.setSize (channels, samplesPerBar);

    const auto pos = (double) position.get();
    auto start = pos > window ? pos - window : 0.0;
    start = std::floor (start / window) * window;

    for (auto& block : blocks)
    {
        block->reset (start, (size_t) bars);
        start += window;
    }

    updateVisibleRange();
    return true;
}

void WaveformThumbnail::updateVisibleRange()
{
    const auto upb = unitsPerBar.load();
    auto lowest = std::numeric_limits<double>::max();
    auto highest = std::numeric_limits<double>::lowest();

    for (const auto& block : blocks)
    {
        lowest = juce::jmin (lowest, block->start);
        highest = juce::jmax (highest, block->end (upb));
    }

    visibleStart = juce::jmax (0.0, lowest);
    visibleEnd = juce::jmin ((double) totalUnits.load(), highest);
}

bool WaveformThumbnail::scroll()
{
    if (readers.empty())
        return false;

    // The same hand-over as relayout: the worker may be walking the list we reorder here.
    relayoutInProgress = true;
    bool acted = false;

    if (! filling)
    {
        acted = true;

        const auto upb = unitsPerBar.load();
        const auto pos = (double) position.get();
        auto holder = blocks.end();

        for (auto it = blocks.begin(); it != blocks.end(); ++it)
        {
            if ((*it)->start <= pos && pos <= (*it)->end (upb))
            {
                holder = it;
                break;
            }
        }

        if (holder == blocks.end())
        {
            layoutBlocks();
        }
        else if (std::next (holder) == blocks.end() && (*holder)->end (upb) < (double) totalUnits.load())
        {
            auto recycled = std::move (blocks.front());
            blocks.pop_front();
            const auto newStart = blocks.back()->end (upb);
            recycled->reset (newStart, recycled->numPeaks);
            blocks.push_back (std::move (recycled));
        }
        else if (holder == blocks.begin() && (*holder)->start != 0.0)
        {
            const auto span = (double) (*holder)->numPeaks * upb;

            if (span > (*holder)->start)
            {
                layoutBlocks();
            }
            else
            {
                auto recycled = std::move (blocks.back());
                blocks.pop_back();
                recycled->reset (blocks.front()->start - span, recycled->numPeaks);
                blocks.push_front (std::move (recycled));
            }
        }

        updateVisibleRange();
    }

    relayoutInProgress = false;
    notify();
    return acted;
}

void WaveformThumbnail::onPositionChanged()
{
    repaint();

    // Without a recording there is nothing to scroll and nothing to retry.
    if (readers.empty())
        return;

    if (! scroll())
    {
        const auto pos = (double) position.get();

        if (pos < visibleStart || pos > visibleEnd)
            abortRequested = true;

        startTimer (scrollTimer, retryMs);
    }
}

void WaveformThumbnail::timerCallback (int timerId)
{
    bool ok = true;

    if (timerId == relayoutTimer)
        ok = relayout() || readers.empty();
    else if (timerId == scrollTimer)
        ok = readers.empty() || scroll();

    if (ok)
    {
        stopTimer (timerId);
        repaint();
        abortRequested = false;
    }
}

//==============================================================================
bool WaveformThumbnail::fillStopRequested() const
{
    return threadShouldExit() || abortRequested || relayoutInProgress;
}

void WaveformThumbnail::run()
{
    while (! threadShouldExit())
    {
        if (unitsPerBar.load() == 0.0 || totalUnits.load() == 0)
        {
            wait (-1);
            continue;
        }

        filling = true;
        bool allComplete = false;
        const auto passStart = juce::Time::getMillisecondCounterHiRes();

        // One bar of each block in turn, round after round, until the pass has filled for its
        // while: the pause after a pass is the message thread's chance to move the blocks, and
        // pausing after every round left the worker waiting longer than it read.
        // Checked before the list is first touched: once a check passes with filling set,
        // the message thread leaves the blocks alone until filling is cleared.
        while (! allComplete && ! fillStopRequested() && juce::Time::getMillisecondCounterHiRes() - passStart < fillPassMs)
        {
            allComplete = true;

            for (auto it = blocks.begin(); it != blocks.end(); ++it)
            {
                if (fillStopRequested())
                {
                    allComplete = false;
                    break;
                }

                auto& block = **it;

                if (block.complete)
                    continue;

                fillBlock (block);
                postRepaint();

                if (! block.complete)
                    allComplete = false;
            }
        }

        filling = false;
        wait ((allComplete || relayoutInProgress) ? -1 : 1);
    }
}

void WaveformThumbnail::fillBlock (Block& block)
{
    const auto upb = unitsPerBar.load();
    const auto spu = samplesPerUnit.load();
    const auto end = juce::jmin ((double) totalUnits.load(), block.end (upb));

    if (block.filled >= end - 1.0)
    {
        block.complete = true;
        return;
    }

    if (threadShouldExit() || abortRequested)
        return;

    const auto amount = juce::jmin (upb, end - block.filled);
    auto next = (juce::int64) std::floor (block.filled * spu);
    auto remaining = juce::jmax ((juce::int64) 1, (juce::int64) std::floor (amount * spu));
    const auto barIndex = (size_t) juce::roundToInt ((block.filled - block.start) / upb);

    auto lowest = std::numeric_limits<float>::max();
    auto highest = std::numeric_limits<float>::lowest();
    bool readSomething = false;
    juce::int64 readerStart = 0;

    for (const auto& reader : readers)
    {
        const auto readerEnd = readerStart + reader->lengthInSamples;

        while (remaining > 0 && next < readerEnd)
        {
            // A bar cut short would be kept as if it were whole: leave it for the next pass.
            if (fillStopRequested())
                return;

            const auto n = (int) juce::jmin ((juce::int64) scratch.getNumSamples(), remaining, readerEnd - next);
            const auto channels = juce::jmin (scratch.getNumChannels(), (int) reader->numChannels);

            if (n <= 0 || channels <= 0)
                break;

            reader->read (scratch.getArrayOfWritePointers(), channels, next - readerStart, n);

            for (int c = 0; c < channels; ++c)
            {
                const auto range = juce::FloatVectorOperations::findMinAndMax (scratch.getReadPointer (c), n);
                lowest = juce::jmin (lowest, range.getStart());
                highest = juce::jmax (highest, range.getEnd());
            }

            readSomething = true;
            next += n;
            remaining -= n;
        }

        if (remaining <= 0)
            break;

        readerStart = readerEnd;
    }

    if (readSomething && barIndex < block.numPeaks)
    {
        const auto top = levelToHeight (highest);
        const auto bottom = levelToHeight (mirroredForWorker ? -highest : lowest);
        block.peaks[barIndex].minimum.store (bottom, std::memory_order_relaxed);
        block.peaks[barIndex].maximum.store (juce::jmax (top, bottom), std::memory_order_relaxed);
    }

    block.filled += amount;
}

float WaveformThumbnail::levelToHeight (float x) const
{
    if (levelCurve == nullptr)
        return x;

    if (x == 0.0f)
        return 0.0f;

    const auto a = std::abs (x);
    const auto db = a < 0.00001f ? -100.0f : 20.0f * std::log10 (a);
    const auto h = levelCurve->getValue (db);
    return x < 0.0f ? -h : h;
}

void WaveformThumbnail::postRepaint()
{
    // One pending repaint is enough, however many bars arrive meanwhile.
    if (repaintPosted.exchange (true))
        return;

    juce::MessageManager::callAsync ([weak = weakThis] {
        if (auto* self = weak.get())
        {
            self->repaintPosted = false;
            self->repaint();
        }
    });
}

//==============================================================================
std::vector<WaveformThumbnail::BlockState> WaveformThumbnail::getBlockStates() const
{
    std::vector<BlockState> states;

    for (const auto& block : blocks)
    {
        BlockState s;
        s.start = block->start;
        s.complete = block->complete;

        for (size_t i = 0; i < block->numPeaks; ++i)
            s.peaks.emplace_back (block->peaks[i].minimum.load (std::memory_order_relaxed),
                                  block->peaks[i].maximum.load (std::memory_order_relaxed));

        states.push_back (std::move (s));
    }

    return states;
}

bool WaveformThumbnail::isFullyComputed() const
{
    if (unitsPerBar.load() == 0.0 || totalUnits.load() == 0)
        return false;

    for (const auto& block : blocks)
        if (block->numPeaks > 0 && block->start < (double) totalUnits.load() && ! block->complete)
            return false;

    return true;
}

//==============================================================================
void WaveformThumbnail::paint (juce::Graphics& g)
{
    const auto background = backgroundColour.get();

    if (background.getAlpha() != 0)
        g.fillAll (background);

    const auto upb = unitsPerBar.load();

    if (upb == 0.0)
        return;

    const auto step = effectiveBarStep();
    const auto total = (double) totalUnits.load();
    const auto pos = (double) position.get();
    const auto width = (float) getWidth();
    const auto half = (float) getHeight() * 0.5f;
    const auto w = juce::jmax (1.0f, 0.75f * (float) step);
    const auto corner = 0.4f * (float) step;

    // The grid puts the play position exactly at playheadX.
    const auto leftTime = pos - (double) (playheadX.get() / step) * upb;
    const auto gridX0 = (float) (playheadX.get() - (playheadX.get() / step) * step);
    const auto xOfTime = [&] (double t) { return gridX0 + (float) ((t - leftTime) / upb) * (float) step; };

    const auto colour = waveformColour.get();
    constexpr float dim = 0.5263158f;
    g.setColour (juce::Colour ((juce::uint8) ((float) colour.getRed() * dim),
                               (juce::uint8) ((float) colour.getGreen() * dim),
                               (juce::uint8) ((float) colour.getBlue() * dim),
                               colour.getAlpha()));

    // Baseline: one small square per grid step where there is audio.
    {
        auto k = leftTime < 0.0 ? (juce::int64) std::ceil (-leftTime / upb) : (juce::int64) 0;

        for (;; ++k)
        {
            const auto t = leftTime + (double) k * upb;
            const auto x = gridX0 + (float) (k * step);

            if (t >= total || x >= width)
                break;

            g.fillRoundedRectangle (x, half - w * 0.5f, w, w, corner);
        }
    }

    g.setColour (colour);
    const auto audioEndX = xOfTime (total);

    for (const auto& block : blocks)
    {
        if (block->numPeaks == 0)
            continue;

        const bool clipped = block->end (upb) > total;
        juce::Graphics::ScopedSaveState save (g);

        if (clipped)
            g.reduceClipRegion (juce::Rectangle<float> (0.0f, 0.0f, juce::jmax (0.0f, audioEndX), (float) getHeight()).getSmallestIntegerContainer());

        const auto firstBar = leftTime > block->start ? (size_t) std::ceil ((leftTime - block->start) / upb) : (size_t) 0;

        for (auto i = firstBar; i < block->numPeaks; ++i)
        {
            const auto x = xOfTime (block->start + (double) i * upb);

            if (x >= width)
                break;

            const auto minimum = block->peaks[i].minimum.load (std::memory_order_relaxed);
            const auto maximum = block->peaks[i].maximum.load (std::memory_order_relaxed);

            if (minimum == notComputed || maximum == notComputed)
                continue;

            auto top = half * (1.0f - maximum);
            auto bottom = half * (1.0f - minimum);

            if (bottom - top < w)
            {
                const auto centre = (top + bottom) * 0.5f;
                top = centre - w * 0.5f;
                bottom = centre + w * 0.5f;
            }

            g.fillRoundedRectangle (x, top, w, bottom - top, corner);
        }
    }
}

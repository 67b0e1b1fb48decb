#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace testsupport
{
    /** Stands in for a window's repaint bookkeeping. Installed as a component's cached image
        (the component owns it), it sees every repaint the component asks for and every area
        a child asks to have repainted on its way to the window, with no window system in
        between. Installing it repaints once: clear() after installing. */
    struct RepaintRecorder : public juce::CachedComponentImage
    {
        /** Installs a recorder on the component and returns it, already cleared. */
        static RepaintRecorder& attachTo (juce::Component& c)
        {
            auto* recorder = new RepaintRecorder();
            c.setCachedComponentImage (recorder);
            recorder->clear();
            return *recorder;
        }

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override
        {
            ++wholeRepaints;
            return true;
        }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            areas.push_back (area);
            return true;
        }
        void releaseResources() override {}

        juce::Rectangle<int> getUnion() const
        {
            juce::Rectangle<int> all;

            for (const auto& a : areas)
                all = all.isEmpty() ? a : all.getUnion (a);

            return all;
        }

        bool isEmpty() const { return areas.empty() && wholeRepaints == 0; }

        void clear()
        {
            areas.clear();
            wholeRepaints = 0;
        }

        std::vector<juce::Rectangle<int>> areas;
        int wholeRepaints = 0;
    };
}

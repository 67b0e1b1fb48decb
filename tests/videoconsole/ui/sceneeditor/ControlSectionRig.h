#pragma once

#include "support/MessageLoop.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace controlsections
{
    using audiopages::until;

    /** The scene builder's column as the sections see it: a component in the video look that
        holds one section at the column's width, shown on the display when a test needs the
        keyboard focus. */
    struct Column
    {
        explicit Column (juce::Component& section, int width = 260, int height = 600)
        {
            window.setLookAndFeel (&look);
            window.setSize (width, height);
            window.setWantsKeyboardFocus (true);
            window.addAndMakeVisible (section);
            section.setBounds (0, 0, width, height);
        }

        ~Column()
        {
            if (window.isOnDesktop())
                window.removeFromDesktop();

            window.setLookAndFeel (nullptr);
        }

        /** Puts the column on the display (false without one), waits until it has the focus and
            lets its focus events pass. */
        bool show()
        {
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
                return false;

            window.addToDesktop (0);
            window.setVisible (true);
            window.toFront (true);

            // The display's focus events for the new window arrive now, not in the middle of a
            // test (on a loaded machine they come late).
            until ([this] { return window.getPeer() != nullptr && window.getPeer()->isFocused(); }, 3000);
            testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
            window.grabKeyboardFocus();
            return true;
        }

        VLZephanLookAndFeel look;
        juce::Component window;
    };

    /** A simulated console in a session slot, and the scene builder's copy of one of its NDI
        receivers (the camera the PTZ and camera sections drive), kept in step with the mirror
        both ways, the mirror's values first. */
    struct CameraOnConsole
    {
        static constexpr int receiver = 1;

        CameraOnConsole()
        {
            if (c.ok)
                c.mirror().ndiSources[receiver].bindTo (camera, &links);
        }

        ~CameraOnConsole() { links.clear(); }

        /** The address the console hears a camera key on. */
        static juce::String address (const juce::String& key) { return "/show/ndisource/" + juce::String (receiver) + "/" + key; }

        audiopages::ConsolesInSlots c;
        QuenlorTypes::NDISourceInfo camera;
        std::vector<sigslot::scoped_connection> links;
    };

    /** The colour at a point of a component drawn alone. */
    inline juce::Colour pixelAt (juce::Component& component, juce::Point<int> at)
    {
        const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
        return image.getPixelAt (at.x, at.y);
    }

    inline std::vector<juce::String> lines (std::vector<juce::String> l) { return l; }
}

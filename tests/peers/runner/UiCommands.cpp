#include "UiCommands.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace
{
    juce::String classOf (const juce::Component& c)
    {
        int status = 0;
        const auto* mangled = typeid (c).name();
        std::unique_ptr<char, void (*) (void*)> readable (abi::__cxa_demangle (mangled, nullptr, nullptr, &status), std::free);
        return status == 0 && readable != nullptr ? juce::String (readable.get()) : juce::String (mangled);
    }

    juce::String textOf (const juce::Component& c)
    {
        if (auto* b = dynamic_cast<const juce::Button*> (&c))
            return b->getButtonText();

        if (auto* l = dynamic_cast<const juce::Label*> (&c))
            return l->getText();

        if (auto* t = dynamic_cast<const juce::TextEditor*> (&c))
            return t->getText();

        if (auto* box = dynamic_cast<const juce::ComboBox*> (&c))
            return box->getText();

        return {};
    }

    juce::String boundsText (juce::Rectangle<int> r)
    {
        return juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " " + juce::String (r.getHeight());
    }

    /** The windows on the screen, topmost first. */
    std::vector<juce::Component*> windows()
    {
        std::vector<juce::Component*> out;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->isVisible())
                out.push_back (c);

        return out;
    }

    void walk (juce::Component& c, const std::function<void (juce::Component&)>& visit)
    {
        if (! c.isShowing())
            return;

        visit (c);

        for (auto* child : c.getChildren())
            walk (*child, visit);
    }

    std::vector<juce::Component*> showingWithText (const juce::String& text)
    {
        std::vector<juce::Component*> found;

        for (auto* w : windows())
            walk (*w, [&] (juce::Component& c) {
                if (textOf (c) == text)
                    found.push_back (&c);
            });

        return found;
    }

    /** The display's own input: xdotool sends it through the X server, so the application
        gets it as it gets a user's (focus changes included). */
    bool xdotool (const juce::StringArray& args)
    {
        juce::ChildProcess p;
        juce::StringArray command { "xdotool" };
        command.addArray (args);

        if (! p.start (command, 0) || ! p.waitForProcessToFinish (10000))
            return false;

        return p.getExitCode() == 0;
    }

    juce::String coordinate (float v) { return juce::String (juce::roundToInt (v)); }

    bool clickAt (juce::Point<float> at, bool right)
    {
        return xdotool ({ "mousemove", "--sync", coordinate (at.x), coordinate (at.y), "click", right ? "3" : "1" });
    }

    bool moveTo (juce::Point<float> at) { return xdotool ({ "mousemove", "--sync", coordinate (at.x), coordinate (at.y) }); }

    std::optional<juce::String> keyNamed (const juce::String& name)
    {
        static const std::pair<const char*, const char*> named[] {
            { "return", "Return" },
            { "escape", "Escape" },
            { "tab", "Tab" },
            { "up", "Up" },
            { "down", "Down" },
            { "left", "Left" },
            { "right", "Right" },
            { "backspace", "BackSpace" },
            { "delete", "Delete" },
            { "space", "space" },
        };

        for (const auto& [text, keysym] : named)
            if (name == text)
                return juce::String (keysym);

        if (name.length() == 1 && juce::CharacterFunctions::isLetterOrDigit (name[0]))
            return name;

        return std::nullopt;
    }
}

void answerUi (const juce::StringArray& words, const juce::String& line, const std::function<void (const juce::String&)>& emit)
{
    const auto what = words[1];
    // The text argument: the rest of the line after the command's second word.
    const auto rest = line.fromFirstOccurrenceOf (what, false, false).trim();
    const auto number = [&words] (int i) { return words[i].getFloatValue(); };

    if (what == "windows")
    {
        juce::StringArray out;

        for (auto* w : windows())
            out.add (classOf (*w) + " " + boundsText (w->getScreenBounds()));

        emit ("ui windows " + juce::String (out.size()) + (out.isEmpty() ? juce::String() : "|" + out.joinIntoString ("|")));
    }
    else if (what == "find")
    {
        juce::StringArray out;

        for (auto* c : showingWithText (rest))
            out.add (classOf (*c) + " " + boundsText (c->getScreenBounds()) + " " + juce::String (c->isEnabled() ? 1 : 0));

        emit ("ui find " + juce::String (out.size()) + (out.isEmpty() ? juce::String() : "|" + out.joinIntoString ("|")));
    }
    else if (what == "texts")
    {
        juce::StringArray out;

        for (auto* w : windows())
        {
            if (rest != "top" && ! classOf (*w).contains (rest))
                continue;

            walk (*w, [&] (juce::Component& c) {
                if (const auto text = textOf (c); text.isNotEmpty())
                    out.add (classOf (c) + ":" + text.replace ("\n", "\\n").replace ("|", "/") + ":" + boundsText (c.getScreenBounds()));
            });
            break;
        }

        emit ("ui texts " + juce::String (out.size()) + (out.isEmpty() ? juce::String() : "|" + out.joinIntoString ("|")));
    }
    else if (what == "click")
    {
        juce::Component* target = nullptr;

        for (auto* c : showingWithText (rest))
            if (c->isEnabled() && target == nullptr)
                target = c;

        // Answered before the application takes the click, so a modal state it starts holds
        // nothing back: a test waits for what the click does.
        emit ("ui click " + juce::String (target != nullptr && clickAt (target->getScreenBounds().getCentre().toFloat(), false) ? 1 : 0));
    }
    else if (what == "clickat" && (words.size() == 4 || words.size() == 5))
    {
        emit ("ui clickat " + juce::String (clickAt ({ number (2), number (3) }, words.size() == 5 && words[4] == "right") ? 1 : 0));
    }
    else if (what == "move" && words.size() == 4)
    {
        emit ("ui move " + juce::String (moveTo ({ number (2), number (3) }) ? 1 : 0));
    }
    else if (what == "drag" && words.size() == 6)
    {
        const auto ok = xdotool ({ "mousemove", "--sync", words[2], words[3], "mousedown", "1" });
        auto moved = ok;

        for (int step = 1; moved && step <= 8; ++step)
        {
            const auto x = number (2) + (number (4) - number (2)) * (float) step / 8.0f;
            const auto y = number (3) + (number (5) - number (3)) * (float) step / 8.0f;
            moved = xdotool ({ "mousemove", "--sync", coordinate (x), coordinate (y) });
        }

        emit ("ui drag " + juce::String (moved && xdotool ({ "mouseup", "1" }) ? 1 : 0));
    }
    else if (what == "key" && words.size() == 3)
    {
        const auto key = keyNamed (words[2]);
        emit ("ui key " + juce::String (key.has_value() && xdotool ({ "key", *key }) ? 1 : 0));
    }
    else if (what == "type")
    {
        emit ("ui type " + juce::String (xdotool ({ "type", "--delay", "15", rest }) ? 1 : 0));
    }
    else if (what == "focus")
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        emit ("ui focus " + (focused != nullptr ? classOf (*focused) + "|" + textOf (*focused) : juce::String ("-|")));
    }
    else
    {
        emit ("ui 0");
    }
}

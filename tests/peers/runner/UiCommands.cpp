#include "UiCommands.h"

#include "RunnerState.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <typeinfo>
#include <vector>

namespace runner
{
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
        gets it as it gets a user's (focus changes included). One input at a time, in the order
        asked for, while the message loop goes on: the application takes the input as it comes,
        as it takes a user's. `done` learns whether it was sent. */
        class InputQueue : private juce::Timer
        {
        public:
            /** What shows that the application took an input: it returns true once it did. */
            using Taken = std::function<bool()>;

            static void send (juce::StringArray args, Taken taken, std::function<void (bool)> done)
            {
                static InputQueue queue;
                queue.jobs.push_back ({ std::move (args), std::move (taken), std::move (done) });
                queue.next();
            }

            /** The press of the click just sent has reached the application. */
            static Taken pressTaken()
            {
                return [before = juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownTime()] {
                    return juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownTime() != before;
                };
            }

            /** The pointer has reached that point, as the application sees it. */
            static Taken pointerAt (juce::Point<float> at)
            {
                return [at] { return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().getDistanceFrom (at) < 1.5f; };
            }

        private:
            struct Job
            {
                juce::StringArray args;
                Taken taken;
                std::function<void (bool)> done;
            };

            enum class Phase
            {
                sending,   // the input itself
                waiting    // for the application to take it
            };

            void next()
            {
                if (running != nullptr || jobs.empty())
                    return;

                phase = Phase::sending;
                start (jobs.front().args);
            }

            void start (const juce::StringArray& args)
            {
                juce::StringArray command { "xdotool" };
                command.addArray (args);
                running = std::make_unique<juce::ChildProcess>();
                started = juce::Time::getMillisecondCounter();

                if (! running->start (command, 0))
                {
                    finish (false);
                    return;
                }

                startTimer (20);
            }

            void timerCallback() override
            {
                const auto elapsed = juce::Time::getMillisecondCounter() - started;

                if (phase == Phase::waiting)
                {
                    // Input the application leaves untaken (a press on nothing that reacts) has
                    // still been sent.
                    if (jobs.front().taken == nullptr || jobs.front().taken() || elapsed > 1000)
                        finish (true);

                    return;
                }

                if (running->isRunning() && elapsed < 10000)
                    return;

                const auto ok = ! running->isRunning() && running->getExitCode() == 0;

                if (running->isRunning())
                    running->kill();

                if (! ok)
                {
                    finish (ok);
                    return;
                }

                phase = Phase::waiting;
                started = juce::Time::getMillisecondCounter();
            }

            void finish (bool ok)
            {
                stopTimer();
                running.reset();
                auto done = std::move (jobs.front().done);
                jobs.pop_front();
                done (ok);
                next();
            }

            std::deque<Job> jobs;
            std::unique_ptr<juce::ChildProcess> running;
            Phase phase = Phase::sending;
            juce::uint32 started = 0;
        };

        juce::String coordinate (float v) { return juce::String (juce::roundToInt (v)); }

        /** A press held a moment, as a hand holds it: the application sees the pointer arrive, the
        press and the release apart (the pointer may be there already: nothing waits for it). */
        juce::StringArray clickAt (juce::Point<float> at, bool right)
        {
            const auto button = right ? "3" : "1";
            return { "mousemove", coordinate (at.x), coordinate (at.y), "sleep", "0.1", "mousedown", button, "sleep", "0.05", "mouseup", button };
        }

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

        /** Adds a "ui <what> ..." form; the text argument is the rest of the line after its second
        word. */
        void addUiForm (CommandTable& table, const juce::String& form, const juce::String& help, std::function<void (const Request&, const juce::String& rest)> answer)
        {
            table.add (form, help, [answer] (const Request& r) { answer (r, r.after (2)); });
        }

        /** "ui <what> <n>|<item>|..." of the items. */
        void emitCounted (const juce::String& what, const juce::StringArray& items)
        {
            emit ("ui " + what + " " + juce::String (items.size()) + (items.isEmpty() ? juce::String() : "|" + items.joinIntoString ("|")));
        }

        /** "ui <what> 0|1" once the input was sent. */
        std::function<void (bool)> emitSent (const juce::String& what)
        {
            return [what] (bool ok) { emit ("ui " + what + " " + juce::String (ok ? 1 : 0)); };
        }

        float numberAt (const Request& r, int i)
        {
            return r.words[i].getFloatValue();
        }
    }

    void addUiCommands (CommandTable& table)
    {
        addUiForm (table, "ui windows", "prints \"ui windows <n>|<class> <x> <y> <w> <h>|...\" of the windows on the screen, topmost first",
                   [] (const Request&, const juce::String&) {
                       juce::StringArray out;

                       for (auto* w : windows())
                           out.add (classOf (*w) + " " + boundsText (w->getScreenBounds()));

                       emitCounted ("windows", out);
                   });

        addUiForm (table, "ui find [<text>...]",
                   "prints \"ui find <n>|<class> <x> <y> <w> <h> <enabled>|...\" of the showing components that show that text, topmost window first",
                   [] (const Request&, const juce::String& rest) {
                       juce::StringArray out;

                       for (auto* c : showingWithText (rest))
                           out.add (classOf (*c) + " " + boundsText (c->getScreenBounds()) + " " + juce::String (c->isEnabled() ? 1 : 0));

                       emitCounted ("find", out);
                   });

        addUiForm (table, "ui class [<class>...]",
                   "prints \"ui class <n>|<x> <y> <w> <h> <enabled> <own w> <own h>|...\" of the showing components of that class (as ui texts "
                   "names them), for those that show no text, topmost window first, in tree order",
                   [] (const Request&, const juce::String& rest) {
                       juce::StringArray out;

                       for (auto* w : windows())
                           walk (*w, [&] (juce::Component& c) {
                               // Its own size too: a window scaled to fit the screen shows it smaller.
                               if (classOf (c) == rest)
                                   out.add (boundsText (c.getScreenBounds()) + " " + juce::String (c.isEnabled() ? 1 : 0) + " " + juce::String (c.getWidth()) + " "
                                            + juce::String (c.getHeight()));
                           });

                       emitCounted ("class", out);
                   });

        addUiForm (table, "ui texts [<class|top>...]",
                   "prints \"ui texts <n>|<x> <y> <w> <h>\\t<class>\\t<text>|...\" of every text the components of the topmost showing window of "
                   "that class (top: the topmost window) show, in tree order",
                   [] (const Request&, const juce::String& rest) {
                       juce::StringArray out;

                       for (auto* w : windows())
                       {
                           if (rest != "top" && ! classOf (*w).contains (rest))
                               continue;

                           walk (*w, [&] (juce::Component& c) {
                               if (const auto text = textOf (c); text.isNotEmpty())
                                   out.add (boundsText (c.getScreenBounds()) + "\t" + classOf (c) + "\t"
                                            + text.replace ("\n", "\\n").replace ("|", "/").replace ("\t", " "));
                           });
                           break;
                       }

                       emitCounted ("texts", out);
                   });

        addUiForm (table, "ui click [<text>...]",
                   "clicks the first showing, enabled component that shows that text, through the X server; prints \"ui click 0|1\" once the "
                   "input is sent",
                   [] (const Request&, const juce::String& rest) {
                       juce::Component* target = nullptr;

                       for (auto* c : showingWithText (rest))
                           if (c->isEnabled() && target == nullptr)
                               target = c;

                       if (target == nullptr)
                           emit ("ui click 0");
                       else
                           InputQueue::send (clickAt (target->getScreenBounds().getCentre().toFloat(), false), InputQueue::pressTaken(), emitSent ("click"));
                   });

        addUiForm (table, "ui clickat <x> <y> [<right>]", "clicks that point of the screen (the right button if asked); prints \"ui clickat 0|1\"",
                   [] (const Request& r, const juce::String&) {
                       InputQueue::send (clickAt ({ numberAt (r, 2), numberAt (r, 3) }, r.words.size() == 5 && r.words[4] == "right"), InputQueue::pressTaken(),
                                         emitSent ("clickat"));
                   });

        addUiForm (table, "ui move <x> <y>", "moves the pointer there (hover); prints \"ui move 0|1\"", [] (const Request& r, const juce::String&) {
            InputQueue::send ({ "mousemove", r.words[2], r.words[3] }, InputQueue::pointerAt ({ numberAt (r, 2), numberAt (r, 3) }), emitSent ("move"));
        });

        addUiForm (table, "ui drag <x1> <y1> <x2> <y2>", "presses at the first point, moves to the second, releases; prints \"ui drag 0|1\"",
                   [] (const Request& r, const juce::String&) {
                       const auto number = [&r] (int i) { return numberAt (r, i); };
                       juce::StringArray args { "mousemove", r.words[2], r.words[3], "sleep", "0.1", "mousedown", "1" };

                       for (int step = 1; step <= 8; ++step)
                           args.addArray ({ "sleep", "0.03", "mousemove", coordinate (number (2) + (number (4) - number (2)) * (float) step / 8.0f),
                                            coordinate (number (3) + (number (5) - number (3)) * (float) step / 8.0f) });

                       args.addArray ({ "sleep", "0.05", "mouseup", "1" });
                       InputQueue::send (args, InputQueue::pointerAt ({ number (4), number (5) }), emitSent ("drag"));
                   });

        addUiForm (table, "ui key <name>",
                   "sends return, escape, tab, up, down, left, right, backspace, delete, space, or one letter or digit, to the focused window; "
                   "prints \"ui key 0|1\"",
                   [] (const Request& r, const juce::String&) {
                       if (const auto key = keyNamed (r.words[2]))
                           InputQueue::send (
                               { "key", *key }, [] { return false; }, emitSent ("key"));
                       else
                           emit ("ui key 0");
                   });

        addUiForm (table, "ui type [<text>...]", "types the text, one key per character; prints \"ui type 0|1\"", [] (const Request&, const juce::String& rest) {
            InputQueue::send (
                { "type", "--delay", "15", rest }, [] { return false; }, emitSent ("type"));
        });

        addUiForm (table, "ui focus", "prints \"ui focus <class>|<text>\" of the focused component (\"ui focus -|\" for none)", [] (const Request&, const juce::String&) {
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            emit ("ui focus " + (focused != nullptr ? classOf (*focused) + "|" + textOf (*focused) : juce::String ("-|")));
        });

        table.otherwise ("ui", [] (const Request& r) {
            if (r.words.size() < 2)
                return false;

            emit ("ui 0");
            return true;
        });
    }
}

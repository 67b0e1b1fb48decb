#include "resources/VelmaroResources.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace
{
    /** Every resource by its name, built once: pages look pictures up by the hundred while
        the main window is built. */
    const std::unordered_map<std::string_view, const VelmaroResources::Resource*>& resourceIndex()
    {
        static const auto index = [] {
            std::unordered_map<std::string_view, const VelmaroResources::Resource*> byName;

            for (auto* r = VelmaroResources::all(); r->name != nullptr; ++r)
                byName.emplace (r->name, r);

            return byName;
        }();

        return index;
    }

    /** Gives a copy the visibility of every part of the original: a copy shows every child,
        but a part the picture hides (display="none") must stay hidden. */
    void copyVisibility (const juce::Component& original, juce::Component& copy)
    {
        const auto count = juce::jmin (original.getNumChildComponents(), copy.getNumChildComponents());

        for (int i = 0; i < count; ++i)
        {
            auto* from = original.getChildComponent (i);
            auto* to = copy.getChildComponent (i);
            to->setVisible (from->isVisible());
            copyVisibility (*from, *to);
        }
    }

    /** Each picture parsed once; later requests get copies, several times cheaper than
        parsing the file again. Emptied at the toolkit's shutdown, with the other objects
        that live until then. */
    class ParsedPictures : private juce::DeletedAtShutdown
    {
    public:
        static ParsedPictures& get()
        {
            static std::mutex creation;
            std::scoped_lock sl (creation);

            if (instance == nullptr)
                instance = new ParsedPictures();

            return *instance;
        }

        std::unique_ptr<juce::Drawable> copyOf (const VelmaroResources::Resource& resource)
        {
            std::scoped_lock sl (lock);
            auto found = parsed.find (&resource);

            if (found == parsed.end())
                found = parsed.emplace (&resource, juce::Drawable::createFromImageData (resource.data, resource.size)).first;

            if (found->second == nullptr)
                return nullptr;

            auto copy = found->second->createCopy();
            copyVisibility (*found->second, *copy);
            return copy;
        }

    private:
        ParsedPictures() = default;
        ~ParsedPictures() override { instance = nullptr; }

        static inline ParsedPictures* instance = nullptr;
        std::mutex lock;
        std::map<const VelmaroResources::Resource*, std::unique_ptr<juce::Drawable>> parsed;
    };
}

const VelmaroResources::Resource* VelmaroResources::find (juce::StringRef name)
{
    const auto& index = resourceIndex();
    const auto found = index.find (std::string_view (name.text.getAddress(), std::strlen (name.text.getAddress())));
    return found != index.end() ? found->second : nullptr;
}

juce::String VelmaroResources::getText (juce::StringRef name)
{
    if (auto* r = find (name))
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (r->data), (int) r->size);

    return {};
}

std::unique_ptr<juce::Drawable> VelmaroResources::createDrawable (juce::StringRef name)
{
    if (auto* r = find (name))
        return ParsedPictures::get().copyOf (*r);

    return nullptr;
}

#pragma once

#include "model/ConsoleTypes.h"
#include "core/Property_Base.h"
#include "model/SyncProperty.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <type_traits>

/** A two-way adapter between an application-side observable of type M (the model side) and a
    value of type W on the device's side (the wire), with one converter each way.

    A change of the model reaches sendToWire, which converts it and writes the wire only when
    the result differs from what the wire holds. A change from the wire goes through
    setFromWire, which converts it and sets the model with this bridge's own connection
    blocked: every other listener of the model hears of it, and nothing is sent back.

    The model must outlive the bridge. Message thread only. */
template <typename M, typename W>
class PropertyBridge
{
public:
    using Model = Property_Base<sigslot::detail::null_mutex, M>;

    explicit PropertyBridge (Model& modelToBridge)
        : model (&modelToBridge)
    {
        connection = model->changed.connect ([this] (const M& m) { sendToWire (m); });
    }

    virtual ~PropertyBridge()
    {
        // First, so no model change reaches a half-destroyed bridge.
        connection.disconnect();
    }

    /** The model changed to m: convert and write the wire if the result differs. */
    virtual void sendToWire (const M& m) = 0;

    /** The wire changed to w: convert and set the model, without sending anything back. */
    void setFromWire (const W& w)
    {
        const auto m = fromWire (w);

        if (model->value == m)
            return;

        connection.block();
        model->set (m);
        connection.unblock();
    }

    Model& getModel() const noexcept { return *model; }

    /** Replaceable after construction; the kinds install their defaults. */
    std::function<W (const M&)> toWire;
    std::function<M (const W&)> fromWire;

protected:
    Model* const model;
    sigslot::scoped_connection connection;

    JUCE_DECLARE_NON_COPYABLE (PropertyBridge)
};

//==============================================================================
namespace BridgeConversions
{
    /** The float truncated toward zero; its low 8 bits give the byte. A NaN or a number
        beyond any integer gives what the truncation of a clamped value gives. */
    inline unsigned char lowByteOf (float w) noexcept
    {
        if (std::isnan (w))
            return 0;

        const auto t = (std::int64_t) juce::jlimit (-9.0e18f, 9.0e18f, w);
        return (unsigned char) (t & 0xff);
    }

    /** The conversions a bridge installs when it is built; the owner may replace them. */
    template <typename M, typename W>
    struct Defaults
    {
        static W toWire (const M& m)
        {
            if constexpr (std::is_same_v<M, W>)
                return m;
            else if constexpr (std::is_same_v<M, bool> && std::is_same_v<W, int>)
                return m ? 1 : 0;
            else if constexpr (std::is_same_v<M, unsigned char> && std::is_same_v<W, float>)
                return (float) m;
            else if constexpr (std::is_same_v<M, float> && std::is_same_v<W, VlSyncTypes::MixLevelWithAnchorT>)
                return VlSyncTypes::MixLevelWithAnchorT { m, -1.0f };
            else if constexpr (std::is_integral_v<M> && std::is_enum_v<W>)
                return static_cast<W> (m);
            else
                static_assert (sizeof (M) == 0, "no default conversion for this bridge");
        }

        static M fromWire (const W& w)
        {
            if constexpr (std::is_same_v<M, W>)
                return w;
            else if constexpr (std::is_same_v<M, bool> && std::is_same_v<W, int>)
                return w != 0;
            else if constexpr (std::is_same_v<M, unsigned char> && std::is_same_v<W, float>)
                return lowByteOf (w);
            else if constexpr (std::is_same_v<M, float> && std::is_same_v<W, VlSyncTypes::MixLevelWithAnchorT>)
                return std::get<float> (w.level);
            else if constexpr (std::is_integral_v<M> && std::is_enum_v<W>)
                return static_cast<M> (w);
            else
                static_assert (sizeof (M) == 0, "no default conversion for this bridge");
        }
    };

    /** Plain inequality; for floats a NaN on either side always differs. */
    template <typename W>
    bool differ (const W& a, const W& b)
    {
        return ! (a == b);
    }
}

//==============================================================================
/** A bridge whose wire is one property of the console tree, which it owns.

    Model to tree: the converted value is written (on the next message, as an ordinary
    SyncProperty write is, unless `writesAtOnce`) only when it differs from the property's
    cache. Tree to model: every change the
    property reports goes through setFromWire, so the echo of the bridge's own write finds the
    model already equal and stops there. */
template <typename M, typename W>
class SyncTreePropertyBridge : public PropertyBridge<M, W>,
                               public SyncPropertyBase<W>::Listener
{
public:
    using Model = typename PropertyBridge<M, W>::Model;

    /** The tree property is a new one at the location's place (its tree, index, path, name
        and default); the location's own value is not copied. */
    SyncTreePropertyBridge (Model& m, const SyncPropertyBase<W>& location)
        : PropertyBridge<M, W> (m),
          property (location.getSource(), location.getIndex(), location.getPath(),
                    location.getName(), location.getDefaultValue())
    {
        install();
    }

    SyncTreePropertyBridge (Model& m, SyncTree* source, int index, SyncTreePath path,
                            const juce::Identifier& name, const W& defaultValue)
        : PropertyBridge<M, W> (m),
          property (source, index, std::move (path), name, defaultValue)
    {
        install();
    }

    ~SyncTreePropertyBridge() override
    {
        property.removeListener (this);
    }

    void sendToWire (const M& m) override
    {
        const auto w = this->toWire (m);

        if (! BridgeConversions::differ (w, property.getValue()))
            return;

        if (writesAtOnce)
            property.setValueNow (w);
        else
            property.setValue (w);
    }

    void syncPropertyChanged (SyncPropertyBase<W>*) override
    {
        this->setFromWire (property.getValue());
    }

    /** Takes the tree's current value into the model once, as a change from the tree. */
    void pushFromTree()
    {
        this->setFromWire (property.getValue());
    }

    SyncProperty<W> property;
    /** A model change reaches the tree before the change returns, not on the next message:
        for a value whose order against the page's own immediate tree writes matters. */
    bool writesAtOnce = false;

private:
    void install()
    {
        this->toWire = &BridgeConversions::Defaults<M, W>::toWire;
        this->fromWire = &BridgeConversions::Defaults<M, W>::fromWire;
        property.addListener (this);
    }
};

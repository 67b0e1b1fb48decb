#include "model/sync/SyncMessageFormat.h"

#include "core/Utf8Text.h"

#include <cstring>
#include <string_view>
#include <unordered_set>

namespace SyncMessageFormat
{
    namespace
    {
        // The markers JUCE writes in front of each value.
        enum VarMarker : std::uint8_t
        {
            varInt = 1,
            varBoolTrue = 2,
            varBoolFalse = 3,
            varDouble = 4,
            varString = 5,
            varInt64 = 6,
            varArray = 7,
            varBinary = 8,
            varUndefined = 9
        };

        /** Walks the encoding the way JUCE's streams read it, but fails where they would
            guess: a count that runs past the end, a string without its terminator, a size
            that disagrees with its value. */
        class Reader
        {
        public:
            Reader (const void* d, size_t n) : data (static_cast<const std::uint8_t*> (d)), size (n) {}

            bool atEnd() const noexcept { return position == size; }
            size_t remaining() const noexcept { return size - position; }
            int nodesRead() const noexcept { return nodes; }

            bool readByte (std::uint8_t& b)
            {
                if (position >= size)
                    return false;

                b = data[position++];
                return true;
            }

            bool skip (size_t n)
            {
                if (n > remaining())
                    return false;

                position += n;
                return true;
            }

            /** JUCE's compressed int: a size byte (bit 7 the sign) and up to 4 bytes little-endian. */
            bool readCompressedInt (int& value)
            {
                std::uint8_t sizeByte = 0;

                if (! readByte (sizeByte))
                    return false;

                const int numBytes = sizeByte & 0x7f;

                if (numBytes > 4 || (size_t) numBytes > remaining())
                    return false;

                std::uint32_t magnitude = 0;

                for (int i = 0; i < numBytes; ++i)
                    magnitude |= (std::uint32_t) data[position++] << (8 * i);

                // Two's complement on the unsigned value: no overflow for any bit pattern.
                value = (int) ((sizeByte & 0x80) != 0 ? 0u - magnitude : magnitude);
                return true;
            }

            bool readNonNegativeInt (int& value)
            {
                return readCompressedInt (value) && value >= 0;
            }

            /** A zero-terminated UTF-8 string; optionally it must not be empty. */
            bool readString (bool mayBeEmpty)
            {
                const auto* start = data + position;
                const auto* end = static_cast<const std::uint8_t*> (std::memchr (start, 0, remaining()));

                if (end == nullptr)
                    return false;

                const auto length = (size_t) (end - start);

                if (length == 0 && ! mayBeEmpty)
                    return false;

                if (! isStrictUtf8 (reinterpret_cast<const char*> (start), length))
                    return false;

                position += length + 1;
                return true;
            }

            /** A node type or property name: a string that may not be empty, one of at most
                maxNamesPerMessage distinct names. */
            bool readName()
            {
                const auto* start = reinterpret_cast<const char*> (data + position);

                if (! readString (false))
                    return false;

                if ((int) names.size() >= maxNamesPerMessage)
                    return names.count (std::string_view (start)) != 0;

                names.emplace (start);
                return true;
            }

            bool readVar (int depth)
            {
                int numBytes = 0;

                if (! readCompressedInt (numBytes) || numBytes < 0)
                    return false;

                if (numBytes == 0)
                    return true;   // a void value

                if ((size_t) numBytes > remaining())
                    return false;

                std::uint8_t marker = 0;
                readByte (marker);
                const auto contentBytes = (size_t) numBytes - 1;

                switch (marker)
                {
                    case varInt: return contentBytes == 4 && skip (4);
                    case varInt64:
                    case varDouble: return contentBytes == 8 && skip (8);
                    case varBoolTrue:
                    case varBoolFalse:
                    case varUndefined: return contentBytes == 0;
                    case varBinary: return skip (contentBytes);

                    case varString:
                    {
                        // JUCE writes the UTF-8 bytes and their terminator.
                        const auto* start = data + position;

                        if (contentBytes == 0 || start[contentBytes - 1] != 0
                            || std::memchr (start, 0, contentBytes) != start + contentBytes - 1)
                            return false;

                        return readString (true);
                    }

                    case varArray:
                    {
                        if (depth >= maxNestingDepth)
                            return false;

                        const auto end = position + contentBytes;
                        int count = 0;

                        if (! readNonNegativeInt (count) || count > maxArrayElementsPerMessage - arrayElements)
                            return false;

                        arrayElements += count;

                        for (int i = 0; i < count; ++i)
                            if (position >= end || ! readVar (depth + 1))
                                return false;

                        return position == end;
                    }

                    default:
                        return false;
                }
            }

            bool readTree (int depth)
            {
                if (depth >= maxNestingDepth || ++nodes > maxNodesPerMessage || ! readName())
                    return false;

                int numProperties = 0;

                if (! readNonNegativeInt (numProperties) || numProperties > maxPropertiesPerNode)
                    return false;

                for (int i = 0; i < numProperties; ++i)
                    if (! readName() || ! readVar (depth + 1))
                        return false;

                int numChildren = 0;

                if (! readNonNegativeInt (numChildren) || numChildren > maxNodesPerMessage - nodes)
                    return false;

                for (int i = 0; i < numChildren; ++i)
                    if (! readTree (depth + 1))
                        return false;

                return true;
            }

            /** The path from the root to the node a change applies to. */
            bool readLocation()
            {
                int numLevels = 0;

                if (! readNonNegativeInt (numLevels) || numLevels >= 65536)
                    return false;

                for (int i = 0; i < numLevels; ++i)
                {
                    int index = 0;

                    if (! readNonNegativeInt (index))
                        return false;
                }

                return true;
            }

        private:
            const std::uint8_t* data;
            size_t size;
            size_t position = 0;
            int nodes = 0, arrayElements = 0;
            std::unordered_set<std::string_view> names;
        };
    }

    bool isWellFormed (const void* data, size_t numBytes) { return shapeOf (data, numBytes).wellFormed; }

    Shape shapeOf (const void* data, size_t numBytes)
    {
        if (data == nullptr || numBytes == 0)
            return {};

        Reader reader (data, numBytes);
        std::uint8_t type = 0;
        reader.readByte (type);
        int index = 0;

        switch (type)
        {
            case fullSync:
                return { reader.readTree (0) && reader.atEnd(), 0 };

            case propertyChanged:
                return { reader.readLocation() && reader.readString (false) && reader.readVar (0) && reader.atEnd(), 0 };

            case propertyRemoved:
                return { reader.readLocation() && reader.readString (false) && reader.atEnd(), 0 };

            case childAdded:
            {
                const bool whole = reader.readLocation() && reader.readNonNegativeInt (index) && reader.readTree (0) && reader.atEnd();
                return { whole, whole ? reader.nodesRead() : 0 };
            }

            case childRemoved:
                return { reader.readLocation() && reader.readNonNegativeInt (index) && reader.atEnd(), 0 };

            case childMoved:
                return { reader.readLocation() && reader.readNonNegativeInt (index) && reader.readNonNegativeInt (index) && reader.atEnd(), 0 };

            default:
                return {};
        }
    }

    size_t wellFormedValueSize (const void* data, size_t numBytes)
    {
        if (data == nullptr || numBytes == 0)
            return 0;

        Reader reader (data, numBytes);
        return reader.readVar (0) ? numBytes - reader.remaining() : 0;
    }

    bool isFullState (const void* data, size_t numBytes)
    {
        return data != nullptr && numBytes > 0 && static_cast<const std::uint8_t*> (data)[0] == fullSync;
    }

    juce::ValueTree decodeFullState (const void* data, size_t numBytes, const juce::Identifier& rootType)
    {
        if (! isFullState (data, numBytes) || ! isWellFormed (data, numBytes))
            return {};

        auto tree = juce::ValueTree::readFromData (static_cast<const char*> (data) + 1, numBytes - 1);

        if (! tree.hasType (rootType))
            return {};

        return tree;
    }
}

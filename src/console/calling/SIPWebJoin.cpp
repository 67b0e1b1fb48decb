#include "console/calling/SIPWebJoin.h"

#include <qrcodegen/qrcodegen.hpp>

namespace
{
    juce::String qrCodeToSvg (const qrcodegen::QrCode& qr)
    {
        const auto size = qr.getSize();
        const auto side = juce::String (size + 2);
        juce::String path;

        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                if (! qr.getModule (x, y))
                    continue;

                if (path.isNotEmpty())
                    path << " ";

                path << "M" << (x + 1) << "," << (y + 1) << "h1v1h-1z";
            }
        }

        juce::String svg;
        svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            << "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 " << side << " " << side
            << "\" stroke=\"none\">\n"
            << "\t<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n"
            << "\t<path d=\"" << path << "\" fill=\"#000000\"/>\n"
            << "</svg>\n";
        return svg;
    }
}

namespace SIPUtils
{
    juce::String webJoinLink (const juce::String& joinAddress, const juce::String& code)
    {
        return joinAddress + juce::URL::addEscapeChars (code, true);
    }

    juce::String makeQrSvg (const juce::String& text)
    {
        try
        {
            return qrCodeToSvg (qrcodegen::QrCode::encodeText (text.toRawUTF8(), qrcodegen::QrCode::Ecc::MEDIUM));
        }
        catch (const qrcodegen::data_too_long&)
        {
            return {};
        }
    }

    std::unique_ptr<juce::Drawable> makeQrDrawable (const juce::String& text)
    {
        const auto svg = makeQrSvg (text);

        if (svg.isEmpty())
            return {};

        const auto xml = juce::parseXML (svg);
        return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
    }
}

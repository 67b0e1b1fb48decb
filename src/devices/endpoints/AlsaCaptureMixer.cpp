#include "devices/endpoints/CaptureMixer.h"

#include <alsa/asoundlib.h>

#include <cmath>
#include <vector>

namespace
{
    /** The first simple control of a card that has a capture volume. The mixer handle is
        kept open for the control's life; pending events are handled before every read, so a
        level changed by another program is seen. */
    class AlsaCaptureMixer : public CaptureMixer
    {
    public:
        static std::unique_ptr<CaptureMixer> open (int cardNumber)
        {
            snd_mixer_t* handle = nullptr;

            if (snd_mixer_open (&handle, 0) < 0 || handle == nullptr)
                return {};

            const auto device = "hw:" + std::to_string (cardNumber);

            if (snd_mixer_attach (handle, device.c_str()) < 0 || snd_mixer_selem_register (handle, nullptr, nullptr) < 0 || snd_mixer_load (handle) < 0)
            {
                snd_mixer_close (handle);
                return {};
            }

            for (auto* element = snd_mixer_first_elem (handle); element != nullptr; element = snd_mixer_elem_next (element))
            {
                if (snd_mixer_selem_is_active (element) && snd_mixer_selem_has_capture_volume (element))
                    return std::unique_ptr<CaptureMixer> (new AlsaCaptureMixer (handle, element));
            }

            snd_mixer_close (handle);
            return {};
        }

        ~AlsaCaptureMixer() override { snd_mixer_close (handle); }

        bool hasHardwareVolume() override
        {
            long minimum = 0, maximum = 0;
            return snd_mixer_selem_get_capture_dB_range (element, &minimum, &maximum) == 0 && minimum < maximum;
        }

        int getChannelCount() override { return (int) channels.size(); }

        std::optional<CaptureVolumeRange> getRange (int channel) override
        {
            if (! isChannel (channel))
                return {};

            long minimumDb = 0, maximumDb = 0, minimumStep = 0, maximumStep = 0;

            if (snd_mixer_selem_get_capture_dB_range (element, &minimumDb, &maximumDb) < 0 || snd_mixer_selem_get_capture_volume_range (element, &minimumStep, &maximumStep) < 0)
                return {};

            CaptureVolumeRange range;
            range.minimumDb = (float) minimumDb / 100.0f;
            range.maximumDb = (float) maximumDb / 100.0f;
            range.stepDb = maximumStep > minimumStep ? (range.maximumDb - range.minimumDb) / (float) (maximumStep - minimumStep) : 0.0f;
            return range;
        }

        std::optional<float> getLevel (int channel) override
        {
            if (! isChannel (channel) || channels.empty())
                return {};

            snd_mixer_handle_events (handle);

            long level = 0;

            if (snd_mixer_selem_get_capture_dB (element, channels[(size_t) juce::jmax (0, channel)], &level) < 0)
                return {};

            return (float) level / 100.0f;
        }

        bool setLevel (int channel, float levelDb) override
        {
            if (! isChannel (channel) || ! std::isfinite (levelDb))
                return false;

            const auto level = (long) std::lround (levelDb * 100.0f);

            if (channel == master)
                return snd_mixer_selem_set_capture_dB_all (element, level, 0) == 0;

            return snd_mixer_selem_set_capture_dB (element, channels[(size_t) channel], level, 0) == 0;
        }

    private:
        AlsaCaptureMixer (snd_mixer_t* h, snd_mixer_elem_t* e) : handle (h),
                                                                 element (e)
        {
            if (snd_mixer_selem_is_capture_mono (element))
            {
                channels.push_back (SND_MIXER_SCHN_MONO);
                return;
            }

            for (int c = 0; c <= (int) SND_MIXER_SCHN_LAST; ++c)
                if (snd_mixer_selem_has_capture_channel (element, (snd_mixer_selem_channel_id_t) c))
                    channels.push_back ((snd_mixer_selem_channel_id_t) c);
        }

        bool isChannel (int channel) const noexcept
        {
            return channel == master || (channel >= 0 && channel < (int) channels.size());
        }

        snd_mixer_t* handle;
        snd_mixer_elem_t* element;
        std::vector<snd_mixer_selem_channel_id_t> channels;
    };
}

std::unique_ptr<CaptureMixer> openAlsaCaptureMixer (int cardNumber)
{
    if (cardNumber < 0)
        return {};

    return AlsaCaptureMixer::open (cardNumber);
}

// The conversion of every rate, channel layout and sample format a decoder can
// give into the engine's output, checked by the pitch and length of what comes out.
#include "Pitch.h"
#include "radioengine/Resampler.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include <QTest>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr double leftTone = 440.0;
constexpr double rightTone = 660.0;

struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using Frame = std::unique_ptr<AVFrame, FrameFreer>;

// A frame of `count` samples from `first` on of a 440 Hz tone (left or
// mono) and a 660 Hz tone (right), in the given rate, layout and format.
Frame toneFrame(int rate, const AVChannelLayout& layout, AVSampleFormat format, int first,
                int count) {
    Frame frame(av_frame_alloc());
    frame->sample_rate = rate;
    frame->format = format;
    frame->nb_samples = count;
    av_channel_layout_copy(&frame->ch_layout, &layout);
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    const int channels = layout.nb_channels;
    const bool planar = av_sample_fmt_is_planar(format);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(first + i) / rate;
        for (int c = 0; c < channels; ++c) {
            const double tone = c == 1 ? rightTone : leftTone;
            const double value = 0.5 * std::sin(2.0 * std::numbers::pi * tone * t);
            const int at = planar ? i : i * channels + c;
            uint8_t* plane = frame->extended_data[planar ? c : 0];
            if (format == AV_SAMPLE_FMT_S16 || format == AV_SAMPLE_FMT_S16P)
                reinterpret_cast<int16_t*>(plane)[at] = static_cast<int16_t>(value * 32767);
            else
                reinterpret_cast<float*>(plane)[at] = static_cast<float>(value);
        }
    }
    return frame;
}

// Feeds `seconds` of the tone in frames of 1152 samples, as an MP3 decoder gives them.
void feed(radio::Resampler& resampler, std::vector<float>& out, int rate,
          const AVChannelLayout& layout, AVSampleFormat format, double seconds) {
    const int total = static_cast<int>(seconds * rate);
    for (int first = 0; first < total; first += 1152) {
        const Frame frame = toneFrame(rate, layout, format, first, std::min(1152, total - first));
        QVERIFY(frame);
        QVERIFY(resampler.convert(*frame, out));
    }
}

std::vector<float> channel(const std::vector<float>& interleaved, int which, std::size_t from = 0,
                           std::size_t to = SIZE_MAX) {
    std::vector<float> one;
    for (std::size_t i = from * 2; i + 1 < interleaved.size() && i / 2 < to; i += 2)
        one.push_back(interleaved[i + static_cast<std::size_t>(which)]);
    return one;
}

bool near(double heard, double wanted) {
    return std::abs(heard - wanted) < wanted * 0.01;
}

} // namespace

Q_DECLARE_METATYPE(AVSampleFormat)

class TestResampler : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyRateAndLayoutKeepsPitchAndLength_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<AVSampleFormat>("format");
        for (const int rate :
             {8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000, 88200, 96000}) {
            // MP3 and AAC decoders give planar float, others interleaved 16-bit.
            QTest::addRow("%d Hz mono", rate) << rate << 1 << AV_SAMPLE_FMT_S16;
            QTest::addRow("%d Hz stereo", rate) << rate << 2 << AV_SAMPLE_FMT_FLTP;
        }
        QTest::addRow("48000 Hz stereo, planar 16-bit") << 48000 << 2 << AV_SAMPLE_FMT_S16P;
        QTest::addRow("22050 Hz stereo, interleaved float") << 22050 << 2 << AV_SAMPLE_FMT_FLT;
    }
    void everyRateAndLayoutKeepsPitchAndLength() {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(AVSampleFormat, format);
        AVChannelLayout layout{};
        av_channel_layout_default(&layout, channels);

        radio::Resampler resampler;
        std::vector<float> out;
        feed(resampler, out, rate, layout, format, 1.0);
        resampler.drain(out);

        // One second in gives one second out.
        QVERIFY2(std::abs(static_cast<double>(out.size() / 2) - radio::outputRate) < 100,
                 qPrintable(QString::number(out.size() / 2)));
        const double left = dominantFrequency(channel(out, 0), radio::outputRate);
        const double right = dominantFrequency(channel(out, 1), radio::outputRate);
        // Mono is heard on both sides; stereo keeps its sides apart.
        QVERIFY2(near(left, leftTone), qPrintable(QString::number(left)));
        const double wantedRight = channels == 1 ? leftTone : rightTone;
        QVERIFY2(near(right, wantedRight), qPrintable(QString::number(right)));
    }

    // A station that switches from 22.05 kHz mono to 48 kHz stereo mid-stream.
    void aChangeOfRateAndLayoutMidStreamIsFollowed() {
        const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        radio::Resampler resampler;
        std::vector<float> out;
        feed(resampler, out, 22050, mono, AV_SAMPLE_FMT_FLTP, 1.0);
        feed(resampler, out, 48000, stereo, AV_SAMPLE_FMT_FLTP, 1.0);
        resampler.drain(out);

        // Nothing the first set-up held back is lost at the change.
        QVERIFY2(std::abs(static_cast<double>(out.size() / 2) - 2 * radio::outputRate) < 200,
                 qPrintable(QString::number(out.size() / 2)));
        const std::size_t second = radio::outputRate;
        const double firstRight = dominantFrequency(channel(out, 1, 0, second), radio::outputRate);
        const double secondLeft = dominantFrequency(channel(out, 0, second), radio::outputRate);
        const double secondRight = dominantFrequency(channel(out, 1, second), radio::outputRate);
        QVERIFY2(near(firstRight, leftTone), qPrintable(QString::number(firstRight)));
        QVERIFY2(near(secondLeft, leftTone), qPrintable(QString::number(secondLeft)));
        QVERIFY2(near(secondRight, rightTone), qPrintable(QString::number(secondRight)));
    }

    // A decoder that knows the number of channels but not their places.
    void channelsWithoutALayoutGetTheUsualOne() {
        AVChannelLayout unknown{};
        unknown.order = AV_CHANNEL_ORDER_UNSPEC;
        unknown.nb_channels = 2;
        radio::Resampler resampler;
        std::vector<float> out;
        feed(resampler, out, 32000, unknown, AV_SAMPLE_FMT_S16, 0.5);
        resampler.drain(out);
        QVERIFY(near(dominantFrequency(channel(out, 1), radio::outputRate), rightTone));
    }

    void framesNoConversionCanTakeAreRefused_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("format");
        QTest::newRow("no rate") << 0 << 2 << int(AV_SAMPLE_FMT_FLTP);
        QTest::newRow("negative rate") << -44100 << 2 << int(AV_SAMPLE_FMT_FLTP);
        QTest::newRow("10 MHz") << 10000000 << 2 << int(AV_SAMPLE_FMT_FLTP);
        QTest::newRow("no channels") << 44100 << 0 << int(AV_SAMPLE_FMT_FLTP);
        QTest::newRow("no format") << 44100 << 2 << int(AV_SAMPLE_FMT_NONE);
        QTest::newRow("unknown format") << 44100 << 2 << int(AV_SAMPLE_FMT_NB) + 3;
    }
    void framesNoConversionCanTakeAreRefused() {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, format);
        // A well-formed frame whose description is then spoilt.
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        Frame frame = toneFrame(44100, stereo, AV_SAMPLE_FMT_FLTP, 0, 1152);
        frame->sample_rate = rate;
        frame->format = format;
        frame->ch_layout.nb_channels = channels;

        radio::Resampler resampler;
        std::vector<float> out;
        QVERIFY(!resampler.convert(*frame, out));
        QVERIFY(out.empty());
        // The next good frame is taken as usual.
        feed(resampler, out, 48000, stereo, AV_SAMPLE_FMT_FLTP, 0.5);
        resampler.drain(out);
        QVERIFY(near(dominantFrequency(channel(out, 0), radio::outputRate), leftTone));
    }
};

QTEST_GUILESS_MAIN(TestResampler)
#include "test_resampler.moc"

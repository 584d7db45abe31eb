// The music: a small score player with brass, bass, strings and drums, the campaign march and the theme.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sounds/Sounds.h"

namespace korvane::sounds {

namespace {

enum class Voice { brass, bass, strings, kick, snare, timpani };

// One note of a score: when (in beats), how long (beats), which pitch (MIDI number) and how loud.
struct Note {
    double beat;
    double beats;
    int pitch;
    Voice voice;
    double gain;
};

double hertz(int pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12.0); }

double bright(int k) { return 1.0 / k; }
double hollow(int k) { return k % 2 == 1 ? 1.0 / (k * k) : 0.0; }

// Attack, decay to a sustain level, hold to the note's end, then release.
void shape(Signal& signal, double attack, double fall, double sustain, double length, double release) {
    for (size_t i = 0; i < signal.size(); ++i) {
        const double t = timeOf(i);
        double level = t < attack ? t / attack : sustain + (1.0 - sustain) * std::exp(-(t - attack) / fall);
        if (t > length) level *= std::max(0.0, 1.0 - (t - length) / release);
        signal[i] *= level;
    }
}

Signal brass(double hz, double seconds) {
    const double release = 0.08;
    Signal out = tone(seconds + release, [hz](double t) { return hz * (1.0 + 0.003 * std::sin(2 * kPi * 5.5 * t)); },
                      bright);
    sweepLowPass(out, [](double t) { return 900.0 + 1800.0 * std::min(t / 0.03, 1.0) * std::exp(-t / 0.25); });
    shape(out, 0.02, 0.12, 0.7, seconds, release);
    return out;
}

Signal bass(double hz, double seconds) {
    const double release = 0.06;
    Signal out = tone(seconds + release, [hz](double) { return hz; }, hollow);
    shape(out, 0.01, 0.15, 0.5, seconds, release);
    return out;
}

// Three slightly detuned voices, softly bowed.
Signal strings(double hz, double seconds) {
    const double release = 0.4;
    Signal out = silence(seconds + release);
    for (double detune : {0.997, 1.0, 1.004}) {
        mixInto(out, tone(seconds + release, [hz, detune](double) { return hz * detune; }, bright), 0.0, 0.33);
    }
    filter(out, FilterKind::lowPass, 1300.0);
    shape(out, 0.25, 0.5, 0.8, seconds, release);
    return out;
}

Signal kick() {
    Signal out = tone(0.3, [](double t) { return 48.0 + 70.0 * std::exp(-t / 0.03); }, [](int k) {
        return k == 1 ? 1.0 : 0.0;
    });
    decay(out, 0.002, 0.09);
    return out;
}

Signal snare(uint32_t seed) {
    Signal rattle = noise(0.25, seed);
    filter(rattle, FilterKind::bandPass, 2400.0, 0.8);
    decay(rattle, 0.001, 0.05);
    Signal body = tone(0.25, [](double) { return 185.0; }, [](int k) { return k == 1 ? 1.0 : 0.0; });
    decay(body, 0.001, 0.03);
    mixInto(rattle, body, 0.0, 0.5);
    return rattle;
}

Signal timpani(double hz) {
    Signal out = tone(1.2, [hz](double t) { return hz * (1.0 + 0.02 * std::exp(-t / 0.05)); }, hollow);
    decay(out, 0.003, 0.45);
    Signal strike = noise(0.1, 91);
    filter(strike, FilterKind::lowPass, 500.0);
    decay(strike, 0.001, 0.015);
    mixInto(out, strike, 0.0, 0.5);
    return out;
}

Signal play(const Note& note, double beatSeconds, uint32_t seed) {
    const double seconds = note.beats * beatSeconds;
    switch (note.voice) {
        case Voice::brass: return brass(hertz(note.pitch), seconds);
        case Voice::bass: return bass(hertz(note.pitch), seconds);
        case Voice::strings: return strings(hertz(note.pitch), seconds);
        case Voice::kick: return kick();
        case Voice::snare: return snare(seed);
        case Voice::timpani: return timpani(hertz(note.pitch));
    }
    return {};
}

Signal perform(const std::vector<Note>& score, double beatSeconds, double seconds) {
    Signal out = silence(seconds);
    uint32_t seed = 101;
    for (const Note& note : score) mixInto(out, play(note, beatSeconds, seed++), note.beat * beatSeconds, note.gain);
    out.resize(static_cast<size_t>(sampleOf(seconds)));
    return out;
}

// Melody notes on a voice: {beat, beats, pitch} each.
void addLine(std::vector<Note>& score, Voice voice, double gain, std::initializer_list<std::array<double, 3>> notes) {
    for (const auto& n : notes) score.push_back({n[0], n[1], static_cast<int>(n[2]), voice, gain});
}

}  // namespace

// Four bars of two beats at 120 a minute, in D minor, the last note gone by 3.9 s. The file ends there,
// inside 21 mixing buffers (3937.5 ms), so the device has fallen idle when the campaign screen starts the
// march again every 4000 ms and the next bar begins at once, on the beat.
Signal makeMarch() {
    std::vector<Note> score;
    addLine(score, Voice::brass, 0.5,
            {{0, 0.7, 62}, {0.75, 0.2, 62}, {1, 0.45, 62}, {1.5, 0.45, 65}, {2, 0.9, 69}, {3, 0.45, 67},
             {3.5, 0.45, 65}, {4, 0.7, 64}, {4.75, 0.2, 64}, {5, 0.45, 65}, {5.5, 0.45, 67}, {6, 0.45, 69},
             {6.5, 0.45, 64}, {7, 0.55, 62}});
    addLine(score, Voice::brass, 0.25,
            {{0, 0.9, 57}, {1, 0.9, 57}, {2, 0.9, 60}, {3, 0.9, 60}, {4, 0.9, 57}, {5, 0.9, 59}, {6, 0.9, 61},
             {7, 0.55, 57}});
    addLine(score, Voice::bass, 0.6,
            {{0, 0.4, 38}, {0.5, 0.4, 45}, {1, 0.4, 38}, {1.5, 0.4, 45}, {2, 0.4, 41}, {2.5, 0.4, 48},
             {3, 0.4, 41}, {3.5, 0.4, 48}, {4, 0.4, 45}, {4.5, 0.4, 40}, {5, 0.4, 45}, {5.5, 0.4, 40},
             {6, 0.4, 45}, {6.5, 0.4, 40}, {7, 0.5, 38}});
    for (int beat = 0; beat < 8; ++beat) score.push_back({beat * 1.0, 0.2, 36, Voice::kick, 0.9});
    for (int bar = 0; bar < 4; ++bar) {
        for (int sixteenth : {0, 2, 3, 4, 6}) {
            if (bar == 3 && sixteenth > 4) continue;
            score.push_back({bar * 2.0 + sixteenth * 0.25, 0.1, 0, Voice::snare, sixteenth == 0 ? 0.45 : 0.3});
        }
    }
    Signal out = perform(score, 0.5, 3.9);
    finish(out, 0.245, 0.05);
    return out;
}

// The theme: a rising call of brass in D major over strings and timpani, closing on a held high D.
Signal makeTheme() {
    std::vector<Note> score;
    addLine(score, Voice::brass, 0.5,
            {{0, 0.45, 57}, {0.5, 0.45, 62}, {1, 0.45, 66}, {1.5, 1.4, 69}, {3, 0.45, 67}, {3.5, 0.45, 66},
             {4, 0.95, 64}, {5, 0.45, 66}, {5.5, 0.45, 67}, {6, 0.7, 69}, {6.75, 0.2, 71}, {7, 0.45, 69},
             {7.5, 1.9, 74}});
    addLine(score, Voice::brass, 0.25, {{1.5, 1.4, 62}, {4, 0.95, 59}, {6, 0.95, 64}, {7.5, 1.9, 66}});
    addLine(score, Voice::strings, 0.35,
            {{0, 3, 50}, {0, 3, 54}, {0, 3, 57}, {3, 2, 55}, {3, 2, 59}, {3, 2, 62}, {5, 2.5, 57}, {5, 2.5, 61},
             {5, 2.5, 64}, {7.5, 2, 50}, {7.5, 2, 54}, {7.5, 2, 57}});
    addLine(score, Voice::bass, 0.5, {{0, 2.9, 38}, {3, 1.9, 43}, {5, 2.4, 45}, {7.5, 1.9, 38}});
    addLine(score, Voice::timpani, 0.6, {{0, 1, 38}, {1.5, 1, 45}, {7, 1, 45}, {7.25, 1, 45}, {7.5, 1, 38}});
    Signal out = perform(score, 0.6, 6.4);
    finish(out, 0.21, 0.4);
    return out;
}

}  // namespace korvane::sounds

// The battle's effects: the gun, shells striking steel and earth, tanks colliding, the engine, the turret
// and the short stings.
#include <algorithm>
#include <cmath>

#include "tools/sounds/Sounds.h"

namespace korvane::sounds {

namespace {

// Pure sine weights, and the bright (1/k) and hollow (odd 1/k^2) harmonic series.
double sine(int k) { return k == 1 ? 1.0 : 0.0; }
double bright(int k) { return 1.0 / k; }
double hollow(int k) { return k % 2 == 1 ? 1.0 / (k * k) : 0.0; }

// A tone of fixed frequency decaying from its start.
Signal ring(double seconds, double hz, double tau, double (*weight)(int) = sine) {
    Signal out = tone(seconds, [hz](double) { return hz; }, weight);
    decay(out, 0.001, tau);
    fade(out, 0.0, 0.005);
    return out;
}

// A soft limit (tanh) after scaling the peak to `drive`: the loud start gives way, the body holds, so the
// sound is louder for its peak.
void saturate(Signal& signal, double drive) {
    double loudest = 0.0;
    for (double v : signal) loudest = std::max(loudest, std::abs(v));
    if (loudest <= 0.0) return;
    for (double& v : signal) v = std::tanh(drive * v / loudest);
}

// A low drop in pitch: the body of a blast or an impact.
Signal thump(double seconds, double fromHz, double toHz, double sweepTau, double tau) {
    Signal out = tone(
        seconds, [=](double t) { return toHz + (fromHz - toHz) * std::exp(-t / sweepTau); }, sine);
    decay(out, 0.002, tau);
    fade(out, 0.0, 0.005);
    return out;
}

// Noise through a filter, decaying.
Signal burst(double seconds, uint32_t seed, FilterKind kind, double hz, double q, double attack, double tau) {
    Signal out = noise(seconds, seed);
    filter(out, kind, hz, q);
    decay(out, attack, tau);
    fade(out, 0.0, 0.002);
    return out;
}

// Short grains of filtered noise at random times, thinning out: debris falling back.
Signal debris(double seconds, uint32_t seed, double from, double to, int grains) {
    Noise random(seed);
    Signal out = silence(seconds);
    for (int i = 0; i < grains; ++i) {
        const double u = random.between(0.0, 1.0);
        const double at = from + (to - from) * u * u;
        // One draw a statement: the order of a call's arguments is unspecified, and the sound must not
        // depend on the compiler. This is the order the sounds were first made in.
        const double hz = random.between(700.0, 2200.0);
        const double length = random.between(0.01, 0.03);
        Signal grain = burst(length, seed + 7 * i + 1, FilterKind::bandPass, hz, 1.5, 0.001, 0.006);
        mixInto(out, grain, at, random.between(0.3, 1.0) * (1.0 - 0.7 * u));
    }
    out.resize(static_cast<size_t>(sampleOf(seconds)));
    return out;
}

}  // namespace

// A crack, the blast with its body in the band small speakers play (150-800 Hz), a thump, then the rumble
// rolling away.
Signal makeShoot() {
    Signal out = silence(1.0);
    mixInto(out, burst(0.1, 11, FilterKind::highPass, 1200.0, 0.7, 0.0005, 0.012), 0.0, 0.8);
    mixInto(out, burst(0.5, 12, FilterKind::lowPass, 1400.0, 0.7, 0.001, 0.08), 0.0, 1.0);
    mixInto(out, burst(0.7, 14, FilterKind::bandPass, 330.0, 0.8, 0.002, 0.12), 0.0, 4.0);
    mixInto(out, thump(0.7, 170.0, 55.0, 0.05, 0.18), 0.0, 1.0);
    mixInto(out, burst(1.0, 13, FilterKind::lowPass, 260.0, 0.7, 0.02, 0.3), 0.0, 0.9);
    saturate(out, 2.0);
    finish(out, 0.75, 0.15);
    return out;
}

// Steel struck: inharmonic partials ringing down over the knock of the impact.
Signal makeHit() {
    const double partials[][3] = {{392.0, 0.32, 1.0}, {1013.0, 0.24, 0.7}, {1637.0, 0.16, 0.5},
                                  {2351.0, 0.11, 0.35}, {2917.0, 0.07, 0.25}};
    Signal out = silence(0.8);
    for (const auto& p : partials) mixInto(out, ring(0.8, p[0], p[1]), 0.0, p[2] * 0.5);
    mixInto(out, burst(0.06, 21, FilterKind::bandPass, 2200.0, 1.0, 0.0005, 0.01), 0.0, 1.2);
    mixInto(out, thump(0.3, 140.0, 70.0, 0.02, 0.06), 0.0, 1.0);
    finish(out, 0.62, 0.12);
    return out;
}

// A dull thud with its body in the speakers' band, earth thrown up and the clods coming down.
Signal makeMiss() {
    Signal out = silence(1.0);
    mixInto(out, thump(0.4, 80.0, 45.0, 0.05, 0.12), 0.0, 1.0);
    mixInto(out, burst(0.6, 33, FilterKind::bandPass, 280.0, 0.9, 0.003, 0.09), 0.0, 3.5);
    mixInto(out, burst(0.9, 31, FilterKind::lowPass, 700.0, 0.7, 0.006, 0.18), 0.0, 1.3);
    mixInto(out, debris(1.0, 32, 0.12, 0.85, 40), 0.0, 0.35);
    saturate(out, 1.6);
    finish(out, 0.6, 0.15);
    return out;
}

// Steel on steel: a dense grind of grains, a few low rings of the hulls and the knock.
Signal makeCollide() {
    Noise random(41);
    Signal grind = silence(0.6);
    for (int i = 0; i < 60; ++i) {
        const double u = random.between(0.0, 1.0);
        const double hz = random.between(400.0, 1800.0);  // one draw a statement, as in debris()
        const double length = random.between(0.008, 0.03);
        Signal grain = burst(length, 42 + i, FilterKind::bandPass, hz, 2.0, 0.001, 0.01);
        mixInto(grind, grain, 0.3 * u * u, random.between(0.4, 1.0) * (1.0 - 0.6 * u));
    }
    grind.resize(static_cast<size_t>(sampleOf(0.6)));
    Signal out = silence(0.6);
    mixInto(out, grind, 0.0, 1.0);
    mixInto(out, ring(0.6, 153.0, 0.18, hollow), 0.0, 0.5);
    mixInto(out, ring(0.6, 437.0, 0.12), 0.0, 0.3);
    mixInto(out, ring(0.6, 911.0, 0.08), 0.0, 0.2);
    mixInto(out, thump(0.3, 110.0, 55.0, 0.03, 0.08), 0.0, 0.9);
    finish(out, 0.55, 0.1);
    return out;
}

// The diesel: one knock per firing, a little uneven, the engine picking up from 21 to 27 firings a second.
Signal makeMotor() {
    const double seconds = 1.2;
    Noise random(51);
    Signal out = silence(seconds);
    double t = 0.0;
    for (int i = 0; t < seconds - 0.05; ++i) {
        Signal knock = burst(0.12, 52 + i, FilterKind::lowPass, 320.0, 2.5, 0.002, 0.022);
        Signal body = ring(0.12, random.between(124.0, 140.0), 0.03, hollow);
        mixInto(out, knock, t, random.between(0.8, 1.0));
        mixInto(out, body, t, 0.6);
        const double rate = 21.0 + 6.0 * t / seconds;
        t += (1.0 / rate) * random.between(0.96, 1.04);
    }
    out.resize(static_cast<size_t>(sampleOf(seconds)));
    Signal hiss = noise(seconds, 53);
    filter(hiss, FilterKind::bandPass, 900.0, 1.0);
    mixInto(out, hiss, 0.0, 0.05);
    fade(out, 0.06, 0.2);
    finish(out, 0.35, 0.2);
    return out;
}

// One loop of the running engine: `firings` knocks of filtered noise over a resonant ring, `period` samples
// apart, each a little louder or softer. The pattern is played three times and the middle one kept, so the
// filters have settled and the loop joins on itself without a step.
Signal engineLoop(int firings, int period, double ringHz, uint32_t seed) {
    const size_t length = static_cast<size_t>(firings * period);
    Noise random(seed);
    std::vector<double> strength(static_cast<size_t>(firings));
    for (double& s : strength) s = random.between(0.75, 1.0);
    Signal run(3 * length, 0.0);
    for (int cycle = 0; cycle < 3; ++cycle) {
        for (int i = 0; i < firings; ++i) {
            const double at = static_cast<double>(cycle * length + static_cast<size_t>(i * period)) / kRate;
            Signal knock = burst(0.06, seed + 1 + static_cast<uint32_t>(i), FilterKind::bandPass, 380.0, 1.2, 0.001, 0.009);
            mixInto(knock, ring(0.06, ringHz, 0.012, hollow), 0.0, 0.7);
            mixInto(run, knock, at, strength[static_cast<size_t>(i)]);
        }
    }
    run.resize(3 * length);
    filter(run, FilterKind::highPass, 60.0);
    filter(run, FilterKind::lowPass, 1500.0);
    Signal loop(run.begin() + static_cast<std::ptrdiff_t>(length), run.begin() + static_cast<std::ptrdiff_t>(2 * length));
    double mean = 0.0, loudest = 0.0;
    for (double v : loop) mean += v / static_cast<double>(length);
    for (double& v : loop) loudest = std::max(loudest, std::abs(v -= mean));
    for (double& v : loop) v *= 0.45 / loudest;
    return loop;
}

// The engine running slowly (about 30 firings a second) and fast (80 a second): the loops the game
// crossfades and pitches by the tank's speed.
Signal makeEngineSlow() { return engineLoop(24, 267, 150.0, 71); }
Signal makeEngineFast() { return engineLoop(64, 100, 210.0, 171); }

// The traverse motor spinning up and down, with the gear's teeth ticking.
Signal makeTurret() {
    const double seconds = 0.6;
    auto pitch = [](double t) { return 170.0 + 70.0 * std::sin(kPi * std::min(t / 0.6, 1.0)); };
    Signal whine = tone(seconds, pitch, [](int k) { return k <= 12 ? 1.0 / k : 0.0; });
    filter(whine, FilterKind::bandPass, 700.0, 0.8);
    Signal out = silence(seconds);
    mixInto(out, whine, 0.0, 1.0);
    for (double t = 0.02; t < seconds - 0.03; t += 0.028) {
        mixInto(out, burst(0.02, static_cast<uint32_t>(61 + t * 1000), FilterKind::bandPass, 2600.0, 2.0, 0.0005,
                           0.003),
                t, 0.25);
    }
    fade(out, 0.05, 0.12);
    finish(out, 0.35, 0.12);
    return out;
}

// The truck's sting: a quick pick-up into a bright stab of brass.
Signal makeStinger() {
    Signal out = silence(1.1);
    auto brass = [](double seconds, double hz, double tau) {
        Signal note = tone(seconds, [hz](double) { return hz; }, bright);
        sweepLowPass(note, [](double t) { return 600.0 + 2600.0 * std::exp(-t / 0.15); });
        decay(note, 0.01, tau);
        fade(note, 0.0, 0.03);
        return note;
    };
    mixInto(out, brass(0.14, 440.0, 0.2), 0.0, 0.6);
    for (double hz : {293.66, 369.99, 440.0, 587.33}) mixInto(out, brass(0.95, hz, 0.35), 0.12, 0.5);
    finish(out, 0.5, 0.2);
    return out;
}

// A command acknowledged: two short soft beeps, up a fifth.
Signal makeCommandStinger() {
    Signal out = silence(0.2);
    for (int i = 0; i < 2; ++i) {
        Signal beep = tone(0.07, [i](double) { return i == 0 ? 880.0 : 1320.0; }, hollow);
        fade(beep, 0.005, 0.02);
        mixInto(out, beep, 0.085 * i, 1.0);
    }
    // Under the effects: a command's acknowledgement, not an event of the battle.
    finish(out, 0.11, 0.02);
    return out;
}

}  // namespace korvane::sounds

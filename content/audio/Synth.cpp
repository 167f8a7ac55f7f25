#include "content/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace content {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kEffectRate = 44100;  // (Hz)
constexpr int kLoopRate = 22050;    // (Hz) ambient and music

// A note's frequency (Hz) from its MIDI number (69 = A4 = 440 Hz).
double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Small deterministic noise source, so every run makes the same samples.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    float next() {  // [-1, 1]
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t m_state;
};

// A sample buffer that notes are added into. With wrap set, what runs past
// the end is added at the start, so that a loop's tails cross its seam.
struct Track {
    int rate;
    std::vector<float> s;
    bool wrap = false;

    Track(int sampleRate, double seconds, bool loop = false)
        : rate(sampleRate), s(static_cast<size_t>(std::lround(seconds * sampleRate)), 0.0f), wrap(loop) {}

    void add(long i, float v) {
        const long n = static_cast<long>(s.size());
        if (wrap) {
            s[static_cast<size_t>(((i % n) + n) % n)] += v;
        } else if (i >= 0 && i < n) {
            s[static_cast<size_t>(i)] += v;
        }
    }
    long at(double seconds) const { return std::lround(seconds * rate); }
};

// Attack, then exponential decay with time constant tau; a short fade at the end.
float envelope(double t, double length, double attack, double tau) {
    if (t < 0.0 || t >= length) return 0.0f;
    double e = t < attack ? t / attack : std::exp(-(t - attack) / tau);
    const double fade = 0.004;
    if (length - t < fade) e *= (length - t) / fade;
    return static_cast<float>(e);
}

struct Partial {
    double ratio;  // of the fundamental
    double amp;
    double decay = 1.0;  // the partial's time constant relative to the note's
};

// A tone made of partials: bells, beeps, horns.
void tone(Track& tr, double start, double length, double freq, double amp, const std::vector<Partial>& partials,
          double attack, double tau, double vibratoDepth = 0.0, double vibratoRate = 0.0,
          const std::function<double(double)>& glide = nullptr) {
    const long i0 = tr.at(start);
    const long n = tr.at(length);
    std::vector<double> phase(partials.size(), 0.0);
    // Each partial's decay as a factor a sample, so the loop needs no exp().
    std::vector<double> decay(partials.size()), level(partials.size(), 1.0);
    for (size_t p = 0; p < partials.size(); ++p) decay[p] = std::exp(-1.0 / (tr.rate * tau * partials[p].decay));
    const double fade = 0.004;  // (s) at the end, so the note stops without a click
    for (long k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / tr.rate;
        double f = freq * (glide ? glide(t) : 1.0);
        if (vibratoDepth > 0.0) f *= 1.0 + vibratoDepth * std::sin(kTwoPi * vibratoRate * t);
        const double rise = t < attack ? t / attack : 1.0;
        const double tail = length - t < fade ? (length - t) / fade : 1.0;
        double v = 0.0;
        for (size_t p = 0; p < partials.size(); ++p) {
            phase[p] += kTwoPi * f * partials[p].ratio / tr.rate;
            if (t >= attack) level[p] *= decay[p];
            v += partials[p].amp * level[p] * std::sin(phase[p]);
        }
        tr.add(i0 + k, static_cast<float>(amp * v * rise * tail));
    }
}

const std::vector<Partial> kBell = {{1.0, 1.0}, {2.0, 0.35, 0.6}, {3.0, 0.12, 0.4}, {4.2, 0.06, 0.25}};
const std::vector<Partial> kBeep = {{1.0, 1.0}, {2.0, 0.18}};
const std::vector<Partial> kSoftSquare = {{1.0, 1.0}, {3.0, 0.2, 0.7}, {5.0, 0.07, 0.5}};
const std::vector<Partial> kTriangle = {{1.0, 1.0}, {3.0, 1.0 / 9.0}, {5.0, 1.0 / 25.0}};

// A plucked string (a delay line with an averaging filter), for the tune's arpeggio.
void pluck(Track& tr, double start, double length, double freq, double amp, Noise& noise, double damping = 0.996) {
    const int period = std::max(2, static_cast<int>(std::lround(tr.rate / freq)));
    std::vector<float> line(static_cast<size_t>(period));
    // A softened burst: noise through a short average, so the attack is not harsh.
    float prev = 0.0f;
    for (float& x : line) {
        prev = 0.5f * prev + 0.5f * noise.next();
        x = prev;
    }
    const long i0 = tr.at(start);
    const long n = tr.at(length);
    size_t pos = 0;
    for (long k = 0; k < n; ++k) {
        const size_t nextPos = (pos + 1) % line.size();
        const float out = line[pos];
        line[pos] = static_cast<float>(damping * 0.5 * (line[pos] + line[nextPos]));
        pos = nextPos;
        const double t = static_cast<double>(k) / tr.rate;
        tr.add(i0 + k, static_cast<float>(amp * out * envelope(t, length, 0.002, 10.0)));
    }
}

// A triangle wave by its phase (cheap; the loops use many).
double triangle(double phase) {
    const double p = phase - std::floor(phase);
    return 4.0 * std::fabs(p - 0.5) - 1.0;
}

void padNote(Track& tr, double start, double length, double freq, double amp) {
    const long i0 = tr.at(start);
    const long n = tr.at(length);
    const double attack = 0.25, release = 0.5;
    double p1 = 0.0, p2 = 0.37;
    float lp = 0.0f;
    for (long k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / tr.rate;
        double e = std::min(1.0, t / attack);
        if (t > length - release) e *= std::max(0.0, (length - t) / release);
        p1 += freq * 0.998 / tr.rate;
        p2 += freq * 1.002 / tr.rate;
        const float v = static_cast<float>(0.5 * (triangle(p1) + triangle(p2)));
        lp += 0.35f * (v - lp);  // rounds the corners
        tr.add(i0 + k, static_cast<float>(amp * e) * lp);
    }
}

void kick(Track& tr, double start, double amp) {
    const long i0 = tr.at(start);
    const long n = tr.at(0.3);
    double phase = 0.0;
    for (long k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / tr.rate;
        const double f = 45.0 + 75.0 * std::exp(-t / 0.04);
        phase += kTwoPi * f / tr.rate;
        tr.add(i0 + k, static_cast<float>(amp * std::sin(phase) * envelope(t, 0.3, 0.002, 0.09)));
    }
}

void noiseHit(Track& tr, double start, double length, double amp, double tau, Noise& noise, float highPass,
              double toneFreq = 0.0, double toneAmp = 0.0) {
    const long i0 = tr.at(start);
    const long n = tr.at(length);
    float prev = 0.0f;
    double phase = 0.0;
    for (long k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / tr.rate;
        const float w = noise.next();
        const float v = w - highPass * prev;  // a simple high-pass: brighter for highPass near 1
        prev = w;
        phase += kTwoPi * toneFreq / tr.rate;
        const double body = toneAmp * std::sin(phase);
        tr.add(i0 + k, static_cast<float>((amp * v + body) * envelope(t, length, 0.001, tau)));
    }
}

void normalise(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m <= 0.0f) return;
    const float g = peak / m;
    for (float& v : s) v *= g;
}

// --- the clips ---

Track checkPoint() {
    Track tr(kEffectRate, 0.7);
    const int notes[] = {84, 88, 91};  // C6 E6 G6
    for (int i = 0; i < 3; ++i) tone(tr, 0.07 * i, 0.7 - 0.07 * i, midi(notes[i]), 0.5, kBell, 0.003, 0.18);
    normalise(tr.s, 0.6f);
    return tr;
}

Track death() {
    Track tr(kEffectRate, 1.4);
    kick(tr, 0.0, 0.8);
    const int notes[] = {67, 66, 65};  // G4 F#4 F4, then E4 sagging
    for (int i = 0; i < 3; ++i) tone(tr, 0.08 + 0.16 * i, 0.2, midi(notes[i]), 0.45, kTriangle, 0.01, 0.12);
    tone(tr, 0.56, 0.84, midi(64), 0.5, kTriangle, 0.01, 0.45, 0.012, 5.5,
         [](double t) { return 1.0 - 0.22 * std::min(1.0, t / 0.8); });
    normalise(tr.s, 0.65f);
    return tr;
}

Track win() {
    Track tr(kEffectRate, 1.8);
    const int arp[] = {72, 76, 79};  // C5 E5 G5
    for (int i = 0; i < 3; ++i) {
        tone(tr, 0.12 * i, 0.3, midi(arp[i]), 0.45, kTriangle, 0.005, 0.15);
        tone(tr, 0.12 * i, 0.3, midi(arp[i] + 12), 0.15, kBell, 0.003, 0.1);
    }
    for (int n : {72, 76, 79, 84}) tone(tr, 0.36, 1.44, midi(n), 0.28, kTriangle, 0.02, 0.6, 0.004, 5.0);
    tone(tr, 0.36, 1.44, midi(96), 0.08, kBell, 0.003, 0.3);
    normalise(tr.s, 0.7f);
    return tr;
}

Track pause() {
    Track tr(kEffectRate, 0.3);
    tone(tr, 0.0, 0.14, midi(76), 0.5, kBeep, 0.005, 0.06);
    tone(tr, 0.13, 0.17, midi(71), 0.5, kBeep, 0.005, 0.07);
    normalise(tr.s, 0.45f);
    return tr;
}

Track click() {
    Track tr(kEffectRate, 0.07);
    Noise noise(11);
    tone(tr, 0.0, 0.07, midi(84), 0.6, kBell, 0.001, 0.014);
    noiseHit(tr, 0.0, 0.012, 0.25, 0.003, noise, 0.2f);
    normalise(tr.s, 0.5f);
    return tr;
}

Track click2() {
    Track tr(kEffectRate, 0.08);
    tone(tr, 0.0, 0.035, midi(88), 0.5, kBeep, 0.002, 0.012);
    tone(tr, 0.03, 0.05, midi(93), 0.5, kBeep, 0.002, 0.014);
    normalise(tr.s, 0.45f);
    return tr;
}

Track click3() {
    Track tr(kEffectRate, 0.2);
    tone(tr, 0.0, 0.2, midi(81), 0.6, kBeep, 0.004, 0.12);
    normalise(tr.s, 0.6f);
    return tr;
}

Track countdownBeep() {
    Track tr(kEffectRate, 0.45);
    tone(tr, 0.0, 0.45, midi(93), 0.6, kBeep, 0.004, 0.25);
    normalise(tr.s, 0.6f);
    return tr;
}

Track clickFail() {
    Track tr(kEffectRate, 0.25);
    tone(tr, 0.0, 0.11, midi(63), 0.5, kSoftSquare, 0.004, 0.06);
    tone(tr, 0.11, 0.14, midi(58), 0.5, kSoftSquare, 0.004, 0.07);
    normalise(tr.s, 0.5f);
    return tr;
}

Track carChange() {
    Track tr(kEffectRate, 0.42);
    Noise noise(23);
    // Noise through a two-pole band-pass whose centre rises from 400 Hz to 2.4 kHz.
    const double length = 0.35;
    const long n = tr.at(length);
    double y1 = 0.0, y2 = 0.0;
    for (long k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / tr.rate;
        const double x = t / length;
        const double f = 400.0 * std::pow(6.0, x);
        const double r = 0.985;
        const double a1 = 2.0 * r * std::cos(kTwoPi * f / tr.rate);
        const double a2 = -r * r;
        const double y = (1.0 - r) * noise.next() + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        const double shape = std::sin(3.14159265 * x);  // swells and fades
        tr.add(k, static_cast<float>(y * shape * shape));
    }
    normalise(tr.s, 0.45f);
    tone(tr, 0.34, 0.08, midi(96), 0.25, kBell, 0.001, 0.02);
    normalise(tr.s, 0.5f);
    return tr;
}

Track horn() {
    // Integer frequencies over exactly one second: every partial ends where it began.
    Track tr(kEffectRate, 1.0, true);
    const double freqs[] = {440.0, 554.0};
    double kHarmonic[9] = {};
    for (int h = 1; h <= 8; ++h) kHarmonic[h] = 1.0 / std::pow(h, 1.3);
    for (long k = 0; k < static_cast<long>(tr.s.size()); ++k) {
        const double t = static_cast<double>(k) / tr.rate;
        double v = 0.0;
        for (double f : freqs) {
            for (int h = 1; h <= 8; ++h) v += std::sin(kTwoPi * f * h * t) * kHarmonic[h];
        }
        tr.s[static_cast<size_t>(k)] = static_cast<float>(std::tanh(0.6 * v));
    }
    normalise(tr.s, 0.55f);
    return tr;
}

Track engine() {
    // A 60 Hz firing note (about 1800 rpm for four cylinders) with a rounded
    // spectrum and a slow burble; every frequency is a multiple of 2 Hz, so
    // the half second loops without a seam.
    Track tr(kEffectRate, 0.5, true);
    const double f0 = 60.0;
    double amp[25] = {};
    for (int h = 1; h <= 24; ++h) {
        amp[h] = 1.0 / h / (1.0 + std::pow(f0 * h / 700.0, 2.0));
        if (h == 2) amp[h] *= 1.8;  // the firing order's strong second
        if (h == 4) amp[h] *= 1.3;
    }
    for (long k = 0; k < static_cast<long>(tr.s.size()); ++k) {
        const double t = static_cast<double>(k) / tr.rate;
        double v = 0.0;
        for (int h = 1; h <= 24; ++h) v += amp[h] * std::sin(kTwoPi * f0 * h * t + 0.7 * h);
        const double burble = 1.0 + 0.22 * std::sin(kTwoPi * 20.0 * t) + 0.1 * std::sin(kTwoPi * 10.0 * t + 1.0);
        tr.s[static_cast<size_t>(k)] = static_cast<float>(std::tanh(1.2 * v * burble));
    }
    normalise(tr.s, 0.6f);
    return tr;
}

Track tyreSqueal() {
    // Rubber screeching over a hard surface: two voices near 1 kHz (two
    // tyres), each a few harmonics whose pitch wanders with the stick and slip
    // of the tread, a fluttering loudness and a little hiss. Every frequency
    // and every wander is a multiple of 2 Hz, so the half second loops
    // without a seam.
    Track tr(kEffectRate, 0.5, true);
    struct Voice {
        double f0, amp;
        double wander[3][3];  // (Hz) rate, (Hz) depth, phase
    };
    const Voice voices[] = {
        {1050.0, 1.0, {{6.0, 34.0, 0.0}, {14.0, 22.0, 1.0}, {34.0, 12.0, 2.0}}},
        {1330.0, 0.55, {{8.0, 40.0, 0.5}, {18.0, 18.0, 2.4}, {42.0, 10.0, 4.0}}},
    };
    const double harmonic[] = {1.0, 0.45, 0.24, 0.12, 0.06};
    Noise noise(0x5EA1u);
    float prev = 0.0f;
    for (long k = 0; k < static_cast<long>(tr.s.size()); ++k) {
        const double t = static_cast<double>(k) / tr.rate;
        double v = 0.0;
        for (const Voice& voice : voices) {
            double phase = kTwoPi * voice.f0 * t;
            // A wander of depth d at rate r moves the phase by d / r sin(2π r t + φ).
            for (const auto& w : voice.wander) phase += w[1] / w[0] * std::sin(kTwoPi * w[0] * t + w[2]);
            double s = 0.0;
            for (size_t h = 0; h < std::size(harmonic); ++h)
                s += harmonic[h] * std::sin(static_cast<double>(h + 1) * phase);
            v += voice.amp * s;
        }
        const double flutter = 1.0 + 0.25 * std::sin(kTwoPi * 22.0 * t) + 0.15 * std::sin(kTwoPi * 8.0 * t + 0.5);
        const float w = noise.next();
        const float hiss = w - 0.9f * prev;
        prev = w;
        tr.s[static_cast<size_t>(k)] = static_cast<float>(std::tanh(0.8 * v * flutter) + 0.06 * hiss);
    }
    normalise(tr.s, 0.5f);
    return tr;
}

Track ambient() {
    // Wind: noise through two gentle low-passes, swelling on periods that
    // fit the loop; made one second long and crossfaded into its start.
    const double loop = 12.0, extra = 1.0;
    Track raw(kLoopRate, loop + extra);
    Noise noise(37);
    double lp1 = 0.0, lp2 = 0.0;
    for (long k = 0; k < static_cast<long>(raw.s.size()); ++k) {
        const double t = static_cast<double>(k) / raw.rate;
        lp1 += 0.06 * (noise.next() - lp1);
        lp2 += 0.06 * (lp1 - lp2);
        const double swell = 0.55 + 0.25 * std::sin(kTwoPi * t / 6.0) + 0.15 * std::sin(kTwoPi * t / 4.0 + 2.0);
        raw.s[static_cast<size_t>(k)] = static_cast<float>(lp2 * swell * 6.0);
    }
    Track tr(kLoopRate, loop, true);
    const long n = static_cast<long>(tr.s.size());
    const long fade = raw.at(extra);
    for (long k = 0; k < n; ++k) {
        float v = raw.s[static_cast<size_t>(k)];
        if (k < fade) {
            const double x = static_cast<double>(k) / fade;
            v = static_cast<float>(v * std::sin(x * 1.5707963) + raw.s[static_cast<size_t>(n + k)] * std::cos(x * 1.5707963));
        }
        tr.s[static_cast<size_t>(k)] = v;
    }
    normalise(tr.s, 0.22f);
    // Bird calls: quick rising whistles with a flutter.
    const double calls[][2] = {{1.3, 2900.0}, {1.5, 3300.0}, {5.2, 2600.0}, {8.7, 3100.0}, {8.86, 3500.0}, {8.98, 3000.0}};
    for (const auto& c : calls) {
        tone(tr, c[0], 0.09, c[1], 0.05, {{1.0, 1.0}}, 0.01, 0.04, 0.04, 38.0,
             [](double t) { return 1.0 + 1.6 * t; });
    }
    normalise(tr.s, 0.3f);
    return tr;
}

Track music() {
    // 12 bars of 2 s (120 beats a minute, four beats a bar):
    //   Am F C G | Am F C G | F G Em Am
    // a soft pad, a plucked bass on the eighths, a plucked arpeggio on the
    // sixteenths from the third bar, kick, snare and hat.
    const double bar = 2.0, beat = 0.5;
    const int bars = 12;
    Track tr(kLoopRate, bar * bars, true);
    Noise noise(51);
    struct Chord {
        int root;
        int third;
        int fifth;
    };
    const Chord am{57, 60, 64}, f{53, 57, 60}, c{48, 52, 55}, g{55, 59, 62}, em{52, 55, 59};
    const Chord progression[bars] = {am, f, c, g, am, f, c, g, f, g, em, am};
    for (int b = 0; b < bars; ++b) {
        const Chord& ch = progression[b];
        const double t0 = b * bar;
        for (int n : {ch.root, ch.third, ch.fifth}) padNote(tr, t0, bar + 0.4, midi(n + 12 * (n < 55 ? 1 : 0)), 0.05);
        // Bass: root, root, fifth, root on the eighths, an octave down.
        const int bassNotes[8] = {0, 0, 7, 0, 0, 12, 7, 0};
        for (int e = 0; e < 8; ++e) {
            int root = ch.root;
            while (root > 45) root -= 12;
            pluck(tr, t0 + e * beat / 2, 0.4, midi(root + bassNotes[e]), 0.32, noise, 0.993);
        }
        if (b >= 2) {
            const int arp[4] = {ch.root + 12, ch.third + 12, ch.fifth + 12, ch.third + 24};
            const int order[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 2, 1, 3};
            for (int s = 0; s < 16; ++s) {
                const double accent = (s % 4 == 0) ? 1.0 : 0.7;
                pluck(tr, t0 + s * beat / 4, 0.5, midi(arp[order[s]]), 0.11 * accent, noise, 0.995);
            }
        }
        for (int q = 0; q < 4; ++q) {
            const double tq = t0 + q * beat;
            if (q % 2 == 0) kick(tr, tq, 0.45);
            if (q % 2 == 1 && b >= 1) noiseHit(tr, tq, 0.18, 0.12, 0.05, noise, 0.5f, 190.0, 0.12);
            noiseHit(tr, tq, 0.05, 0.035, 0.012, noise, 0.95f);
            noiseHit(tr, tq + beat / 2, 0.05, 0.025, 0.012, noise, 0.95f);
        }
    }
    // A gentle low-pass over the mix, run twice round the loop so it has no seam.
    float lp = 0.0f;
    std::vector<float> out(tr.s.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t k = 0; k < tr.s.size(); ++k) {
            lp += 0.55f * (tr.s[k] - lp);
            if (pass == 1) out[k] = lp;
        }
    }
    tr.s = std::move(out);
    normalise(tr.s, 0.6f);
    return tr;
}

struct Entry {
    std::string_view name;
    Track (*make)();
};
const Entry kClips[] = {
    {"checkPointSound", checkPoint}, {"deathSound", death},       {"winSound", win},
    {"pauseSound", pause},           {"buttonClick", click},      {"buttonClick2", click2},
    {"buttonClick3", click3},        {"countdownBeep", countdownBeep}, {"buttonClickFail", clickFail},
    {"carChangeSound", carChange},   {"horn", horn},              {"engine", engine},
    {"tyreSqueal", tyreSqueal},      {"ambient", ambient},        {"music", music},
};

}  // namespace

bool synthesiseClip(std::string_view name, engine::AudioClip& ioClip) {
    for (const Entry& e : kClips) {
        if (e.name != name) continue;
        Track t = e.make();
        ioClip.sampleRate = t.rate;
        ioClip.samples = std::move(t.s);
        return true;
    }
    return false;
}

const std::vector<std::string_view>& synthesisedClipNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (const Entry& e : kClips) v.push_back(e.name);
        return v;
    }();
    return names;
}

}  // namespace content

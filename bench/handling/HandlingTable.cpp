// The handling table: how each car of the garage accelerates, how fast it
// goes, how short it stops, how hard it corners and how far a hand-brake turn
// throws it, stock and with its upgrades, measured on the test ground's
// straight and skidpad by the game itself, driven headless through the keys
// and the tilt a player gives (a script per run; the figures come from its
// "probe" events). Not a timed test: a few hundred short headless runs.
//
//   drivewright_handling [--game PATH] [--out build/bench.json] [--markdown FILE] [--cars A,B,...]
//
// The figures go into the benchmark JSON file (entries "handling/CAR/SETUP",
// replacing those of an earlier run and keeping every other benchmark's);
// the table goes to standard output (and to --markdown FILE), followed by
// the targets the cars are held to, each "ok" or "MISSED". The exit status is
// 1 when a target is missed or a run fails, 2 for a wrong command line.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/vehicle/DefaultCarTable.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr double kFrame = 0.02;        // (s) the headless frame and the probe interval
constexpr double kGotoAt = 1.0;        // (s) when the car is put on the course (the countdown holds it there)
constexpr double kStraightRun = 70.0;  // (s) of full throttle on the straight
constexpr double kBrakeAfter = 0.3;    // (s) past 100 km/h before the brake goes on
constexpr double kHandbrakeKmh = 45.0;  // (km/h) where the hand-brake turn starts
constexpr double kHandbrakeHold = 1.0;  // (s) of full lock and hand brake
constexpr double kSkidpadRun = 60.0;   // (s) round the skidpad
constexpr double kSkidpadTilt = 12.0;  // (degrees) of device roll, a steady left lock: the trial one
constexpr double kSkidpadRadius = 25.0;  // (m) of the painted circle
constexpr double kGravity = 9.81;      // (m/s²)
// (m) the courses, as the test ground lays them (content/worlds/TestGroundCourses.h).
constexpr double kStraightX = 14.0, kStraightHalfWidth = 8.0, kStraightNorthZ = 1200.0;
constexpr double kPadX = -45.0, kPadZ = -70.0, kPadHalf = 35.0;

// --- running the game ---

struct Game {
    std::string path;
    fs::path work;
    int runs = 0;
};

// Runs the game with these arguments (no shell between), its output thrown away; true when it exits 0.
bool run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Probe {
    double t = 0.0;                  // (s) since the Playing phase
    double x = 0.0, y = 0.0, z = 0.0;  // (m)
    double kmh = 0.0;                // (km/h) signed, along the heading
    double slip = 0.0;               // (degrees)
    int grounded = 0;
};

struct Trace {
    double playing = -1.0;  // (s) of unscaled time when the Playing phase began
    std::vector<Probe> probes;  // from the Playing phase on
};

// One headless drive: the data folder copied from `data`, the script's lines, the trace read back.
std::optional<Trace> drive(Game& game, const std::string& car, const fs::path& data, const std::string& script,
                           double seconds) {
    const fs::path dir = game.work / fmt::format("run{}", game.runs++);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(data, dir / "data", fs::copy_options::recursive);
    std::ofstream(dir / "drive.script") << script;
    const fs::path tracePath = dir / "trace.jsonl";
    const bool ok = run({game.path, "--headless", "--world", "testground", "--car", car, "--data-dir",
                         (dir / "data").string(), "--script", (dir / "drive.script").string(), "--seconds",
                         fmt::format("{}", seconds), "--trace", tracePath.string()});
    if (!ok) {
        std::fprintf(stderr, "drivewright_handling: the game failed on %s (%s)\n", car.c_str(), dir.c_str());
        return std::nullopt;
    }
    Trace trace;
    std::ifstream in(tracePath);
    std::vector<Json> probes;
    for (std::string line; std::getline(in, line);) {
        const Json e = Json::parse(line, nullptr, false);
        if (!e.is_object()) continue;
        const std::string type = e.value("type", "");
        if (type == "phase" && e.value("phase", "") == "Playing" && trace.playing < 0.0) trace.playing = e["t"];
        if (type == "probe") probes.push_back(e);
    }
    if (trace.playing < 0.0) {
        std::fprintf(stderr, "drivewright_handling: %s never started playing (%s)\n", car.c_str(), dir.c_str());
        return std::nullopt;
    }
    for (const Json& e : probes) {
        const double t = e["t"].get<double>() - trace.playing;
        if (t < -1e-9) continue;
        Probe p;
        p.t = t;
        p.x = e["pos"][0];
        p.y = e["pos"][1];
        p.z = e["pos"][2];
        p.kmh = e["kmh"];
        p.slip = e["slip"];
        p.grounded = e["grounded"];
        trace.probes.push_back(p);
    }
    fs::remove_all(dir);
    return trace;
}

// Script lines: a probe every frame from 0 to `until`.
std::string probes(double until) {
    std::string s;
    for (int i = 0; i * kFrame <= until; ++i) s += fmt::format("at {:.2f} probe\n", i * kFrame);
    return s;
}

// --- the measurements ---

struct Figures {
    double to50 = NAN;       // (s) 0–50 km/h from the Playing phase, the gas held from the start
    double to100 = NAN;      // (s) 0–100 km/h
    double topSpeed = NAN;   // (km/h) the highest on the straight
    double stop = NAN;       // (m) 100–0 km/h on the brake
    double lateral = NAN;    // (g) the highest lateral acceleration held for a second on the skidpad
    double slide05 = NAN;    // (degrees) the largest slip angle in the first 0.5 s of a hand-brake turn
    double slide = NAN;      // (degrees) and in the first second
};

bool onStraight(const Probe& p) { return std::fabs(p.x - kStraightX) < kStraightHalfWidth && p.y > -0.5; }
bool onPad(const Probe& p) {
    return std::fabs(p.x - kPadX) < kPadHalf - 3.0 && std::fabs(p.z - kPadZ) < kPadHalf - 3.0 && p.y > -0.5;
}

// (s) when the speed first reached `kmh`, interpolated between probes.
double reached(const std::vector<Probe>& ps, double kmh) {
    for (size_t i = 1; i < ps.size(); ++i) {
        if (!onStraight(ps[i])) return NAN;
        if (ps[i].kmh >= kmh) {
            const Probe& a = ps[i - 1];
            const Probe& b = ps[i];
            return a.t + (b.t - a.t) * (kmh - a.kmh) / std::max(b.kmh - a.kmh, 1e-9);
        }
    }
    return NAN;
}

void straight(Game& game, const std::string& car, const fs::path& data, Figures& f) {
    const std::string script = fmt::format("at 0 key W {}\nat {} goto StraightStart\n", kStraightRun + 10.0, kGotoAt) +
                               probes(kStraightRun + 5.0);
    const std::optional<Trace> t = drive(game, car, data, script, kStraightRun + 6.0);
    if (!t) return;
    f.to50 = reached(t->probes, 50.0);
    f.to100 = reached(t->probes, 100.0);
    double top = 0.0;
    for (const Probe& p : t->probes) {
        if (!onStraight(p) || p.z > kStraightNorthZ - 20.0 || p.t > kStraightRun) break;
        top = std::max(top, p.kmh);
    }
    f.topSpeed = top;
    if (std::isnan(f.to100)) return;

    // The gas held up to just past 100 km/h, then the brake (S, which brakes while the car rolls forwards).
    const double brakeAt = t->playing + f.to100 + kBrakeAfter;
    const std::string brakeScript =
        fmt::format("at 0 key W {:.2f}\nat {} goto StraightStart\nat {:.2f} key S 15\n", brakeAt, kGotoAt, brakeAt) +
        probes(brakeAt + 15.0);
    const std::optional<Trace> b = drive(game, car, data, brakeScript, brakeAt + 16.0);
    if (!b) return;
    const double braking = brakeAt - b->playing;
    double from = NAN;
    for (size_t i = 1; i < b->probes.size(); ++i) {
        const Probe& p = b->probes[i];
        if (p.t < braking) continue;
        if (!onStraight(p)) return;
        if (std::isnan(from) && p.kmh <= 100.0) {
            const Probe& a = b->probes[i - 1];
            const double share = (a.kmh - 100.0) / std::max(a.kmh - p.kmh, 1e-9);
            from = a.z + (p.z - a.z) * share;
        }
        if (!std::isnan(from) && p.kmh <= 0.2) {
            f.stop = p.z - from;
            return;
        }
    }
}

void handbrakeTurn(Game& game, const std::string& car, const fs::path& data, Figures& f) {
    // The time to 45 km/h on the pad, the gas held from the start, then the turn from there.
    const std::string accel =
        fmt::format("at 0 key W 12\nat {} goto SkidpadStart\n", kGotoAt) + probes(kGotoAt + 12.0);
    const std::optional<Trace> a = drive(game, car, data, accel, kGotoAt + 12.5);
    if (!a) return;
    double at = NAN;
    for (const Probe& p : a->probes) {
        if (p.kmh >= kHandbrakeKmh) {
            at = p.t;
            break;
        }
    }
    if (std::isnan(at)) return;
    const double turnAt = a->playing + at;
    const std::string script = fmt::format("at 0 key W {:.2f}\nat {} goto SkidpadStart\nat {:.2f} key A {}\n"
                                           "at {:.2f} key Space {}\n",
                                           turnAt + 3.0, kGotoAt, turnAt, kHandbrakeHold + 1.0, turnAt,
                                           kHandbrakeHold) +
                               probes(turnAt + 3.0);
    const std::optional<Trace> t = drive(game, car, data, script, turnAt + 3.5);
    if (!t) return;
    const double start = turnAt - t->playing;
    double half = 0.0, whole = 0.0;
    for (const Probe& p : t->probes) {
        if (p.t < start) continue;
        if (p.t <= start + 0.5 + 1e-9) half = std::max(half, p.slip);
        if (p.t <= start + 1.0 + 1e-9) whole = std::max(whole, p.slip);
    }
    f.slide05 = half;
    f.slide = whole;
}

// (m/s and m/s²) the velocity and the acceleration in the ground plane at probe i, by central differences.
struct Motion {
    double vx, vz, ax, az;
};
Motion motionAt(const std::vector<Probe>& ps, size_t i) {
    const auto v = [&](size_t j, double& x, double& z) {
        x = (ps[j + 1].x - ps[j - 1].x) / (2 * kFrame);
        z = (ps[j + 1].z - ps[j - 1].z) / (2 * kFrame);
    };
    Motion m{};
    double x0, z0, x1, z1;
    v(i, m.vx, m.vz);
    v(i - 1, x0, z0);
    v(i + 1, x1, z1);
    m.ax = (x1 - x0) / (2 * kFrame);
    m.az = (z1 - z0) / (2 * kFrame);
    return m;
}

// (m) the radius of the path from `from` seconds on: one over its mean curvature while it moves.
double pathRadius(const std::vector<Probe>& ps, double from) {
    double sum = 0.0;
    int n = 0;
    for (size_t i = 2; i + 2 < ps.size(); ++i) {
        if (ps[i].t < from) continue;
        const Motion m = motionAt(ps, i);
        const double v = std::hypot(m.vx, m.vz);
        if (v < 1.5) continue;
        sum += std::fabs(m.vx * m.az - m.vz * m.ax) / (v * v * v);
        ++n;
    }
    return n > 20 && sum > 0.0 ? n / sum : NAN;
}

void skidpad(Game& game, const std::string& car, const fs::path& data, Figures& f) {
    // The tilt that puts the car on the painted circle at walking pace: a
    // slow lap with a trial tilt (one tap of gas, then rolling), scaled.
    std::string trial = fmt::format("at {} goto SkidpadStart\nat {} tilt {}\nat 3 key W 1\n", kGotoAt, kGotoAt,
                                    kSkidpadTilt);
    trial += probes(8.0);
    const std::optional<Trace> c = drive(game, car, data, trial, 8.5);
    if (!c) return;
    const double radius = pathRadius(c->probes, 3.5);
    const double tilt =
        std::isnan(radius) ? kSkidpadTilt : std::clamp(kSkidpadTilt * radius / kSkidpadRadius, 2.0, 24.0);
    // Then that tilt held, a steady left lock, and the gas in short taps, so
    // that the speed rises slowly round the circle until the tyres let go.
    std::string script = fmt::format("at {} goto SkidpadStart\nat {} tilt {:.2f}\n", kGotoAt, kGotoAt, tilt);
    for (double t = 3.0; t < kSkidpadRun; t += 0.8) script += fmt::format("at {:.2f} key W 0.2\n", t);
    script += probes(kSkidpadRun);
    const std::optional<Trace> t = drive(game, car, data, script, kSkidpadRun + 0.5);
    if (!t) return;
    const std::vector<Probe>& ps = t->probes;
    // The lateral acceleration from the path: |v × a| / |v|, by central differences.
    std::vector<double> lat(ps.size(), NAN);
    for (size_t i = 2; i + 2 < ps.size(); ++i) {
        if (!onPad(ps[i - 2]) || !onPad(ps[i + 2]) || ps[i].slip > 15.0 || ps[i].grounded < 3) continue;
        const Motion m = motionAt(ps, i);
        const double v = std::hypot(m.vx, m.vz);
        if (v < 3.0) continue;
        lat[i] = std::fabs(m.vx * m.az - m.vz * m.ax) / v;
    }
    // The best mean over a second in which every frame counted.
    const size_t window = static_cast<size_t>(1.0 / kFrame);
    double best = 0.0;
    for (size_t i = 0; i + window <= lat.size(); ++i) {
        double sum = 0.0;
        bool whole = true;
        for (size_t j = i; j < i + window && whole; ++j) {
            whole = !std::isnan(lat[j]);
            sum += whole ? lat[j] : 0.0;
        }
        if (whole) best = std::max(best, sum / static_cast<double>(window) / kGravity);
    }
    f.lateral = best;
}

// --- set-ups: the garage's four paid upgrades, each alone and all four in full ---

struct Setup {
    const char* name;
    bool engine, turbo, brakes, transmission;
};
constexpr Setup kSetups[] = {
    {"stock", false, false, false, false},  {"engine", true, false, false, false},
    {"turbo", false, true, false, false},   {"brakes", false, false, true, false},
    {"transmission", false, false, false, true}, {"full", true, true, true, true},
};

// A data folder with the set-up bought in full for the car (as the garage stores a full bar).
std::optional<fs::path> prepare(Game& game, const game::CarDataHolder& car, const Setup& setup) {
    const fs::path dir = game.work / "setups" / (car.carName + "-" + setup.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::pair<std::string, float>> values;
    const auto buy = [&](const char* physicsKey, const char* barKey, float value) {
        values.emplace_back(car.carName + physicsKey, value);
        values.emplace_back(car.carName + barKey, 1.0f);
    };
    if (setup.engine) buy("engine_power", "_enginePower", car.enginePowerMinMax.max);
    if (setup.turbo) buy("turbo_power", "_turboPower", car.turboPowerMinMax.max);
    if (setup.brakes) buy("brakes_power", "_brakesPower", car.brakesPowerMinMax.max);
    if (setup.transmission) buy("transmission_power", "_transmissionPower", car.transmissionPowerMinMax.max);
    // The skidpad steers by tilt: the tilt control type (the keys still steer in it).
    // (A first start would store the default control type over it.)
    std::vector<std::vector<std::string>> sets = {{"player_first_run", "int", "1"}, {"ControlType", "string", "Gyro"}};
    for (const auto& [k, v] : values) sets.push_back({k, "float", fmt::format("{}", v)});
    for (const std::vector<std::string>& s : sets) {
        if (!run({game.path, "prefs", "set", s[0], s[1], s[2], "--data-dir", dir.string()})) {
            std::fprintf(stderr, "drivewright_handling: prefs set %s failed\n", s[0].c_str());
            return std::nullopt;
        }
    }
    return dir;
}

// --- the table and the targets ---

std::string cell(double v, const char* format) { return std::isnan(v) ? "–" : fmt::format(fmt::runtime(format), v); }

Json number(double v) { return std::isnan(v) ? Json(nullptr) : Json(std::round(v * 1000.0) / 1000.0); }

// The class a car's 0–100 km/h is held to by its showroom speed, and the limit (s).
int speedClass(float speed) { return speed >= 180.0f ? 0 : speed >= 110.0f ? 1 : 2; }
constexpr double kClassLimit[] = {4.0, 5.5, 8.0};
constexpr double kStopLimit = 45.0;  // (m) 100–0 km/h
// How much worse another figure may get with an upgrade before it counts as markedly worse.
constexpr double kWorseTime = 1.05, kWorseStop = 1.05, kWorseTop = 0.97;

struct Checks {
    std::vector<std::string> lines;
    int missed = 0;
    void check(bool ok, const std::string& what) {
        lines.push_back(fmt::format("- {} {}", ok ? "ok" : "MISSED", what));
        if (!ok) ++missed;
    }
};

bool shorter(double a, double b) { return !std::isnan(a) && !std::isnan(b) && a < b; }

}  // namespace

int main(int argc, char** argv) {
    Game game;
    fs::path out = "build/bench.json";
    std::string markdown;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--game" && hasValue) {
            game.path = argv[++i];
        } else if (a == "--out" && hasValue) {
            out = argv[++i];
        } else if (a == "--markdown" && hasValue) {
            markdown = argv[++i];
        } else if (a == "--cars" && hasValue) {
            std::stringstream list(argv[++i]);
            for (std::string name; std::getline(list, name, ',');) only.push_back(name);
        } else {
            std::fprintf(stderr,
                         "usage: drivewright_handling [--game PATH] [--out FILE] [--markdown FILE] [--cars A,B,...]\n");
            return 2;
        }
    }
    if (game.path.empty()) {
        // Beside this program in the build tree: build/<preset>/bench → build/<preset>/app.
        game.path = (fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "drivewright")
                        .string();
    }
    if (access(game.path.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "drivewright_handling: no game to run at %s (give it with --game)\n", game.path.c_str());
        return 2;
    }
    char pattern[] = "/tmp/drivewright-handling-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("drivewright_handling: mkdtemp");
        return 1;
    }
    game.work = pattern;

    std::vector<game::CarDataHolder> cars = game::defaultCarTable();
    if (!only.empty()) {
        std::erase_if(cars, [&](const game::CarDataHolder& c) {
            return std::find(only.begin(), only.end(), c.carName) == only.end();
        });
    }
    std::map<std::string, std::map<std::string, Figures>> figures;
    int failures = 0;
    for (const game::CarDataHolder& car : cars) {
        for (const Setup& setup : kSetups) {
            const std::optional<fs::path> data = prepare(game, car, setup);
            if (!data) {
                ++failures;
                continue;
            }
            Figures f;
            straight(game, car.carName, *data, f);
            handbrakeTurn(game, car.carName, *data, f);
            skidpad(game, car.carName, *data, f);
            figures[car.carName][setup.name] = f;
            std::fprintf(stderr, "%-12s %-12s 0-100 %s s, top %s km/h, stop %s m, %s g, slide %s°\n",
                         car.carName.c_str(), setup.name, cell(f.to100, "{:.2f}").c_str(),
                         cell(f.topSpeed, "{:.0f}").c_str(), cell(f.stop, "{:.1f}").c_str(),
                         cell(f.lateral, "{:.2f}").c_str(), cell(f.slide05, "{:.0f}").c_str());
        }
    }
    fs::remove_all(game.work);

    // The table, stock and in full.
    std::string table;
    table += "| car | speed | 0–50 (s) | 0–100 (s) | top speed (km/h) | 100–0 (m) | skidpad (g) "
             "| hand-brake turn, 0.5 s / 1 s (°) |\n";
    table += "|---|---|---|---|---|---|---|---|\n";
    for (const game::CarDataHolder& car : cars) {
        for (const char* setup : {"stock", "full"}) {
            const Figures& f = figures[car.carName][setup];
            table += fmt::format("| {}{} | {:.0f} | {} | {} | {} | {} | {} | {} / {} |\n", car.carName,
                                 std::string_view(setup) == "full" ? " (full)" : "", car.speed,
                                 cell(f.to50, "{:.2f}"), cell(f.to100, "{:.2f}"), cell(f.topSpeed, "{:.0f}"),
                                 cell(f.stop, "{:.1f}"), cell(f.lateral, "{:.2f}"), cell(f.slide05, "{:.0f}"),
                                 cell(f.slide, "{:.0f}"));
        }
    }

    // What each upgrade does to its own figure.
    std::string upgrades;
    upgrades += "| car | engine: 0–100 (s) | turbo: 0–100 (s) | transmission: top speed (km/h) "
                "| brakes: 100–0 (m) |\n";
    upgrades += "|---|---|---|---|---|\n";
    for (const game::CarDataHolder& car : cars) {
        auto& m = figures[car.carName];
        upgrades += fmt::format("| {} | {} → {} | {} → {} | {} → {} | {} → {} |\n", car.carName,
                                cell(m["stock"].to100, "{:.2f}"), cell(m["engine"].to100, "{:.2f}"),
                                cell(m["stock"].to100, "{:.2f}"), cell(m["turbo"].to100, "{:.2f}"),
                                cell(m["stock"].topSpeed, "{:.0f}"), cell(m["transmission"].topSpeed, "{:.0f}"),
                                cell(m["stock"].stop, "{:.1f}"), cell(m["brakes"].stop, "{:.1f}"));
    }

    Checks checks;
    for (const game::CarDataHolder& car : cars) {
        auto& m = figures[car.carName];
        const int cls = speedClass(car.speed);
        for (const char* setup : {"stock", "full"}) {
            checks.check(m[setup].to100 <= kClassLimit[cls],
                         fmt::format("{} {}: 0–100 km/h {} s, at most {} s", car.carName, setup,
                                     cell(m[setup].to100, "{:.2f}"), kClassLimit[cls]));
        }
        for (const Setup& setup : kSetups) {
            checks.check(m[setup.name].stop <= kStopLimit,
                         fmt::format("{} {}: 100–0 km/h in {} m, at most {} m", car.carName, setup.name,
                                     cell(m[setup.name].stop, "{:.1f}"), kStopLimit));
        }
        const Figures& s = m["stock"];
        checks.check(shorter(m["engine"].to100, s.to100),
                     fmt::format("{}: the engine upgrade shortens 0–100", car.carName));
        checks.check(shorter(m["turbo"].to100, s.to100), fmt::format("{}: the turbo shortens 0–100", car.carName));
        checks.check(shorter(s.topSpeed, m["transmission"].topSpeed),
                     fmt::format("{}: the transmission raises the top speed", car.carName));
        checks.check(shorter(m["brakes"].stop, s.stop), fmt::format("{}: the brakes shorten the stop", car.carName));
        // None markedly worse elsewhere.
        for (const Setup& setup : kSetups) {
            const Figures& u = m[setup.name];
            const bool ok = !(u.to100 > s.to100 * kWorseTime) && !(u.stop > s.stop * kWorseStop) &&
                            !(u.topSpeed < s.topSpeed * kWorseTop);
            if (!ok)
                checks.check(false, fmt::format("{} {}: makes another figure markedly worse", car.carName, setup.name));
        }
    }
    // Within each class, a higher speed stat never means a slower 0–100. The
    // drift car's pull is not its stats' (it pulls what keeps its rear wheels
    // spinning in a slide), so it is left out of the order.
    const auto byStats = [](const game::CarDataHolder& c) { return c.carName != "Drift"; };
    for (const game::CarDataHolder& a : cars) {
        for (const game::CarDataHolder& b : cars) {
            if (!byStats(a) || !byStats(b)) continue;
            if (speedClass(a.speed) != speedClass(b.speed) || !(a.speed > b.speed)) continue;
            const double ta = figures[a.carName]["stock"].to100, tb = figures[b.carName]["stock"].to100;
            checks.check(ta < tb,
                         fmt::format("{} (speed {:.0f}) is quicker to 100 than {} (speed {:.0f}): {} s against {} s",
                                              a.carName, a.speed, b.carName, b.speed, cell(ta, "{:.2f}"),
                                              cell(tb, "{:.2f}")));
        }
    }

    std::string report = "### Stock and fully upgraded\n\n" + table + "\n### Each upgrade on its own figure\n\n" +
                         upgrades + "\n### Targets\n\n";
    for (const std::string& line : checks.lines)
        if (line.starts_with("- MISSED")) report += line + "\n";
    if (checks.missed == 0) report += "None missed.\n";
    report += fmt::format("\n{} of {} targets met.\n", checks.lines.size() - static_cast<size_t>(checks.missed),
                          checks.lines.size());
    std::fputs(report.c_str(), stdout);
    if (!markdown.empty()) std::ofstream(markdown) << report;

    // Into the benchmark file, beside the other benchmarks' figures.
    Json doc = Json::object();
    if (std::ifstream in(out); in) {
        doc = Json::parse(in, nullptr, false);
        if (!doc.is_object()) doc = Json::object();
    }
    if (!doc.contains("context")) doc["context"] = Json::object();
    Json kept = Json::array();
    if (doc.contains("benchmarks") && doc["benchmarks"].is_array()) {
        for (const Json& b : doc["benchmarks"])
            if (!b.value("name", "").starts_with("handling/")) kept.push_back(b);
    }
    for (const game::CarDataHolder& car : cars) {
        for (const Setup& setup : kSetups) {
            const Figures& f = figures[car.carName][setup.name];
            Json b = Json::object();
            b["name"] = fmt::format("handling/{}/{}", car.carName, setup.name);
            b["run_name"] = b["name"];
            b["run_type"] = "iteration";
            b["iterations"] = 1;
            b["real_time"] = 0;
            b["cpu_time"] = 0;
            b["time_unit"] = "s";
            b["zero_to_50_s"] = number(f.to50);
            b["zero_to_100_s"] = number(f.to100);
            b["top_speed_kmh"] = number(f.topSpeed);
            b["stop_100_to_0_m"] = number(f.stop);
            b["skidpad_lateral_g"] = number(f.lateral);
            b["handbrake_turn_slip_05s_deg"] = number(f.slide05);
            b["handbrake_turn_slip_1s_deg"] = number(f.slide);
            kept.push_back(std::move(b));
        }
    }
    doc["benchmarks"] = std::move(kept);
    if (out.has_parent_path()) fs::create_directories(out.parent_path());
    std::ofstream(out) << doc.dump(2) << "\n";
    std::fprintf(stderr, "drivewright_handling: figures written to %s\n", out.c_str());
    return failures > 0 || checks.missed > 0 ? 1 : 0;
}

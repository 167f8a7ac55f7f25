// drivewright_killtest: many kill rounds of the real game (see KillRounds.h),
// half of them at a seeded random time in the run, half aimed at the frames
// where the script buys, pays, delivers, paints or tunes, a seeded random
// delay after the frame before shows in the trace. Prints the figures: the
// rounds, the kills by the moment they landed at (and for a deal whether the
// store kept it whole or had none of it), the jobs paid back at the restart,
// anything lost or half there, and the time taken. Exit status 0 when no round
// found anything wrong, 1 otherwise (the rounds' folders are kept then), 2 on
// a wrong argument.
//
// usage: drivewright_killtest [--rounds N] [--seed N] [--game FILE] [--script FILE] [--work DIR]
//                             [--aim-window-us N]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "KillRounds.h"

#ifndef DW_KILL_GAME
#error "DW_KILL_GAME must name the drivewright executable"
#endif
#ifndef DW_KILL_SCRIPT
#error "DW_KILL_SCRIPT must name the kill rounds' script"
#endif

namespace {

struct Options {
    int rounds = 200;
    std::uint64_t seed = 1;
    std::string game = DW_KILL_GAME;
    std::string script = DW_KILL_SCRIPT;
    std::string work;
    long aimWindowUs = 4000;  // (µs) an aimed kill falls this long at most after the frame before the deal shows
};

constexpr const char* kUsage =
    "usage: drivewright_killtest [--rounds N] [--seed N] [--game FILE] [--script FILE] [--work DIR] "
    "[--aim-window-us N]\n";

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "drivewright_killtest: %s needs a value\n%s", a.c_str(), kUsage);
            return false;
        }
        const std::string v = argv[++i];
        char* end = nullptr;
        if (a == "--rounds" || a == "--seed" || a == "--aim-window-us") {
            const long long n = std::strtoll(v.c_str(), &end, 10);
            if (end == v.c_str() || *end != '\0' || n < (a == "--rounds" ? 1 : 0)) {
                std::fprintf(stderr, "drivewright_killtest: %s: \"%s\" is not a whole number%s\n", a.c_str(),
                             v.c_str(), a == "--rounds" ? " of 1 or more" : " of 0 or more");
                return false;
            }
            if (a == "--rounds") o.rounds = static_cast<int>(n);
            if (a == "--seed") o.seed = static_cast<std::uint64_t>(n);
            if (a == "--aim-window-us") o.aimWindowUs = static_cast<long>(n);
        } else if (a == "--game") {
            o.game = v;
        } else if (a == "--script") {
            o.script = v;
        } else if (a == "--work") {
            o.work = v;
        } else {
            std::fprintf(stderr, "drivewright_killtest: unknown argument %s\n%s", a.c_str(), kUsage);
            return false;
        }
    }
    return true;
}

struct Tally {
    int kills = 0;
    int whole = 0;
    int notMade = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    std::string work = o.work;
    if (work.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "drivewright-killtest-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("drivewright_killtest: mkdtemp");
            return 1;
        }
        work = pattern;
    }

    const auto began = std::chrono::steady_clock::now();
    killtest::KillRounds rounds({o.game, {}, {}}, killtest::purchasesAndJobs(o.script), work);
    if (!rounds.prepare()) {
        std::fprintf(stderr, "drivewright_killtest: the reference run failed:\n");
        for (const std::string& p : rounds.problems()) std::fprintf(stderr, "  %s\n", p.c_str());
        std::fprintf(stderr, "  (files in %s)\n", work.c_str());
        return 1;
    }
    const killtest::Reference& ref = rounds.reference();
    std::printf("reference: %zu writes in %zu commits, %zu deals, %d frames, %.2f s of wall time\n", ref.writes.size(),
                ref.cuts.size() - 1, ref.transactions.size(), ref.lastFrame, ref.wallSeconds);

    std::map<killtest::Deal, std::vector<size_t>> byDeal;
    for (size_t i = 0; i < ref.transactions.size(); ++i) byDeal[ref.transactions[i].deal].push_back(i);
    std::vector<std::vector<size_t>> kinds;
    for (const auto& [deal, list] : byDeal) {
        std::printf("  %s: %zu\n", killtest::dealName(deal), list.size());
        kinds.push_back(list);
    }

    std::mt19937_64 random(o.seed);
    std::map<std::string, Tally> byMoment;
    int problems = 0, refunds = 0, random_ = 0, aimed = 0;
    for (int n = 1; n <= o.rounds; ++n) {
        killtest::KillPlan plan;
        if (n % 2 == 1) {
            std::uniform_real_distribution<double> at(0.0, ref.wallSeconds * 1.02);
            plan.delay = std::chrono::microseconds(static_cast<long long>(at(random) * 1e6));
            ++random_;
        } else {
            // A kind of deal, then one of its frames: the many frames of a slider's drag do not crowd out the rest.
            std::uniform_int_distribution<size_t> kind(0, kinds.size() - 1);
            const std::vector<size_t>& frames = kinds[kind(random)];
            std::uniform_int_distribution<size_t> which(0, frames.size() - 1);
            std::uniform_int_distribution<long> delay(0, o.aimWindowUs);
            const size_t t = frames[which(random)];
            plan = rounds.aimAtTransaction(t, std::chrono::microseconds(delay(random)));
            ++aimed;
        }
        const killtest::RoundResult r = rounds.run(n, plan);
        Tally& tally = byMoment[r.moment.kind];
        ++tally.kills;
        tally.whole += r.moment.outcome == "kept whole";
        tally.notMade += r.moment.outcome == "not made";
        refunds += r.refundedAtRestart;
        if (!r.problems.empty()) {
            ++problems;
            std::printf("round %d (%s): %s\n", n, r.moment.kind.c_str(), r.problems.front().c_str());
            for (size_t i = 1; i < r.problems.size(); ++i) std::printf("    %s\n", r.problems[i].c_str());
        }
        if (n % 50 == 0) std::fprintf(stderr, "drivewright_killtest: %d rounds\n", n);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    std::printf("\nrounds: %d (%d at a random time, %d aimed at a deal), seed %llu, %.0f s\n", o.rounds, random_, aimed,
                static_cast<unsigned long long>(o.seed), seconds);
    std::printf("| where the kill landed | kills | kept whole | not made |\n|---|---:|---:|---:|\n");
    for (const auto& [moment, t] : byMoment) {
        const bool deal = moment.rfind("at ", 0) == 0;
        std::printf("| %s | %d | %s | %s |\n", moment.c_str(), t.kills, deal ? std::to_string(t.whole).c_str() : "",
                    deal ? std::to_string(t.notMade).c_str() : "");
    }
    std::printf("jobs paid back at the restart: %d\nrounds that found something lost or half there: %d\n", refunds,
                problems);
    if (problems == 0) {
        std::error_code ec;
        std::filesystem::remove_all(work, ec);
    } else {
        std::printf("the rounds' folders are in %s\n", work.c_str());
    }
    return problems == 0 ? 0 : 1;
}

/*
 * Plays a game script, kills the game part way and checks what its store holds afterwards. prepare
 * plays the script to its end and turns the trace into the reference in m_ref: the writes in
 * order, the cuts where commits may end, and the deals. run plays the script again on a copy of
 * the starting folder, kills it by a plan and wants the store at one of the cuts, no earlier than
 * what the trace shows as saved. Both end with checkRestart, which starts the game on the same
 * folder. prepare must come first, since the rest reads m_template and m_ref.
 */
#include "KillRounds.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <thread>

#include <fmt/format.h>

namespace killtest {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRunTimeout = std::chrono::seconds(120);  // a run of the script or a restart, under the sanitizers too
constexpr const char* kNoticeText = "RefundNotice/Cover/Card/Text";  // the garage's card of a refunded job

// --- keys the checks read ---
constexpr const char* kMoney = "money";
constexpr const char* kDiamond = "diamond";
constexpr const char* kRunningJob = "running_job";
constexpr const char* kRunningJobCost = "running_job_cost";
constexpr const char* kRunningJobTitle = "running_job_title";

bool endsWith(std::string_view s, std::string_view end) { return s.size() >= end.size() && s.ends_with(end); }

// What a key holds of the player's belongings, by the key's form.
enum class Belonging { None, MoneyBar, DiamondBar, Unlock, Wheel, Job, Paint, Tuning };

// The first rule that fits wins, so a key that contains "Color" but ends in "buyed" is a Wheel.
// running_job is compared whole: running_job_cost and running_job_title fall through to None and
// do not count as a job of their own.
Belonging belongingOf(std::string_view key) {
    if (endsWith(key, "_enginePower") || endsWith(key, "_brakesPower")) return Belonging::MoneyBar;
    if (endsWith(key, "_turboPower") || endsWith(key, "_transmissionPower")) return Belonging::DiamondBar;
    if (endsWith(key, "balanceEnabled")) return Belonging::Unlock;
    if (endsWith(key, "buyed")) return Belonging::Wheel;
    if (key == kRunningJob) return Belonging::Job;
    if (key.find("Color") != std::string_view::npos) return Belonging::Paint;
    for (std::string_view s : {"_antiRoll", "_tc", "_breakeAssist", "_steeringAssist", "_suspension", "_engineBalance",
                               "_brakeBalance", "_wheelvalue", "_bodyHeightvalue", "_wheelThickvalue"})
        if (endsWith(key, s)) return Belonging::Tuning;
    return Belonging::None;
}

// A key whose value the player owns: a restart must leave it as it was.
bool isOwnership(std::string_view key) {
    // Job is left out because a restart pays a running job back and so changes its key. Paint and
    // Tuning are not compared across a restart either.
    const Belonging b = belongingOf(key);
    return b == Belonging::MoneyBar || b == Belonging::DiamondBar || b == Belonging::Unlock || b == Belonging::Wheel;
}

// A string counts as 0, so in findDeals a change from one string to another is no gain and no
// charge.
double number(const Value& v) {
    switch (v.type) {
        case Value::Type::Int: return static_cast<double>(v.i);
        case Value::Type::Float: return v.f;
        case Value::Type::String: return 0.0;
    }
    return 0.0;
}

// An empty result keeps an absent key apart from one that holds 0. Two absent keys compare equal,
// which the comparisons of two stores rely on.
std::optional<Value> lookup(const StoreState& s, const std::string& key) {
    auto it = s.find(key);
    if (it == s.end()) return std::nullopt;
    return it->second;
}

// The fallback stands in for an absent key and also for one that holds a float or a string.
std::int64_t intOf(const StoreState& s, const std::string& key, std::int64_t fallback) {
    const std::optional<Value> v = lookup(s, key);
    return v && v->type == Value::Type::Int ? v->i : fallback;
}

std::string shown(const std::optional<Value>& v) { return v ? v->text() : "absent"; }

// The keys where the store differs from a state, at most `most` of them, for messages.
std::string differences(const StoreState& have, const StoreState& want, size_t most) {
    // The keys of both sides go into one sorted set, so a key that only one store has is seen too
    // and the message comes out in a steady order.
    std::set<std::string> keys;
    for (const auto& [k, v] : have) keys.insert(k);
    for (const auto& [k, v] : want) keys.insert(k);
    std::string out;
    size_t n = 0;
    for (const std::string& k : keys) {
        const std::optional<Value> a = lookup(have, k);
        const std::optional<Value> b = lookup(want, k);
        if (a == b) continue;
        // Only the difference after the last one allowed leads here: with most at 6, six are
        // written out and the seventh becomes the ellipsis.
        if (++n > most) {
            out += ", …";
            break;
        }
        out += fmt::format("{}{} holds {} where the game had {}", out.empty() ? "" : ", ", k, shown(a), shown(b));
    }
    return out;
}

// The first loop counts keys that b lacks or holds otherwise, the second only keys that a lacks,
// so no key counts twice. With a = {x:1, y:2} and b = {y:3, z:4} the result is 2 + 1 = 3.
size_t countDifferences(const StoreState& a, const StoreState& b) {
    size_t n = 0;
    for (const auto& [k, v] : a) {
        auto it = b.find(k);
        n += it == b.end() || !(it->second == v);
    }
    for (const auto& [k, v] : b) n += a.find(k) == a.end();
    return n;
}


std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Reads the numbers waitFor answers: -1 is the time-out, and 137 is 128 + 9, an end by signal 9.
std::string statusText(int status) {
    if (status < 0) return "did not end in time";
    if (status > 128) return fmt::format("ended by signal {}", status - 128);
    return fmt::format("exit status {}", status);
}

}  // namespace

// --- the trace ---

std::vector<nlohmann::json> readTraceLines(const fs::path& file, int* bad) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buf;
    buf << in.rdbuf();
    const std::string text = buf.str();
    std::vector<nlohmann::json> events;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) break;  // cut short by the kill
        // The last argument turns parse exceptions off. A broken line then comes back as a
        // discarded value, which is not an object and is counted as bad below.
        nlohmann::json e = nlohmann::json::parse(text.begin() + static_cast<std::ptrdiff_t>(at),
                                                 text.begin() + static_cast<std::ptrdiff_t>(end), nullptr, false);
        // Events are objects, so a line that is valid JSON of another kind, such as a bare number,
        // counts as bad as well.
        if (e.is_object()) {
            events.push_back(std::move(e));
        } else if (bad) {
            ++*bad;
        }
        at = end + 1;
    }
    return events;
}

namespace {

// The frame number in the line if it has one, read without parsing the whole line.
std::optional<int> frameOfLine(std::string_view line) {
    // Expects the key with no blank before the number; the 8 added below is the length of the text
    // searched for. A line with "frame":12, gives 12, while a negative number or any other value
    // gives nothing.
    const size_t at = line.find("\"frame\":");
    if (at == std::string_view::npos) return std::nullopt;
    int frame = 0;
    size_t i = at + 8;
    if (i >= line.size() || line[i] < '0' || line[i] > '9') return std::nullopt;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) frame = frame * 10 + (line[i] - '0');
    return frame;
}

// Follows a trace file as the game writes it, a line at a time.
class TraceFollower {
public:
    explicit TraceFollower(fs::path file) : m_file(std::move(file)) {}
    // The highest frame among the lines written so far.
    int lastFrame() {
        // The game may not have created the file yet, so opening is tried again on each call;
        // until it succeeds the answer stays at -1.
        if (m_fd < 0) m_fd = open(m_file.c_str(), O_RDONLY);
        if (m_fd < 0) return m_last;
        char buf[65536];
        for (;;) {
            const ssize_t n = read(m_fd, buf, sizeof buf);
            // A read of 0 bytes is only the end of the file for now. The descriptor keeps its
            // position, so the next call goes on with what the game has appended since.
            if (n <= 0) break;
            m_pending.append(buf, static_cast<size_t>(n));
        }
        size_t at = 0;
        // Only lines closed by a newline are looked at. When the loop ends, at stands just past
        // the last newline.
        for (size_t end; (end = m_pending.find('\n', at)) != std::string::npos; at = end + 1) {
            if (const std::optional<int> f = frameOfLine(std::string_view(m_pending).substr(at, end - at)))
                m_last = std::max(m_last, *f);
        }
        // Drops the finished lines and keeps the unfinished tail, which a later call completes.
        // Without this each call would scan the whole trace again.
        m_pending.erase(0, at);
        return m_last;
    }
    ~TraceFollower() {
        if (m_fd >= 0) close(m_fd);
    }

private:
    fs::path m_file;
    int m_fd = -1;
    std::string m_pending;
    // -1 until a line with a frame is seen. That lies below a watch frame of 0, so an aimed round
    // waits at least for the first traced frame.
    int m_last = -1;
};

// What a trace tells, as far as it goes: for a killed run this is only the beginning of the game's
// writes, and ended stays false.
struct Parsed {
    std::vector<Write> writes;
    std::vector<size_t> savedAt;  // for each `saved` event, the number of writes before it
    int lastFrame = -1;
    bool ended = false;  // the `end` event is there
    std::string error;
};

Parsed parseTrace(const std::vector<nlohmann::json>& events) {
    Parsed p;
    for (const nlohmann::json& e : events) {
        // An event without a frame counts as -1 and so leaves lastFrame as it was.
        const int frame = e.value("frame", -1);
        p.lastFrame = std::max(p.lastFrame, frame);
        const std::string type = e.value("type", "");
        if (type == "prefs") {
            const std::optional<Value> v = Value::fromJson(e.value("value", nlohmann::json()));
            if (!v) {
                // The event is left out of the writes, which shifts the index of those after it.
                // Both callers therefore look at error: prepare gives up on such a trace, and run
                // reports it.
                p.error = "a prefs event without a value: " + e.dump();
                continue;
            }
            p.writes.push_back({frame, e.value("key", ""), *v});
        } else if (type == "saved") {
            // After three prefs events this records 3, meaning that writes 0 to 2 are in the store
            // by then.
            p.savedAt.push_back(p.writes.size());
        } else if (type == "end") {
            p.ended = true;
        }
    }
    return p;
}

}  // namespace

// --- the scenario ---

Scenario purchasesAndJobs(const fs::path& script) {
    Scenario s;
    s.script = script;
    auto integer = [](std::int64_t v) {
        Value out;
        out.i = v;
        return out;
    };
    // Past the first race, so that the intro goes to the garage; money and
    // diamonds for every purchase of the script.
    s.startingStore = {{"_firstRace_", integer(0)}, {kMoney, integer(60000)}, {kDiamond, integer(300)}};
    return s;
}

const char* dealName(Deal deal) {
    switch (deal) {
        case Deal::MoneyUpgrade: return "an upgrade paid in money";
        case Deal::DiamondUpgrade: return "an upgrade paid in diamonds";
        case Deal::BalanceUnlock: return "a balance unlocked";
        case Deal::DiskOrTyre: return "a disk or tyre bought";
        case Deal::JobTaken: return "a job taken";
        case Deal::JobDelivered: return "a job delivered";
        case Deal::PaintStored: return "paint stored";
        case Deal::Tuning: return "tuning values stored";
    }
    return "?";
}

// --- the reference ---

KillRounds::KillRounds(Game game, Scenario scenario, fs::path workDir)
    : m_game(std::move(game)), m_scenario(std::move(scenario)), m_work(std::move(workDir)) {}

// Lets the game build its own starting store, one "prefs set" run for each key, and stops at the
// first that fails. The keys thus get there by the game's own code and in its own format.
bool KillRounds::makeStartingFolder(const fs::path& dataDir) {
    for (const auto& [key, value] : m_scenario.startingStore) {
        const char* type = value.type == Value::Type::Int     ? "int"
                           : value.type == Value::Type::Float ? "float"
                                                              : "string";
        const std::string text = value.type == Value::Type::String ? value.s : value.text();
        // Each run empties the two output files first, so after a failure prefs.err holds the
        // message of the key that failed.
        const Child c = spawn(m_game, {"prefs", "set", key, type, text, "--data-dir", dataDir.string()},
                              m_work / "prefs.out", m_work / "prefs.err");
        if (c.pid < 0) {
            m_problems.push_back(c.error);
            return false;
        }
        const int status = waitFor(c.pid, kRunTimeout);
        if (status != 0) {
            m_problems.push_back(fmt::format("prefs set {} failed ({}): {}", key, statusText(status),
                                             firstLine(m_work / "prefs.err")));
            return false;
        }
    }
    return true;
}

namespace {

// The deals of one frame's writes, judged against the state before the frame;
// a charge without what it paid for, or a paid thing without its charge, is a
// ledger problem.
void findDeals(Reference& ref, size_t begin, size_t end, const StoreState& before, const StoreState& after) {
    // The range must not be empty. The cuts see to that: each is greater than the one before it.
    const int frame = ref.writes[begin].frame;
    // An absent key counts as 0, so a bar first written as 3 has grown by 3, and money going from
    // 60000 to 58500 is a change of -1500.
    const auto change = [&](const std::string& key) {
        const std::optional<Value> a = lookup(before, key);
        const std::optional<Value> b = lookup(after, key);
        return (b ? number(*b) : 0.0) - (a ? number(*a) : 0.0);
    };
    const double money = change(kMoney);
    const double diamonds = change(kDiamond);
    std::set<Belonging> gained;   // paid kinds that grew in this frame
    std::set<Belonging> touched;  // every kind written with a new value
    std::set<std::string> keys;
    // A key written several times in the frame is judged once, by its value before and after. One
    // that ends where it began is skipped below and touches nothing.
    for (size_t i = begin; i < end; ++i) keys.insert(ref.writes[i].key);
    for (const std::string& key : keys) {
        if (lookup(before, key) == lookup(after, key)) continue;
        const Belonging b = belongingOf(key);
        touched.insert(b);
        if (b == Belonging::MoneyBar || b == Belonging::DiamondBar) {
            // A bar that goes down is touched but not gained, so it makes no deal.
            if (change(key) > 0.0) gained.insert(b);
        } else if (b == Belonging::Unlock || b == Belonging::Wheel || b == Belonging::Job) {
            const std::optional<Value> v = lookup(after, key);
            // Any change to a value other than 0 is a gain. A job key that goes to 0 is touched
            // without being gained, and that is how a delivery is told from a job taken.
            if (v && number(*v) != 0.0) gained.insert(b);
        }
    }
    // All deals of a frame share its whole range of writes, since the frame is committed as one: a
    // deal is kept only if the store has reached end.
    auto add = [&](Deal d) { ref.transactions.push_back({d, frame, begin, end}); };
    const bool paid = money < 0.0 || diamonds < 0.0;
    if (gained.count(Belonging::MoneyBar)) add(Deal::MoneyUpgrade);
    if (gained.count(Belonging::DiamondBar)) add(Deal::DiamondUpgrade);
    if (gained.count(Belonging::Unlock)) add(Deal::BalanceUnlock);
    // A wheel key set without a charge is neither a deal nor a ledger problem, which is why Wheel
    // is also missing from chargedThing below.
    if (gained.count(Belonging::Wheel) && paid) add(Deal::DiskOrTyre);
    if (gained.count(Belonging::Job)) add(Deal::JobTaken);
    if (touched.count(Belonging::Job) && !gained.count(Belonging::Job)) add(Deal::JobDelivered);
    if (touched.count(Belonging::Paint)) add(Deal::PaintStored);
    // Tuning values written in a frame that also takes a payment are not listed as a deal of their
    // own.
    if (touched.count(Belonging::Tuning) && !paid) add(Deal::Tuning);

    // Every charge pays for something of this frame; every paid thing is charged in it.
    const bool bought = gained.count(Belonging::MoneyBar) || gained.count(Belonging::DiamondBar) ||
                        gained.count(Belonging::Unlock) || gained.count(Belonging::Wheel) ||
                        gained.count(Belonging::Job);
    // Paint and tuning do not count as bought, so a frame that takes money and stores only those
    // is reported.
    if (paid && !bought)
        ref.ledgerProblems.push_back(fmt::format("frame {}: {} money and {} diamonds taken with nothing bought in it",
                                                 frame, std::llround(-money), std::llround(-diamonds)));
    const bool chargedThing = gained.count(Belonging::MoneyBar) || gained.count(Belonging::DiamondBar) ||
                              gained.count(Belonging::Unlock) || gained.count(Belonging::Job);
    if (chargedThing && !paid)
        ref.ledgerProblems.push_back(fmt::format("frame {}: a paid upgrade, unlock or job without its charge", frame));
    // The check above accepts either currency. This one and the next tie each bar to its own: a
    // money bar that grew while only diamonds fell passes above and is caught here.
    if (gained.count(Belonging::MoneyBar) && money >= 0.0)
        ref.ledgerProblems.push_back(fmt::format("frame {}: an upgrade paid in money without its charge", frame));
    if (gained.count(Belonging::DiamondBar) && diamonds >= 0.0)
        ref.ledgerProblems.push_back(fmt::format("frame {}: an upgrade paid in diamonds without its charge", frame));
}

}  // namespace

bool KillRounds::prepare() {
    std::error_code ec;
    fs::remove_all(m_work, ec);
    fs::create_directories(m_work, ec);
    if (ec) {
        m_problems.push_back(fmt::format("cannot make {}: {}", m_work.string(), ec.message()));
        return false;
    }
    m_template = m_work / "start";
    if (!makeStartingFolder(m_template)) return false;
    const StoreRead start = readStore(m_template, m_work / "scratch");
    if (!start.read) {
        m_problems.push_back("the starting store: " + start.error);
        return false;
    }
    // The initial state is read back from the store instead of taken from the scenario, so
    // whatever else the game put there is part of it. Each later comparison builds on this state.
    m_ref.initial = start.rows;

    // The reference run, played to its end, and a few more for its time: the
    // quickest (the others shared the machine with more) is the run's length
    // the random kills fall within.
    const auto playToEnd = [&](const fs::path& dir) -> std::optional<double> {
        // Every run plays on its own copy of the starting folder, so m_template stays as it was
        // made for the rounds to come.
        fs::create_directories(dir, ec);
        fs::copy(m_template, dir / "data", fs::copy_options::recursive, ec);
        // The clock starts after the copying, so the length covers only the game's process from
        // its start to its end.
        const auto began = Clock::now();
        const Child c = spawn(m_game,
                              {"--headless", "--data-dir", (dir / "data").string(), "--script",
                               m_scenario.script.string(), "--trace", (dir / "trace.jsonl").string()},
                              dir / "out.txt", dir / "err.txt");
        if (c.pid < 0) {
            m_problems.push_back(c.error);
            return std::nullopt;
        }
        const int status = waitFor(c.pid, kRunTimeout);
        if (status != 0) {
            m_problems.push_back(fmt::format("the reference run failed ({}): {}", statusText(status),
                                             firstLine(dir / "err.txt")));
            return std::nullopt;
        }
        return std::chrono::duration<double>(Clock::now() - began).count();
    };
    const fs::path dir = m_work / "reference";
    const fs::path trace = dir / "trace.jsonl";
    std::optional<double> seconds = playToEnd(dir);
    if (!seconds) return false;
    m_ref.wallSeconds = *seconds;
    // These runs give nothing but their time, and their folders are removed again; the trace comes
    // from the first run. With 4.2, 3.9 and 4.5 seconds the length becomes 3.9.
    for (int n = 1; n <= m_scenario.timingRuns; ++n) {
        const fs::path again = m_work / fmt::format("timing-{}", n);
        seconds = playToEnd(again);
        if (!seconds) return false;
        m_ref.wallSeconds = std::min(m_ref.wallSeconds, *seconds);
        fs::remove_all(again, ec);
    }
    int bad = 0;
    const std::vector<nlohmann::json> events = readTraceLines(trace, &bad);
    const Parsed parsed = parseTrace(events);
    // The reference has to be whole, because the rounds are compared with it write by write. A
    // missing end event means that the trace stops short.
    if (bad > 0 || !parsed.error.empty() || !parsed.ended) {
        m_problems.push_back(fmt::format("the reference trace is not whole: {} bad lines, {}{}", bad, parsed.error,
                                         parsed.ended ? "" : " no end event"));
        return false;
    }
    for (const nlohmann::json& e : events) {
        // Noted without returning, so that the later checks can add their findings; any problem
        // makes prepare answer false at the end.
        if (e.value("type", "") == "error") m_problems.push_back("the script went astray: " + e.dump());
        if (e.value("type", "") == "scene" && e.value("action", "") == "load") {
            // Only the first load of each scene counts; a negative frame means that it has not
            // been seen yet.
            if (e.value("name", "") == "garage" && m_ref.garageFrame < 0) m_ref.garageFrame = e.value("frame", 0);
            if (e.value("name", "") == "game" && m_ref.drivingFrame < 0) m_ref.drivingFrame = e.value("frame", 0);
        }
        const int f = e.value("frame", -1);
        // Each frame is kept once. Comparing with the last entry is enough as long as the trace
        // runs in frame order, and the searches for an earlier frame need that order too.
        if (f >= 0 && (m_ref.eventFrames.empty() || m_ref.eventFrames.back() != f)) m_ref.eventFrames.push_back(f);
    }
    m_ref.writes = parsed.writes;
    m_ref.lastFrame = parsed.lastFrame;

    // Commits end where a frame's writes end; the shutdown (the scenes torn
    // down after the last frame, their writes saved as the store closes)
    // begins at the first scene unloaded in the last frame.
    size_t teardown = m_ref.writes.size();
    {
        size_t writesSoFar = 0;
        for (const nlohmann::json& e : events) {
            if (e.value("type", "") == "prefs") ++writesSoFar;
            if (e.value("frame", -1) == m_ref.lastFrame && e.value("type", "") == "scene" &&
                e.value("action", "") == "unload") {
                // The number of writes before the unload is the index of the first write of the
                // shutdown. If no scene is unloaded in the last frame, teardown stays at the size
                // and adds no cut of its own.
                teardown = writesSoFar;
                break;
            }
        }
    }
    // A cut of n stands for the state after the first n writes, so 0 is the untouched starting
    // store. Writes of frames 3, 3, 5, 5 with teardown at 3 give the cuts 0, 2, 3 and 4.
    m_ref.cuts.push_back(0);
    for (size_t i = 1; i < m_ref.writes.size(); ++i)
        if (m_ref.writes[i].frame != m_ref.writes[i - 1].frame || i == teardown) m_ref.cuts.push_back(i);
    if (m_ref.cuts.back() != m_ref.writes.size()) m_ref.cuts.push_back(m_ref.writes.size());

    // The deals, frame by frame, and the ledger.
    StoreState state = m_ref.initial;
    // Goes from cut to cut and carries the state along, so each group is judged against what the
    // groups before it left. The last state is compared with the real store below.
    for (size_t k = 0; k + 1 < m_ref.cuts.size(); ++k) {
        const size_t begin = m_ref.cuts[k], end = m_ref.cuts[k + 1];
        StoreState after = state;
        for (size_t i = begin; i < end; ++i) after[m_ref.writes[i].key] = m_ref.writes[i].value;
        findDeals(m_ref, begin, end, state, after);
        state = std::move(after);
    }
    for (const std::string& p : m_ref.ledgerProblems) m_problems.push_back("ledger: " + p);

    // What the store holds at the end is what the trace says was written.
    const StoreRead end = readStore(dir / "data", m_work / "scratch");
    if (!end.read || end.integrity != "ok") {
        m_problems.push_back("the reference's store: " + (end.read ? end.integrity : end.error));
        return false;
    }
    m_ref.final = end.rows;
    if (end.rows != state)
        m_problems.push_back("the reference's store is not what its trace wrote: " + differences(end.rows, state, 6));

    // And the next start after a run that ended normally.
    bool refunded = false;
    // This plays on in the reference's own folder and may change its store, so it has to come
    // after the store was read and compared.
    for (const std::string& p : checkRestart(dir / "data", end.rows, dir, &refunded))
        m_problems.push_back("restart after the reference: " + p);
    if (m_problems.empty()) fs::remove_all(dir, ec);
    return m_problems.empty();
}

// occurrence counts from 0, so 1 picks the second deal of this kind. The result is empty when the
// script makes fewer of them, which lets a caller go through the occurrences until none is left.
std::optional<KillPlan> KillRounds::aimAt(Deal deal, size_t occurrence, std::chrono::microseconds delay) const {
    size_t seen = 0;
    for (size_t i = 0; i < m_ref.transactions.size(); ++i) {
        if (m_ref.transactions[i].deal != deal) continue;
        if (seen++ == occurrence) return aimAtTransaction(i, delay);
    }
    return std::nullopt;
}

KillPlan KillRounds::aimAtTransaction(size_t index, std::chrono::microseconds delay) const {
    const Transaction& t = m_ref.transactions.at(index);
    KillPlan plan;
    plan.kind = KillPlan::Kind::Aimed;
    plan.delay = delay;
    plan.aimedAt = t.deal;
    // The last frame before the deal's that shows in the trace.
    plan.watchFrame = 0;
    // The frames ascend, so the last one that passes is the nearest before the deal. With events
    // in frames 10, 14 and 20 and the deal in 20, the round watches for 14; with no earlier event
    // it stays at 0.
    for (int f : m_ref.eventFrames)
        if (f < t.frame) plan.watchFrame = f;
    return plan;
}

// --- a round ---

RoundResult KillRounds::run(int n, const KillPlan& plan) {
    RoundResult result;
    const auto began = Clock::now();
    // The number names the folder, so a round run again under the same number replaces what the
    // earlier one left.
    const fs::path dir = m_work / fmt::format("round-{}", n);
    const fs::path data = dir / "data";
    const fs::path trace = dir / "trace.jsonl";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    fs::copy(m_template, data, fs::copy_options::recursive, ec);
    auto fail = [&](std::string what) { result.problems.push_back(std::move(what)); };

    // Play and kill.
    const Child c = spawn(m_game,
                          {"--headless", "--data-dir", data.string(), "--script", m_scenario.script.string(), "--trace",
                           trace.string()},
                          dir / "out.txt", dir / "err.txt");
    if (c.pid < 0) {
        fail(c.error);
        return result;
    }
    // Stays empty while the game runs. Once exited has filled it the child is reaped and its pid
    // may pass to another process, so the kill below happens only while it is empty.
    std::optional<int> status;
    if (plan.kind == KillPlan::Kind::Aimed) {
        TraceFollower follower(trace);
        const auto deadline = Clock::now() + kRunTimeout;
        // Waits until the trace shows the watched frame, the game ends or the time runs out. In
        // the last case the round still goes on to the delay and the kill.
        while (follower.lastFrame() < plan.watchFrame && !(status = exited(c.pid)) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    if (!status) {
        // The delay counts from the sight of the watched frame in an aimed round, and otherwise
        // from just after the start of the process.
        const auto at = Clock::now() + plan.delay;
        while (Clock::now() < at && !(status = exited(c.pid))) {
            const auto left = at - Clock::now();
            // Sleeps in short steps to notice a game that ends by itself, and asks for no more
            // than the time left, so that the kill comes close to its moment.
            std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::microseconds(200)));
        }
    }
    if (!status) {
        kill(c.pid, SIGKILL);
        status = waitFor(c.pid, kRunTimeout);
        // The game can end between the last poll and the signal. Its status is then its own and
        // not 137, and with status 0 the round counts as a normal end instead of a kill.
        result.killed = *status == 128 + SIGKILL;
        if (!result.killed && *status != 0) fail("the game ended before the kill with " + statusText(*status));
    } else if (*status != 0) {
        fail("the game ended by itself with " + statusText(*status) + ": " + firstLine(dir / "err.txt"));
    }

    // What the killed run's trace says was written and saved.
    int bad = 0;
    const Parsed parsed = parseTrace(readTraceLines(trace, &bad));
    result.lastTracedFrame = parsed.lastFrame;
    if (bad > 0) fail(fmt::format("{} lines of the trace are not JSON", bad));
    if (!parsed.error.empty()) fail(parsed.error);
    if (parsed.writes.size() > m_ref.writes.size()) fail("the killed run wrote more than the reference");
    // Only the writes that both runs have are compared, by key and value; the frame is not looked
    // at. The first mismatch ends the loop, as the writes after it would mostly repeat the same
    // news.
    for (size_t i = 0; i < std::min(parsed.writes.size(), m_ref.writes.size()); ++i) {
        const Write& w = parsed.writes[i];
        if (w.key != m_ref.writes[i].key || !(w.value == m_ref.writes[i].value)) {
            fail(fmt::format("the run went otherwise than the reference: write {} is {} = {}, not {} = {}", i, w.key,
                             w.value.text(), m_ref.writes[i].key, m_ref.writes[i].value.text()));
            break;
        }
    }
    // Everything written before the last frame the trace shows was saved
    // before that frame began; a `saved` event says so of what precedes it.
    size_t saved = 0;
    // With writes in frames 3, 3 and 5 and a last frame of 5 this counts 2. A saved event after
    // the third write raises it to 3 in the next line.
    for (const Write& w : parsed.writes) saved += w.frame < parsed.lastFrame;
    if (!parsed.savedAt.empty()) saved = std::max(saved, parsed.savedAt.back());
    // A game that ended normally has closed its store, so the whole reference must be there, the
    // writes of the shutdown included.
    if (!result.killed && parsed.ended) saved = m_ref.writes.size();

    // The store: sound, and at one of the game's commits no earlier than the saved ones.
    const StoreRead store = readStore(data, dir / "scratch");
    if (!store.read) {
        fail("the store cannot be read: " + store.error);
    } else if (store.integrity != "ok") {
        fail("the store fails its integrity check: " + store.integrity);
    }
    std::optional<size_t> matched;
    if (store.read) {
        StoreState state = m_ref.initial;
        size_t applied = 0;
        size_t closestCut = 0, closest = std::numeric_limits<size_t>::max();
        StoreState closestState;
        std::optional<size_t> matchedBefore;
        for (size_t cut : m_ref.cuts) {
            // The state is carried from cut to cut and only the new writes are added, so the whole
            // search goes through the writes once.
            for (; applied < cut; ++applied) state[m_ref.writes[applied].key] = m_ref.writes[applied].value;
            if (state == store.rows) {
                if (cut >= saved) {
                    matched = cut;
                    break;
                }
                // An equal state before the saved point is not yet a loss: later writes may lead
                // back to the same values, so the search goes on and this cut counts only if no
                // later one fits.
                matchedBefore = cut;
            } else if (const size_t d = countDifferences(state, store.rows); d < closest && cut >= saved) {
                // Serves the message alone: it remembers the allowed cut that differs from the
                // store in the fewest keys.
                closest = d;
                closestCut = cut;
                closestState = state;
            }
        }
        // The store equals an older commit, so writes that were saved are gone. The other branch
        // is a store that fits no commit at all, such as half of a frame's writes.
        if (!matched && matchedBefore) {
            fail(fmt::format("lost: the store is as it was after write {} of {}, but the trace shows writes up to {} "
                             "saved",
                             *matchedBefore, m_ref.writes.size(), saved));
        } else if (!matched) {
            fail(fmt::format("the store is at none of the game's commits (nearest after write {}: {})", closestCut,
                             differences(store.rows, closestState, 6)));
        }
    }
    // Without a match the cut is taken as 0, so a deal at the kill is then shown as not made.
    result.moment = momentOf(result.lastTracedFrame, result.killed, matched.value_or(0));

    // The next start on the folder.
    if (store.read) {
        for (const std::string& p : checkRestart(data, store.rows, dir, &result.refundedAtRestart))
            fail("restart: " + p);
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    // A round with problems keeps its folder, with the store, the traces and the outputs.
    if (result.problems.empty()) fs::remove_all(dir, ec);
    return result;
}

Moment KillRounds::momentOf(int last, bool killed, size_t cut) const {
    if (!killed) return {"the game had ended before the kill", ""};
    // A deal is at the kill when the trace stops between the frame before it and its own.
    const auto previousEventFrame = [&](int frame) {
        // -1 when no event comes before the frame, so a deal in the first traced frame also takes
        // in a kill before any trace was written.
        int prev = -1;
        for (int f : m_ref.eventFrames)
            if (f < frame) prev = f;
        return prev;
    };
    const Transaction* at = nullptr;
    for (const Transaction& t : m_ref.transactions) {
        // With events in frames 14 and 20 and a deal in 20, a trace that stops at 14 puts the kill
        // at this deal: the writes of frame 20 may or may not have reached the store.
        if (last >= previousEventFrame(t.frame) && last < t.frame) {
            at = &t;
            break;
        }
    }
    if (!at) {
        // Second choice, when the trace already shows the deal's own frame. It comes after the
        // first search, so when the next event frame holds a deal as well, the kill counts for
        // that later one.
        for (const Transaction& t : m_ref.transactions)
            if (last == t.frame) at = &t;
    }
    // For a deal whose writes run from 5 to 8, a store at cut 8 or later has kept it whole, and
    // one at cut 5 has not made it.
    if (at) return {std::string("at ") + dealName(at->deal), cut >= at->end ? "kept whole" : "not made"};
    if (last < 0) return {"before the first frame", ""};
    // The tests follow the course of the script, intro, garage, then the drive, so each may take
    // for granted that the earlier ones did not fit.
    if (last < m_ref.garageFrame) return {"in the intro", ""};
    if (last < m_ref.drivingFrame) return {"in the garage", ""};
    if (last >= m_ref.lastFrame) return {"shutting down", ""};
    bool jobRunning = false;
    for (const Transaction& t : m_ref.transactions) {
        // The transactions were added in frame order, so those after the kill can be skipped
        // together; the last job taken or delivered before it decides.
        if (t.frame > last) break;
        if (t.deal == Deal::JobTaken) jobRunning = true;
        if (t.deal == Deal::JobDelivered) jobRunning = false;
    }
    return {jobRunning ? "driving with a job running" : "driving", ""};
}

// Starts the game on the folder for a short run and compares the store with before, which must be
// its content just ahead of this start. Each broken rule gives one message; an empty list means
// that all of them held.
std::vector<std::string> KillRounds::checkRestart(const fs::path& dataDir, const StoreState& before,
                                                  const fs::path& dir, bool* refunded) {
    std::vector<std::string> problems;
    const fs::path trace = dir / "restart.jsonl";
    const Child c = spawn(m_game,
                          {"--headless", "--data-dir", dataDir.string(), "--seconds",
                           fmt::format("{}", m_scenario.restartSeconds), "--trace", trace.string()},
                          dir / "restart-out.txt", dir / "restart-err.txt");
    if (c.pid < 0) return {c.error};
    const int status = waitFor(c.pid, kRunTimeout);
    if (status != 0) {
        problems.push_back(fmt::format("the game did not run again ({}): {}", statusText(status),
                                       firstLine(dir / "restart-err.txt")));
        // Without a normal end there is nothing to compare, so the failed start is the only thing
        // reported.
        return problems;
    }
    int bad = 0;
    const std::vector<nlohmann::json> events = readTraceLines(trace, &bad);
    const StoreRead after = readStore(dataDir, dir / "scratch");
    if (!after.read || after.integrity != "ok") {
        problems.push_back("the store after it: " + (after.read ? after.integrity : after.error));
        return problems;
    }

    // A job the store held as running is paid back, once, and said so in the garage.
    const bool running = intOf(before, kRunningJob, 0) != 0;
    *refunded = running;
    // A negative cost is taken as 0, so a pay-back is not expected to lower the money.
    const std::int64_t cost = running ? std::max<std::int64_t>(intOf(before, kRunningJobCost, 0), 0) : 0;
    // A store without a money key counts as 20000 here, and the same fallback is used for the
    // store after the start, so a key absent on both sides is no difference.
    const std::int64_t moneyBefore = intOf(before, kMoney, 20000);
    // 1500 money and a job of 400 must give 1900. The sum is made in 64 bits and then held to
    // 2147483647, the most a 32-bit number can carry.
    const std::int64_t expected = std::min<std::int64_t>(moneyBefore + cost, std::numeric_limits<std::int32_t>::max());
    if (intOf(after.rows, kMoney, 20000) != expected) {
        const std::string job = running ? fmt::format(" with a job of {}$ to pay back", cost) : "";
        problems.push_back(fmt::format("money is {} after the start, {} before it{}", intOf(after.rows, kMoney, 20000),
                                       moneyBefore, job));
    }
    // If the job were still marked as running, the next start would pay it back a second time.
    if (intOf(after.rows, kRunningJob, 0) != 0) problems.push_back("a job is still held as running after the start");
    std::vector<std::string> notices;
    for (const nlohmann::json& e : events)
        if (e.value("type", "") == "text" && endsWith(e.value("path", ""), kNoticeText))
            notices.push_back(e.value("text", ""));
    // The pay-back must show as exactly one notice that has both the job's title and its cost, for
    // example "400$". No notice and a repeated one are both problems.
    if (running) {
        const std::optional<Value> title = lookup(before, kRunningJobTitle);
        const std::string name = title && title->type == Value::Type::String ? title->s : "";
        if (notices.size() != 1 || notices[0].find(name) == std::string::npos ||
            notices[0].find(std::to_string(cost) + "$") == std::string::npos)
            problems.push_back(fmt::format("the garage did not tell once of the job \"{}\" paid back ({} notices)",
                                           name, notices.size()));
    } else if (!notices.empty()) {
        problems.push_back("the garage told of a job paid back where none was running: " + notices[0]);
    }

    // Nothing else of the player's belongings changes.
    if (lookup(after.rows, kDiamond) != lookup(before, kDiamond))
        problems.push_back(fmt::format("diamonds went from {} to {}", shown(lookup(before, kDiamond)),
                                       shown(lookup(after.rows, kDiamond))));
    // Takes the keys of both stores, so that a belonging that vanished or appeared is found as
    // well as one whose value changed.
    std::set<std::string> keys;
    for (const auto& [k, v] : before) keys.insert(k);
    for (const auto& [k, v] : after.rows) keys.insert(k);
    for (const std::string& k : keys)
        if (isOwnership(k) && lookup(before, k) != lookup(after.rows, k))
            problems.push_back(fmt::format("{} went from {} to {}", k, shown(lookup(before, k)),
                                           shown(lookup(after.rows, k))));
    if (bad > 0) problems.push_back(fmt::format("{} lines of its trace are not JSON", bad));
    return problems;
}

}  // namespace killtest

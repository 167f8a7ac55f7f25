#include "app/PrefsCommand.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/log/Trace.h"
#include "platform/prefs/SqlitePrefsStore.h"

namespace app {

namespace {

// JSON has no NaN or infinity: such a float is shown as the text "nan", "inf"
// or "-inf", so a damaged value is seen as it is stored (its type stays "float").
nlohmann::ordered_json jsonValue(const engine::PrefValue& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (const auto* f = std::get_if<float>(&v)) {
        if (std::isnan(*f)) return "nan";
        if (std::isinf(*f)) return *f > 0.0f ? "inf" : "-inf";
        return engine::jsonFloat(*f);
    }
    return std::get<std::string>(v);
}

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "drivewright: %s\n", message.c_str());
    return status;
}

}  // namespace

int runPrefsCommand(const Options& options) {
    const std::filesystem::path dir = options.dataDir.empty() ? engine::defaultDataDir() : std::filesystem::path(options.dataDir);
    const std::vector<std::string>& a = options.prefsArgs;
    if (dir.empty())
        return fail("there is no home folder to find the store in (HOME is not set, and the system names none for "
                    "this user); give the folder with --data-dir",
                    1);
    if (const std::string problem = engine::storePathProblem(dir); !problem.empty()) return fail(problem, 1);
    // Reading a store that was never made does not make one.
    std::filesystem::path existing = dir;
    while (!existing.empty() && !std::filesystem::exists(existing) && existing != existing.parent_path())
        existing = existing.parent_path();
    if (!existing.empty() && std::filesystem::exists(existing) && !std::filesystem::is_directory(existing))
        return fail(fmt::format("cannot create the data directory {}: a file of that name is in the way", dir.string()),
                    1);
    if (a[0] != "set" && !std::filesystem::exists(dir / engine::SqlitePrefsStore::kFileName)) {
        if (a[0] == "dump") {
            std::printf("{}\n");
            return 0;
        }
        return fail(fmt::format("prefs get: no key \"{}\" (there is no store in {})", a[1], dir.string()), 1);
    }
    // Reading changes nothing (a store in a read-only folder, or one the game is playing on, is read as it is);
    // a write is refused while the game plays on the folder, which would not see it and could write over it.
    std::string error;
    std::unique_ptr<engine::SqlitePrefsStore> store = engine::SqlitePrefsStore::open(
        dir, a[0] == "set" ? engine::SqlitePrefsStore::Access::Edit : engine::SqlitePrefsStore::Access::Read, &error);
    if (!store) return fail(a[0] == "set" ? "prefs set: " + error : error, 1);

    if (a[0] == "dump") {
        nlohmann::ordered_json all = nlohmann::ordered_json::object();
        for (const engine::PrefEntry& e : store->entries()) {
            nlohmann::ordered_json entry = nlohmann::ordered_json::object();
            entry["type"] = std::string(engine::prefTypeName(engine::prefTypeOf(e.value)));
            entry["value"] = jsonValue(e.value);
            all[e.key] = std::move(entry);
        }
        std::printf("%s\n", all.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
        return 0;
    }
    if (a[0] == "get") {
        for (const engine::PrefEntry& e : store->entries()) {
            if (e.key != a[1]) continue;
            const nlohmann::ordered_json shown = jsonValue(e.value);
            if (shown.is_string()) {
                std::printf("%s\n", shown.get_ref<const std::string&>().c_str());
            } else {
                std::printf("%s\n", shown.dump().c_str());
            }
            return 0;
        }
        return fail(fmt::format("prefs get: no key \"{}\" in {}", a[1], store->path().string()), 1);
    }
    // set KEY TYPE VALUE, the value already read as its type by the command line
    const std::string& key = a[1];
    if (const auto* i = std::get_if<std::int32_t>(&options.prefsValue)) {
        store->setInt(key, *i);
    } else if (const auto* f = std::get_if<float>(&options.prefsValue)) {
        store->setFloat(key, *f);
    } else {
        store->setString(key, std::get<std::string>(options.prefsValue));
    }
    if (!store->flushBeforeClose()) {
        const engine::StoreStatus status = store->status();
        return fail(fmt::format("prefs set: \"{}\" was not saved: {} ({})", key, status.reason, status.location), 1);
    }
    return 0;
}

}  // namespace app

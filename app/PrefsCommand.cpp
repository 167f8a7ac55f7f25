#include "app/PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/log/Trace.h"
#include "platform/prefs/SqlitePrefsStore.h"

namespace app {

namespace {

nlohmann::ordered_json jsonValue(const engine::PrefValue& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (const auto* f = std::get_if<float>(&v)) return engine::jsonFloat(*f);
    return std::get<std::string>(v);
}

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "drivewright: %s\n", message.c_str());
    return status;
}

}  // namespace

int runPrefsCommand(const Options& options) {
    const std::filesystem::path dir = options.dataDir.empty() ? engine::defaultDataDir() : std::filesystem::path(options.dataDir);
    std::string error;
    std::unique_ptr<engine::SqlitePrefsStore> store = engine::SqlitePrefsStore::open(dir, &error);
    if (!store) return fail(error, 1);

    const std::vector<std::string>& a = options.prefsArgs;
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
            if (const auto* s = std::get_if<std::string>(&e.value)) {
                std::printf("%s\n", s->c_str());
            } else {
                std::printf("%s\n", jsonValue(e.value).dump().c_str());
            }
            return 0;
        }
        return fail(fmt::format("prefs get: no key \"{}\" in {}", a[1], store->path().string()), 1);
    }
    // set KEY TYPE VALUE
    const std::string& key = a[1];
    const std::string& type = a[2];
    const std::string& text = a[3];
    if (key.empty()) return fail("prefs set: the key is empty", 2);
    if (type == "int") {
        std::int32_t v = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
            return fail(fmt::format("prefs set: \"{}\" is not a 32-bit whole number", text), 2);
        store->setInt(key, v);
    } else if (type == "float") {
        float v = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v))
            return fail(fmt::format("prefs set: \"{}\" is not a number", text), 2);
        store->setFloat(key, v);
    } else if (type == "string") {
        store->setString(key, text);
    } else {
        return fail(fmt::format("prefs set: \"{}\" is not a type (int, float or string)", type), 2);
    }
    if (!store->flush()) return fail("prefs set: the value could not be saved", 1);
    return 0;
}

}  // namespace app

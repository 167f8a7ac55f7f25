/*
 * A process-wide map from resource path to factory, reached only through table().
 */
#include "platform/scene/Templates.h"

#include <map>

namespace engine {

namespace {
// Built on first use, so that even a static initialiser elsewhere can register.
std::map<std::string, TemplateFactory, std::less<>>& table() {
    static std::map<std::string, TemplateFactory, std::less<>> t;
    return t;
}
}  // namespace

void Templates::add(std::string path, TemplateFactory factory) { table()[std::move(path)] = std::move(factory); }

bool Templates::has(std::string_view path) { return table().find(path) != table().end(); }

// The pointer holds until clear(); adding the same path again replaces the factory behind it.
const TemplateFactory* Templates::find(std::string_view path) {
    auto it = table().find(path);
    return it == table().end() ? nullptr : &it->second;
}

std::vector<std::string> Templates::paths() {
    std::vector<std::string> out;
    for (const auto& [path, _] : table()) out.push_back(path);
    return out;
}

void Templates::clear() { table().clear(); }

}  // namespace engine

/*
 * One ordered table joins these functions: addSprite stores a factory, and findSprite runs it
 * while the entry has no sprite and keeps the result.
 */
#include "content/vehicles/Sprites.h"

#include <map>

#include "platform/log/Log.h"

namespace content {

namespace {
struct Entry {
    SpriteFactory factory;
    engine::SpriteRef sprite;  // drawn on first use
};
std::map<std::string, Entry, std::less<>>& table() {
    static std::map<std::string, Entry, std::less<>> t;
    return t;
}
}  // namespace

// Registering a path again replaces its entry, dropping a sprite already drawn from the table.
void addSprite(std::string path, SpriteFactory factory) { table()[std::move(path)] = Entry{std::move(factory), {}}; }

bool hasSprite(std::string_view path) { return table().find(path) != table().end(); }

engine::SpriteRef findSprite(std::string_view path) {
    auto it = table().find(path);
    if (it == table().end()) {
        engine::Log::errorf("no sprite at the resource path \"{}\"", path);
        return nullptr;
    }
    Entry& e = it->second;
    // A factory that returned null runs again at the next lookup.
    if (!e.sprite && e.factory) e.sprite = e.factory();
    return e.sprite;
}

std::vector<std::string> spritePaths() {
    std::vector<std::string> out;
    for (const auto& [path, _] : table()) out.push_back(path);
    return out;
}

}  // namespace content

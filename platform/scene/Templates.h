// Templates by resource path ("Vehicles/Raptor", "Wheels/Prefabs/Disk_3"):
// factories that fill a fresh root object. Content registers them at
// start-up; Engine::instantiate makes copies.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

using TemplateFactory = std::function<void(SceneObject& root)>;

class Templates {
public:
    static void add(std::string path, TemplateFactory factory);
    static bool has(std::string_view path);
    static const TemplateFactory* find(std::string_view path);
    static std::vector<std::string> paths();
    static void clear();
};

}  // namespace engine

// Whole and additive scene loads and unloads, run over frames.
//
// A background load builds the scene at the end of the frame in which it was
// asked for (progress 0.9) and activates it at the end of a later frame, once
// its activation is allowed (progress 1, done). Operations finish in the
// order they were asked for: a load held back holds back those behind it.
// "At once" loads finish at the end of the current frame, so that nothing is
// torn down while a frame is walking the scene.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Scene;

enum class LoadMode { Single, Additive };

// Progress of a background load or unload.
class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    const std::string& sceneName() const { return m_sceneName; }
    // While false, a load stops at 0.9 and the scene is not activated.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float m_progress = 0.0f;
    bool m_done = false;
    std::string m_error;
    std::string m_sceneName;
};

// Builds a scene's objects. Registered by name; content registers them at start-up.
using SceneFactory = std::function<void(Scene&)>;

class SceneRegistry {
public:
    static void add(std::string name, SceneFactory factory);
    static bool has(std::string_view name);
    static const SceneFactory* find(std::string_view name);
    static std::vector<std::string> names();
    static void clear();
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Loads the scene at the end of this frame. Fails (with a message) for a
    // scene name that no factory builds.
    bool loadScene(std::string_view name, LoadMode mode = LoadMode::Single, std::string* outError = nullptr);
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<AsyncOperation> unloadSceneAsync(std::string_view name);

    // Loaded (live) scenes, in load order; the persistent scene is not among them.
    size_t sceneCount() const { return m_loaded.size(); }
    Scene* sceneAt(size_t index) const;
    Scene* getSceneByName(std::string_view name) const;
    bool isLoaded(std::string_view name) const { return getSceneByName(name) != nullptr; }
    // The scene into which new objects go.
    Scene* activeScene() const { return m_active; }
    bool setActiveScene(Scene* scene);
    bool hasPendingOperations() const { return !m_ops.empty(); }
    // Scenes torn down so far (unloaded, or replaced by a single load).
    std::uint64_t scenesUnloaded() const { return m_unloaded; }

    // Builds and activates a scene at once, outside any frame (the first scene at start-up).
    bool loadSceneNow(std::string_view name, LoadMode mode = LoadMode::Single, std::string* outError = nullptr);

    // Step 5 of a frame: advances the queued operations.
    void process();
    // Tears every scene down (at shutdown).
    void unloadAll();

private:
    struct Op {
        enum class Kind { Load, Unload } kind;
        LoadMode mode;
        std::string name;
        std::shared_ptr<AsyncOperation> handle;
        std::unique_ptr<Scene> built;
        bool immediate = false;
    };
    // Returns false when the operation must wait for a later frame.
    bool advance(Op& op);
    void build(Op& op);
    void activate(Op& op);
    void unload(Scene* scene);

    Engine& m_engine;
    std::vector<std::unique_ptr<Scene>> m_loaded;
    Scene* m_active = nullptr;
    std::deque<Op> m_ops;
    std::uint64_t m_unloaded = 0;
};

}  // namespace engine

// The notice that tells the player what the preference store could not do:
// that progress cannot be saved, and why (a full disk, a read-only folder, the
// folder removed, another program holding the file), and that a damaged store
// was moved aside and a new game started, with where the damaged file is.
//
// It lives in the engine's persistent scene, over every scene (the garage,
// the driving scene), under the interstitial's card. A strip at the top of the
// screen says each thing once, for a few seconds; while saving still fails
// after that, a small "NOT SAVED · DISK FULL" badge stays in its place, and when saving
// works again the strip says so. It takes no taps, so nothing under it is
// covered for the hand. A busy store is said only once it has lasted a few
// seconds: a program that holds the file for a moment is not worth a word.
#pragma once

#include <deque>
#include <set>
#include <string>

#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Component.h"

namespace engine {

class SceneObject;
class UiText;

class SaveNotice : public Component {
public:
    static constexpr double kTellSeconds = 10.0;       // (s, unscaled) a problem's strip stays up
    static constexpr double kDamagedSeconds = 15.0;    // (s, unscaled) the damaged store's strip stays up
    static constexpr double kSavedAgainSeconds = 4.0;  // (s, unscaled)
    static constexpr double kBusyGraceSeconds = 3.0;   // (s, unscaled) a busy store is said after this long
    static constexpr int kSortOrder = 9000;            // over the game's canvases, under the interstitial's card

    // Puts the notice into the engine's persistent scene; it watches the engine's store.
    static SaveNotice& install(Engine& engine);

    void update() override;

    // The strip's texts in the player's words, for a problem and for a damaged store moved aside.
    struct Words {
        std::string title;
        std::string line;
        std::string where;
    };
    static Words cannotSave(const StoreStatus& status);
    static Words damaged(const StoreStatus& status);
    static Words savedAgain();

private:
    struct Strip {
        enum class Kind { Problem, Damaged, SavedAgain } kind;
        Words words;
        double seconds;
    };
    void build();
    void show(const Strip& strip);

    SceneObject* m_panel = nullptr;
    SceneObject* m_badge = nullptr;
    UiText* m_title = nullptr;
    UiText* m_line = nullptr;
    UiText* m_where = nullptr;
    UiText* m_badgeText = nullptr;

    std::deque<Strip> m_queue;
    bool m_showing = false;
    Strip::Kind m_shownKind = Strip::Kind::Problem;
    double m_shownUntil = 0.0;
    std::string m_toldDamaged;        // the moved-aside path already told
    std::set<SaveProblem> m_told;     // problems told this session
    double m_failingSince = -1.0;     // (s, unscaled) when saving started failing; < 0 while it works
    bool m_toldFailing = false;       // this spell of failing was told: "saved again" is owed when it ends
};

}  // namespace engine

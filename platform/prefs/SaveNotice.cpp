/*
 * Tells the player, over whatever scene is showing, that saving fails, that it works again, or
 * that a damaged store was set aside. install() makes the object and has build() lay out a hidden
 * strip and a hidden badge. From then on update() compares the store's status with what was
 * already told, queues strips of words and shows them one at a time through show(). While a
 * failure lasts and no strip is up, the badge stands in for it.
 */
#include "platform/prefs/SaveNotice.h"

#include <cstdlib>

#include <fmt/format.h>

#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

constexpr size_t kLongestShownFolder = 48;  // (characters) a longer folder is shown with its middle left out
constexpr float kPanelWidth = 470.0f;       // (canvas units) clear of the driving scene's buttons on both sides
constexpr float kPanelTop = 122.0f;         // (canvas units) under the garage's title and the driving scene's buttons
constexpr float kBadgeTop = 62.0f;          // (canvas units)

// A folder as a player reads it: the home folder as "~", a very long one cut in the middle.
std::string shownFolder(std::string path) {
    const char* home = std::getenv("HOME");
    if (home && *home) {
        const std::string h = home;
        // The '/' must follow directly, so that with a home of "/home/me" the folder "/home/me2/x"
        // is not taken for one inside it.
        if (path.size() > h.size() && path.compare(0, h.size(), h) == 0 && path[h.size()] == '/')
            path = "~" + path.substr(h.size());
    }
    if (path.size() <= kLongestShownFolder) return path;
    // The 3 is the length of "...": (48 - 3) / 2 keeps 22 characters at each end, 47 in all,
    // within the limit.
    const size_t keep = (kLongestShownFolder - 3) / 2;
    return path.substr(0, keep) + "..." + path.substr(path.size() - keep);
}

std::string folderOf(const std::string& file) {
    const size_t slash = file.find_last_of('/');
    // A name without a slash lies in the current folder, "."; for "/prefs.db" the slash is at 0
    // and is itself the folder, where a plain cut would give an empty text.
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : file.substr(0, slash);
}

// "prefs.db in ~/.local/share/drivewright": the line breaks at its spaces when it is too long for the strip.
std::string shownFile(const std::string& file) {
    const size_t slash = file.find_last_of('/');
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    return name + " in " + shownFolder(folderOf(file));
}

// The badge's few words for a problem.
std::string_view badgeWords(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::DiskFull: return "DISK FULL";
        case SaveProblem::ReadOnly: return "READ-ONLY FOLDER";
        case SaveProblem::NoPermission: return "NO PERMISSION";
        case SaveProblem::Removed: return "FOLDER REMOVED";
        case SaveProblem::Busy: return "FILE IN USE";
        case SaveProblem::OtherCopy: return "IN USE BY ANOTHER COPY";
        case SaveProblem::DiskError: return "DISK ERROR";
        case SaveProblem::Other:
        case SaveProblem::None: break;
    }
    // Empty means there are no special words; update() then shows a plain "NOT SAVED".
    return "";
}

std::string capitalised(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

SceneObject& rectChild(SceneObject& parent, std::string name, int layer) {
    SceneObject& o = parent.createChild(std::move(name));
    // A negative layer means that none was found by name; the child then keeps the layer it was
    // created with.
    if (layer >= 0) o.setLayer(layer);
    o.addComponent<RectTransform>();
    return o;
}

// Places a text by its top centre, measured from the parent's top centre. It starts empty; show()
// fills it in.
UiText& label(SceneObject& parent, std::string name, int layer, Vec2 position, Vec2 size, float fontSize, Color color,
              bool bold) {
    SceneObject& o = rectChild(parent, std::move(name), layer);
    o.getComponent<RectTransform>()->place({0.5f, 0.0f}, position, size, {0.5f, 0.0f});
    UiText& t = o.addComponent<UiText>(std::string(), fontSize);
    t.color = color;
    t.bold = bold;
    return t;
}

}  // namespace

SaveNotice::Words SaveNotice::cannotSave(const StoreStatus& status) {
    std::string hint;
    switch (status.problem) {
        case SaveProblem::DiskFull: hint = "Free some space: the game keeps trying and saves as soon as it can."; break;
        case SaveProblem::Busy: hint = "Close the program that has it open: the game keeps trying."; break;
        case SaveProblem::Removed: hint = "Put the folder back to save: the game keeps trying."; break;
        case SaveProblem::OtherCopy: hint = "Close the other copy: the game keeps trying."; break;
        // Read-only, no permission, disk error and other problems end here, with no single remedy
        // to suggest.
        default: hint = "The game keeps trying; what you do is kept until you close the game."; break;
    }
    // For a removed folder the hint asks for the folder back, so the folder alone is named,
    // without the file.
    const std::string where =
        status.problem == SaveProblem::Removed ? shownFolder(folderOf(status.location)) : shownFile(status.location);
    // The reason is expected in lower case and without a full stop: "the disk is full" becomes
    // "The disk is full. Free some space: ...".
    return {"PROGRESS CANNOT BE SAVED", capitalised(status.reason) + ". " + hint, where};
}

SaveNotice::Words SaveNotice::damaged(const StoreStatus& status) {
    return {"SAVED PROGRESS WAS DAMAGED",
            "It could not be read, so a new game was started. The damaged file was kept as:",
            shownFile(status.movedAside)};
}

SaveNotice::Words SaveNotice::savedAgain() { return {"PROGRESS SAVED", "Saving works again: nothing was lost.", ""}; }

SaveNotice& SaveNotice::install(Engine& engine) {
    SceneObject& root = engine.persistentScene().createObject("SaveNotice");
    const int ui = Layers::nameToLayer("UI");
    // Set before build(), which reads the root's layer and gives it to every child.
    if (ui >= 0) root.setLayer(ui);
    root.addComponent<RectTransform>().stretch();
    root.addComponent<Canvas>().sortOrder = kSortOrder;
    SaveNotice& notice = root.addComponent<SaveNotice>();
    // Must come before the first update(), which uses the panel and the badge without checking
    // that they exist.
    notice.build();
    return notice;
}

void SaveNotice::build() {
    SceneObject& root = object();
    const int ui = root.layer();
    m_panel = &rectChild(root, "Panel", ui);
    m_panel->getComponent<RectTransform>()->place({0.5f, 0.0f}, {0.0f, kPanelTop}, {kPanelWidth, 132.0f},
                                                  {0.5f, 0.0f});
    UiImage& back = m_panel->addComponent<UiImage>();
    back.color = Color::rgba8(20, 22, 30, 230);
    back.raycastTarget = false;
    SceneObject& edge = rectChild(*m_panel, "Edge", ui);
    edge.getComponent<RectTransform>()->place({0.5f, 0.0f}, {0.0f, 0.0f}, {kPanelWidth, 4.0f}, {0.5f, 0.0f});
    UiImage& bar = edge.addComponent<UiImage>();
    bar.color = Color::rgba8(245, 196, 64);
    bar.raycastTarget = false;
    // Leaves a margin of 14 on each side: 470 - 28 = 442.
    const float inner = kPanelWidth - 28.0f;
    m_title = &label(*m_panel, "Title", ui, {0.0f, 12.0f}, {inner, 26.0f}, 20.0f, Color::rgba8(245, 196, 64), true);
    m_line = &label(*m_panel, "Line", ui, {0.0f, 42.0f}, {inner, 46.0f}, 17.0f, Color::rgba8(235, 238, 245), false);
    m_where = &label(*m_panel, "Where", ui, {0.0f, 92.0f}, {inner, 34.0f}, 15.0f, Color::rgba8(170, 180, 200), false);
    m_panel->setActive(false);

    m_badge = &rectChild(root, "Badge", ui);
    // Just under the top row: above the garage's titles, under the driving scene's.
    m_badge->getComponent<RectTransform>()->place({0.5f, 0.0f}, {0.0f, kBadgeTop}, {270.0f, 21.0f}, {0.5f, 0.0f});
    UiImage& badgeBack = m_badge->addComponent<UiImage>();
    badgeBack.color = Color::rgba8(20, 22, 30, 210);
    badgeBack.raycastTarget = false;
    SceneObject& badgeText = rectChild(*m_badge, "Text", ui);
    badgeText.getComponent<RectTransform>()->stretch();
    m_badgeText = &badgeText.addComponent<UiText>("NOT SAVED", 14.0f);
    m_badgeText->color = Color::rgba8(245, 196, 64);
    m_badgeText->bold = true;
    m_badge->setActive(false);
}

void SaveNotice::show(const Strip& strip) {
    m_title->setText(strip.words.title);
    m_line->setText(strip.words.line);
    m_where->setText(strip.words.where);
    // Without the line of where, the strip ends under its text.
    m_panel->getComponent<RectTransform>()->sizeDelta.y = strip.words.where.empty() ? 92.0f : 132.0f;
    m_shownKind = strip.kind;
    // The time counts from here, not from when the strip was queued, so a strip that waited behind
    // another still gets its full time.
    m_shownUntil = Time::unscaledTimeAsDouble() + strip.seconds;
    m_showing = true;
    m_panel->setActive(true);
}

void SaveNotice::update() {
    const double now = Time::unscaledTimeAsDouble();
    const StoreStatus status = Engine::current().prefs().status();

    // The store may go on reporting the same path on each frame; remembering it makes the strip
    // appear once.
    if (!status.movedAside.empty() && status.movedAside != m_toldDamaged) {
        m_toldDamaged = status.movedAside;
        m_queue.push_back({Strip::Kind::Damaged, damaged(status), kDamagedSeconds});
    }

    const bool failing = status.problem != SaveProblem::None;
    if (failing) {
        // A negative time means no failure is going on. The start is kept when one problem turns
        // into another, so the grace for Busy counts from the beginning of the whole failure.
        if (m_failingSince < 0.0) m_failingSince = now;
        const double wait = status.problem == SaveProblem::Busy ? kBusyGraceSeconds : 0.0;
        if (now - m_failingSince >= wait) {
            // insert() succeeds only the first time a problem is seen, so each kind gets one
            // strip; if the disk fills up a second time, only the badge shows it.
            if (m_told.insert(status.problem).second)
                m_queue.push_back({Strip::Kind::Problem, cannotSave(status), kTellSeconds});
            // Set even when no new strip was queued, because the badge and the later "saved again"
            // strip both depend on it.
            m_toldFailing = true;
        }
    } else {
        m_failingSince = -1.0;
        // What was said about a failure that has ended is no longer true.
        std::erase_if(m_queue, [](const Strip& s) { return s.kind == Strip::Kind::Problem; });
        // Ending the strip at this moment lets the check below close it in this same frame, and
        // the next strip can follow at once.
        if (m_showing && m_shownKind == Strip::Kind::Problem) m_shownUntil = now;
        // A busy file that frees itself within the grace period never set the flag, so the player
        // hears nothing of it, not even that saving works again.
        if (m_toldFailing) m_queue.push_back({Strip::Kind::SavedAgain, savedAgain(), kSavedAgainSeconds});
        m_toldFailing = false;
    }

    if (m_showing && now >= m_shownUntil) {
        m_showing = false;
        m_panel->setActive(false);
    }
    // Runs after the closing check, so that the next strip replaces an expired one without a frame
    // in which the badge flashes up.
    if (!m_showing && !m_queue.empty()) {
        show(m_queue.front());
        m_queue.pop_front();
    }
    // Between strips, a failure that goes on keeps its badge.
    const bool badge = failing && m_toldFailing && !m_showing;
    if (badge) {
        const std::string_view words = badgeWords(status.problem);
        m_badgeText->setText(words.empty() ? std::string("NOT SAVED") : "NOT SAVED \u00b7 " + std::string(words));
    }
    // Switches the object only when its state changes, not on every frame.
    if (m_badge->activeSelf() != badge) m_badge->setActive(badge);
}

}  // namespace engine

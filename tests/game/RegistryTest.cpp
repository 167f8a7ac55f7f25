/*
 * Exercises the enumeration texts, the static registry and the cached game settings against the
 * preference store of a test fixture. Values go in through static setters and are read back three
 * ways: through the getters, straight from g.prefs, and again after g.restartProcess(), which
 * drops what was held in memory but keeps the store. Apart from the enumeration checks, a test
 * builds its TestGame before touching static state, so nothing leaks in from an earlier test.
 * Where a TraceRecorder is used, it is created just before the calls whose store writes matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/Enums.h"
#include "game/core/GameSettings.h"
#include "game/core/Registry.h"
#include "platform/log/Trace.h"
#include "support/GameFixture.h"

using game::Enums;
using game::GameSettings;
using game::Registry;
using ControlType = GameSettings::controlType;
using SpeedUnits = GameSettings::speedUnits;

// --- enumeration texts ---

// Stored and reported values are the identifier texts; a shifted or misspelt
// entry would silently change what the store holds.
TEST(EnumText, ValuesAndIdentifiersMatchTheSharedVocabulary) {
    using game::enumCount;
    using game::enumFromName;
    using game::enumName;
    // Pairing a text with its number catches a shifted entry: a scene inserted before demo would
    // move it from 6 to 7 even though its text still matched.
    EXPECT_EQ(enumName(Enums::Scenes::demo), "demo");
    EXPECT_EQ(static_cast<int>(Enums::Scenes::demo), 6);
    EXPECT_EQ(enumName(Enums::Scenes::countryside), "countryside");
    EXPECT_EQ(enumName(Enums::Cars::MustangDefault), "MustangDefault");
    EXPECT_EQ(static_cast<int>(Enums::Cars::Raptor), 11);
    EXPECT_EQ(enumName(Enums::Cars::Raptor), "Raptor");
    EXPECT_EQ(enumName(Enums::Sliders::Transmission), "Transmission");
    EXPECT_EQ(static_cast<int>(Enums::Sliders::Transmission), 14);
    EXPECT_EQ(enumName(Enums::Bonuses::None), "None");
    EXPECT_EQ(enumName(ControlType::SWheel), "SWheel");
    EXPECT_EQ(static_cast<int>(ControlType::SWheel), 3);
    EXPECT_EQ(enumName(SpeedUnits::MPH), "MPH");
    EXPECT_EQ(static_cast<int>(SpeedUnits::MPH), 2);

    // The counts catch entries added or dropped at the end, which the checks above would miss.
    // Transmission at 14 in a count of 15 is the last slot when numbering starts at zero.
    EXPECT_EQ(enumCount<Enums::Scenes>(), 12u);
    EXPECT_EQ(enumCount<Enums::Cars>(), 14u);
    EXPECT_EQ(enumCount<Enums::Sliders>(), 15u);

    // Walks the values 0 to 13 to text and back. Two cars sharing one text would fail here,
    // because a text can parse to just one of them.
    for (std::size_t i = 0; i < enumCount<Enums::Cars>(); ++i) {
        const auto car = static_cast<Enums::Cars>(i);
        EXPECT_EQ(enumFromName<Enums::Cars>(enumName(car)), car) << i;
    }
    // Parsing is exact: case and surrounding spaces matter; out-of-range values have no text.
    EXPECT_FALSE(enumFromName<ControlType>("lrbuttons"));
    EXPECT_FALSE(enumFromName<ControlType>(" LRButtons"));
    EXPECT_FALSE(enumFromName<SpeedUnits>(""));
    EXPECT_EQ(enumName(static_cast<SpeedUnits>(7)), "");
}

// --- Registry ---

TEST(Registry, AbsentNamesReadAsZeroAndEmpty) {
    testing_support::TestGame g;
    EXPECT_EQ(Registry::getInt("never"), 0);
    EXPECT_EQ(Registry::getFloat("never"), 0.0f);
    EXPECT_EQ(Registry::getString("never"), "");
    EXPECT_EQ(Registry::getSelectedVehicle(), "");
}

TEST(Registry, LaterWritesReplaceAndTheThreeMapsAreSeparate) {
    testing_support::TestGame g;
    // 12.5 and 3.25 have exact binary forms, so the exact comparison below cannot fail through
    // rounding.
    Registry::setFloat("show_speed", 12.5f);
    Registry::setFloat("show_speed", 3.25f);
    EXPECT_EQ(Registry::getFloat("show_speed"), 3.25f);

    Registry::setInt("FullyDamaged", 1);
    // A stored 0 reads the same as a name that was never set, so getInt alone cannot tell the two
    // apart.
    Registry::setInt("FullyDamaged", 0);
    EXPECT_EQ(Registry::getInt("FullyDamaged"), 0);

    Registry::setString("name", "first");
    // Going from short to long to short again would expose leftovers of the longer text behind
    // "3rd".
    Registry::setString("name", "second, longer than the first");
    Registry::setString("name", "3rd");
    EXPECT_EQ(Registry::getString("name"), "3rd");

    // One name in one map says nothing about the others.
    Registry::setInt("shared", 7);
    EXPECT_EQ(Registry::getFloat("shared"), 0.0f);
    EXPECT_EQ(Registry::getString("shared"), "");
    // Names are exact.
    EXPECT_EQ(Registry::getFloat("Show_speed"), 0.0f);
}

TEST(Registry, NothingButTheSelectedVehicleIsStored) {
    testing_support::TestGame g;
    // Created before the writes, so a store record caused by one of them would be caught.
    engine::TraceRecorder rec;
    Registry::setInt("FullyDamaged", 1);
    Registry::setFloat("show_speed", 4.0f);
    Registry::setString("other", "x");
    Registry::vehicleCurrentPosition = {1.0f, 2.0f, 3.0f};
    EXPECT_TRUE(rec.ofType("prefs").empty());
    EXPECT_TRUE(g.prefs.entries().empty());

    // With nothing in the store to reload from, the values written above have to fall back to zero
    // and empty, and the position is cleared with them.
    g.restartProcess();
    EXPECT_EQ(Registry::getInt("FullyDamaged"), 0);
    EXPECT_EQ(Registry::getFloat("show_speed"), 0.0f);
    EXPECT_EQ(Registry::getString("other"), "");
    EXPECT_EQ(Registry::vehicleCurrentPosition, engine::Vec3(0.0f));
    // The pose fields start all zero, w included.
    EXPECT_EQ(Registry::vehicleCurrentRotation.w, 0.0f);
    EXPECT_EQ(Registry::cameraRotation.w, 0.0f);
}

TEST(Registry, SelectedVehicleSurvivesARestartOnlyThroughTheStore) {
    testing_support::TestGame g;
    Registry::setSelectedVehicle("Raptor");
    EXPECT_EQ(Registry::getSelectedVehicle(), "Raptor");
    EXPECT_EQ(g.prefs.getString("Memory_SelectedVehicleName", "<none>"), "Raptor");

    g.restartProcess();
    // This getter looks at memory alone. It has to be checked before getSelectedOrSavedVehicle,
    // which fills the cache from the store and would hide the difference.
    EXPECT_EQ(Registry::getSelectedVehicle(), "");
    EXPECT_EQ(Registry::getSelectedOrSavedVehicle(), "Raptor");
    EXPECT_EQ(Registry::getSelectedVehicle(), "Raptor");  // cached now

    // Once cached, the registry's name wins over the store.
    g.prefs.setString("Memory_SelectedVehicleName", "Zonda");
    EXPECT_EQ(Registry::getSelectedOrSavedVehicle(), "Raptor");
}

TEST(Registry, SelectedOrSavedVehicleOnAFreshStoreIsEmpty) {
    testing_support::TestGame g;
    // With neither a cached nor a stored name the fallback has nothing to offer, and the read
    // leaves the registry's name empty.
    EXPECT_EQ(Registry::getSelectedOrSavedVehicle(), "");
    EXPECT_EQ(Registry::getSelectedVehicle(), "");
}

// --- GameSettings ---

TEST(GameSettings, FirstControlTypeReadOnAnEmptyStoreSetsLRButtonsAndRaisesTheEventOnce) {
    testing_support::TestGame g;
    int raised = 0;
    // Subscribed before the first read, because that read is itself what raises the event.
    GameSettings::eventChangeControlType.subscribe([&] { ++raised; });
    engine::TraceRecorder rec;

    // On an empty store this getter has side effects: it caches the default, writes its text to
    // the store and notifies subscribers.
    EXPECT_EQ(GameSettings::getControlType(), ControlType::LRButtons);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(g.prefs.getString("ControlType", "<none>"), "LRButtons");

    // Later reads come from the cache: no event, no write, and a changed store is not looked at.
    g.prefs.setString("ControlType", "SWheel");
    EXPECT_EQ(GameSettings::getControlType(), ControlType::LRButtons);
    EXPECT_EQ(GameSettings::getControlType(), ControlType::LRButtons);
    EXPECT_EQ(raised, 1);
    // The recorder listens across two writes to this key, the default stored by the first read and
    // the test's direct one through g.prefs, yet one record is expected: the two ways of writing
    // are not traced alike.
    EXPECT_EQ(rec.count("prefs", "key", "ControlType"), 1);
}

TEST(GameSettings, FirstSpeedUnitsReadOnAnEmptyStoreSetsKMH) {
    testing_support::TestGame g;
    int raised = 0;
    // Listens to the control type event on purpose, to show that setting the default units leaves
    // it alone.
    GameSettings::eventChangeControlType.subscribe([&] { ++raised; });
    engine::TraceRecorder rec;

    EXPECT_EQ(GameSettings::getSpeedUnits(), SpeedUnits::KMH);
    EXPECT_EQ(g.prefs.getString("SpeedUnits", "<none>"), "KMH");
    g.prefs.setString("SpeedUnits", "MPH");
    // Still KMH although the store now says MPH, because the first read filled the cache.
    EXPECT_EQ(GameSettings::getSpeedUnits(), SpeedUnits::KMH);
    EXPECT_EQ(rec.count("prefs", "key", "SpeedUnits"), 1);
    EXPECT_EQ(raised, 0);  // the event belongs to the control type only
}

TEST(GameSettings, StoredValuesAreParsedAfterARestartWithoutRewriting) {
    testing_support::TestGame g;
    GameSettings::setControlType(ControlType::SWheel);
    GameSettings::setSpeedUnits(SpeedUnits::MPH);
    EXPECT_EQ(g.prefs.getString("ControlType", ""), "SWheel");
    EXPECT_EQ(g.prefs.getString("SpeedUnits", ""), "MPH");

    g.restartProcess();
    // None marks a setting not read since the process began. The field is inspected directly
    // because getControlType would fill it.
    EXPECT_EQ(GameSettings::currentControlTypeSetting, ControlType::None);
    int raised = 0;
    // Subscribed after the setters have run, so the counter covers just the two reads below.
    GameSettings::eventChangeControlType.subscribe([&] { ++raised; });
    engine::TraceRecorder rec;
    EXPECT_EQ(GameSettings::getControlType(), ControlType::SWheel);
    EXPECT_EQ(GameSettings::getSpeedUnits(), SpeedUnits::MPH);
    EXPECT_EQ(GameSettings::currentControlTypeSetting, ControlType::SWheel);
    EXPECT_EQ(GameSettings::currentSpeedUnitsSetting, SpeedUnits::MPH);
    EXPECT_EQ(raised, 0);
    // Both keys were read by now, so an empty list also shows that reading a setting leaves no
    // store record.
    EXPECT_TRUE(rec.ofType("prefs").empty());
}

// A text that is no identifier of its enumeration is read as absent: the default
// is set and stored, exactly as for an empty key.
TEST(GameSettings, UnknownStoredTextsAreReadAsAbsent) {
    // The near misses matter most: wrong case, a trailing space or newline, and "2", which is the
    // number of MPH but not its text.
    const std::string texts[] = {"Steering", "lrbuttons", "KMH ", "2", "SWheel\n"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // A new fixture on each pass clears the settings cache. Otherwise the second text would
        // never be parsed, since the first pass leaves LRButtons and KMH cached.
        testing_support::TestGame g;
        g.prefs.setString("ControlType", text);
        g.prefs.setString("SpeedUnits", text);
        int raised = 0;
        GameSettings::eventChangeControlType.subscribe([&] { ++raised; });

        EXPECT_EQ(GameSettings::getControlType(), ControlType::LRButtons);
        EXPECT_EQ(GameSettings::getSpeedUnits(), SpeedUnits::KMH);
        // Two defaults are set but one event is raised, the one for the control type.
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(g.prefs.getString("ControlType", ""), "LRButtons");
        EXPECT_EQ(g.prefs.getString("SpeedUnits", ""), "KMH");
    }
}

TEST(GameSettings, SetControlTypeRaisesTheEventForEachSubscriberUntilUnsubscribed) {
    testing_support::TestGame g;
    GameSettings::setControlType(ControlType::Gyro);  // no subscribers: just stored
    EXPECT_EQ(g.prefs.getString("ControlType", ""), "Gyro");

    int a = 0;
    int b = 0;
    ControlType seenInHandler = ControlType::None;
    // The handler reads the setting back while the event is being raised. If the setter notified
    // before updating its cache, seenInHandler would hold the previous value, Gyro.
    const int idA = GameSettings::eventChangeControlType.subscribe([&] {
        ++a;
        seenInHandler = GameSettings::getControlType();
    });
    // This id is not kept, so the second subscriber stays on and serves as the control for the
    // unsubscribe below.
    GameSettings::eventChangeControlType.subscribe([&] { ++b; });

    GameSettings::setControlType(ControlType::SWheel);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // The cache is updated before the subscribers hear of the change.
    EXPECT_EQ(seenInHandler, ControlType::SWheel);

    // Removal goes by id and reports success. The next change then leaves a at 1 while b moves on
    // to 2.
    EXPECT_TRUE(GameSettings::eventChangeControlType.unsubscribe(idA));
    GameSettings::setControlType(ControlType::LRButtons);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(GameSettings::getControlType(), ControlType::LRButtons);
    EXPECT_EQ(g.prefs.getString("ControlType", ""), "LRButtons");
}

TEST(GameSettings, PreferencesAndUnreadDefaults) {
    testing_support::TestGame g;
    EXPECT_EQ(GameSettings::getPreference("nothing"), "");
    // A general preference is written to the store under its own name, without a prefix.
    GameSettings::setPreference("language", "en");
    EXPECT_EQ(GameSettings::getPreference("language"), "en");
    EXPECT_EQ(g.prefs.getString("language", ""), "en");
    // These static fields are read without a setter having run, so the checks pin their initial
    // values.
    EXPECT_FALSE(GameSettings::unlockAll);
    EXPECT_EQ(GameSettings::fullyDamageMinForce, 10.0f);
}

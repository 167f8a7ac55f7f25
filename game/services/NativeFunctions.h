// The game's boundary to the device: store links for cross-promotion (opened
// through the machine's URL opening: a "url" trace event headless, the
// system's handler on a desktop), and a copy of the screen.
//
// The promoted apps are the studio's other titles; their ids and the store-id
// prefix are settings kept here.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/render/Texture.h"

namespace game {

class NativeFunctions {
public:
    static constexpr std::string_view kStoreIdPrefix = "com.drivewright.";
    static constexpr std::array<std::string_view, 10> promotedAppIds{
        "rallyroads", "truckhaul", "parkingpro", "driftkings", "offroadpeaks",
        "citycabs",   "harbourboats", "snowplough", "kartclub", "busroutes"};
    // What the cross-promotion page calls each of them, in the same order.
    static constexpr std::array<std::string_view, 10> promotedAppTitles{
        "RALLY ROADS", "TRUCK HAUL",     "PARKING PRO", "DRIFT KINGS", "OFFROAD PEAKS",
        "CITY CABS",   "HARBOUR BOATS", "SNOW PLOUGH", "KART CLUB",   "BUS ROUTES"};
    // The ten operations below, in the order of the ids.
    using Operation = void (*)();
    static const std::array<Operation, 10>& promotedAppOperations();

    // A texture of the screen's size holding what the screen shows (blank
    // where the machine cannot read its pixels).
    static engine::TextureRef getScreenshot();
    static void shareImageToFacebook(std::string_view caption, std::string_view message, const engine::TextureRef& texture);
    static void openAllAppsPage();
    // Reports "link_clicked_" + the id and opens the store page of the app
    // whose package id is the prefix followed by the id.
    static void openGamePage(std::string_view androidID);
    // The store link for a package id; characters outside letters, digits,
    // '.', '_' and '-' are percent-encoded so that an id can never change the link's shape.
    static std::string storeLink(std::string_view androidID);

    // One operation per promoted app, for the cross-promotion buttons.
    static void openPromotedApp1() { openGamePage(promotedAppIds[0]); }
    static void openPromotedApp2() { openGamePage(promotedAppIds[1]); }
    static void openPromotedApp3() { openGamePage(promotedAppIds[2]); }
    static void openPromotedApp4() { openGamePage(promotedAppIds[3]); }
    static void openPromotedApp5() { openGamePage(promotedAppIds[4]); }
    static void openPromotedApp6() { openGamePage(promotedAppIds[5]); }
    static void openPromotedApp7() { openGamePage(promotedAppIds[6]); }
    static void openPromotedApp8() { openGamePage(promotedAppIds[7]); }
    static void openPromotedApp9() { openGamePage(promotedAppIds[8]); }
    static void openPromotedApp10() { openGamePage(promotedAppIds[9]); }
};

}  // namespace game

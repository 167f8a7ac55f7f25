/*
 * Builds the disk and tyre catalogue from fixed price, spring, damper and name tables. The first
 * Instance() call runs the constructor, which makes one shared record per item and adds it to
 * disks or tyres under its Name. getDiskorWheel then hands out either set as base-class records.
 * IsBuyed and setIsBuyed go to the preferences on each call, so a record holds no purchase flag of
 * its own.
 */
#include "game/vehicle/Wheels.h"

#include <algorithm>
#include <initializer_list>

#include "platform/prefs/Prefs.h"

namespace game {

namespace {
constexpr const char* kDiskIconPrefix = "Wheels/Sprites/Disk";
constexpr const char* kDiskTemplatePrefix = "Wheels/Prefabs/Disk_";
constexpr const char* kTyreIconPrefix = "Wheels/Sprites/Tyre";
constexpr const char* kTyreTemplatePrefix = "Wheels/Prefabs/Tyre_";
}  // namespace

// The suffix is joined directly to the name, giving keys such as "0buyed" and "Summerbuyed", so
// renaming an item cuts it off from its stored purchase.
bool Wheel::IsBuyed() const { return engine::Prefs::getInt(Name + "buyed", 0) != 0; }

void Wheel::setIsBuyed(bool bought) { engine::Prefs::setInt(Name + "buyed", bought ? 1 : 0); }

// Not sorted: disk 28 costs less than disk 27.
const std::array<std::int32_t, Wheels::kDiskCount> Wheels::diskPrice{
    500,  650,  800,  1000, 1100, 1200, 1250, 1500, 1700, 1800, 2000, 2500, 2700, 2800, 2900,
    3200, 3600, 3700, 3800, 3900, 4300, 4400, 4600, 4700, 4900, 5000, 5200, 5500, 5100, 5250,
    5400, 5600, 5600, 5750, 5800, 6000, 6500, 7000, 7500, 8000, 8300, 8800, 9300, 9600, 10000};

const std::array<std::int32_t, Wheels::kTyreTypeCount> Wheels::tyrePrice{2000, 6000, 1000, 15000, 2500,
                                                                         200,  630,  5000, 5000};

namespace {
// The first entries as given, the rest all equal to fill.
std::array<std::int32_t, Wheels::kDiskCount> headThenFill(std::initializer_list<std::int32_t> head, std::int32_t fill) {
    std::array<std::int32_t, Wheels::kDiskCount> a{};
    // Filling first and then overwriting the front gives the dampers 236, 650, 210, 135 and then
    // 680 from index 4 on. head may hold at most kDiskCount entries, as the copy does not check
    // the size.
    a.fill(fill);
    std::copy(head.begin(), head.end(), a.begin());
    return a;
}
}  // namespace

const std::array<std::int32_t, Wheels::kDiskCount> Wheels::wheelSpring = headThenFill({1000, 6530, 1230}, 6512);
const std::array<std::int32_t, Wheels::kDiskCount> Wheels::wheelDamper = headThenFill({236, 650, 210, 135}, 680);

const std::array<const char*, Wheels::kTyreTypeCount> Wheels::tyreNames{
    "Summer", "Winter", "Race", "Tarvell", "Michelin", "Autumn", "StreamSide", "Russian", "Spring"};

std::unique_ptr<Wheels>& Wheels::slot() {
    static std::unique_ptr<Wheels> w;
    return w;
}

Wheels& Wheels::Instance() {
    std::unique_ptr<Wheels>& w = slot();
    if (!w) w.reset(new Wheels());
    return *w;
}

void Wheels::resetForTests() { slot().reset(); }

Wheels::Wheels() {
    for (int n = 0; n < kDiskCount; ++n) wheelNames[static_cast<size_t>(n)] = std::to_string(n);

    for (size_t n = 0; n < wheelNames.size(); ++n) {
        auto d = std::make_shared<Disks>();
        const std::string number = std::to_string(n);
        d->Name = wheelNames[n];
        d->Price = diskPrice[n];
        d->iconPath = kDiskIconPrefix + number;
        d->wheelObjectPath = kDiskTemplatePrefix + number;
        d->Spring = wheelSpring[n];
        d->Damper = wheelDamper[n];
        // Name must be set before this, because the preference key is built from it.
        if (n < 2) d->setIsBuyed(true);
        disks.add(d->Name, d);
    }

    // The tyres take their spring and damper from the first nine disk entries.
    for (std::int32_t n = 0; n < tyreCount; ++n) {
        const auto i = static_cast<size_t>(n);
        auto t = std::make_shared<Tyres>();
        const std::string number = std::to_string(n);
        t->Name = tyreNames[i];
        t->Price = tyrePrice[i];
        t->iconPath = kTyreIconPrefix + number;
        t->wheelObjectPath = kTyreTemplatePrefix + number;
        // Winter, with n = 1, gets spring 6530 and damper 650, the same as disk "1".
        t->Spring = wheelSpring[i];
        t->Damper = wheelDamper[i];
        t->wheelIndex = n;
        if (n < 2) t->setIsBuyed(true);
        tyres.add(t->Name, t);
    }
}

std::optional<WheelMap> Wheels::getDiskorWheel(DiskOrTyre diskOrTyre) const {
    WheelMap out;
    switch (diskOrTyre) {
        case DiskOrTyre::Disk:
            // Each record is added as a pointer to its Wheel base and stays shared, so a change
            // made to it through the new map shows in the catalogue too.
            for (const auto& [name, record] : disks) out.add(name, record);
            return out;
        case DiskOrTyre::Tyre:
            for (const auto& [name, record] : tyres) out.add(name, record);
            return out;
    }
    return std::nullopt;
}

}  // namespace game

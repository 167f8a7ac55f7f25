// The wheel catalogue the garage sells: 45 disks and 9 tyre types, each a
// Wheel record with its name, price, currency, icon path, template path and
// purchase state. The purchase state lives in the preference store under the
// item's name followed by "buyed" (no car name in it, so an item bought once
// is owned for every car).
//
// A process-wide singleton built on first use and never rebuilt; building it
// marks disks "0" and "1" and tyres "Summer" and "Winter" as bought (writing
// their four keys, once per process).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Enums.h"
#include "game/core/Levels.h"
#include "game/vehicle/DiskOrTyre.h"

namespace game {

class Wheel {
public:
    virtual ~Wheel() = default;

    std::string Name;  // display name, catalogue key and prefix of the purchase key
    Enums::Currency currencyType = Enums::Currency::Money;
    std::int32_t Price = 0;
    std::string iconPath;         // "Wheels/Sprites/Disk" + n, "Wheels/Sprites/Tyre" + n
    std::int32_t Spring = 0;      // data only
    std::int32_t Damper = 0;      // data only
    std::string wheelObjectPath;  // "Wheels/Prefabs/Disk_" + n, "Wheels/Prefabs/Tyre_" + n

    // Stored under Name + "buyed" (int 0/1; missing reads as not bought).
    bool IsBuyed() const;
    void setIsBuyed(bool bought);
};

class Disks : public Wheel {};

class Tyres : public Wheel {
public:
    std::int32_t wheelIndex = 0;  // tyre number [0, 8], the car data's per-tyre geometry index
};

// Records are shared between the catalogue and the maps it hands out.
using DiskMap = InsertionOrderedMap<std::shared_ptr<Disks>>;
using TyreMap = InsertionOrderedMap<std::shared_ptr<Tyres>>;
using WheelMap = InsertionOrderedMap<std::shared_ptr<Wheel>>;

class Wheels {
public:
    static constexpr int kDiskCount = 45;
    static constexpr int kTyreTypeCount = 9;

    static Wheels& Instance();

    DiskMap disks;  // keyed by Name, disk numbers ascending
    TyreMap tyres;  // keyed by Name, in tyre-number order
    std::int32_t tyreCount = kTyreTypeCount;
    std::array<std::string, kDiskCount> wheelNames;  // "0" ... "44"
    static const std::array<std::int32_t, kDiskCount> diskPrice;
    static const std::array<std::int32_t, kTyreTypeCount> tyrePrice;
    static const std::array<std::int32_t, kDiskCount> wheelSpring;
    static const std::array<std::int32_t, kDiskCount> wheelDamper;
    static const std::array<const char*, kTyreTypeCount> tyreNames;

    // A fresh map of the disks (Disk) or tyres (Tyre) in catalogue order, sharing
    // the records; nothing for any other value.
    std::optional<WheelMap> getDiskorWheel(DiskOrTyre diskOrTyre) const;

    // Drops the catalogue, as a process end does; for tests.
    static void resetForTests();

private:
    Wheels();
    static std::unique_ptr<Wheels>& slot();
};

}  // namespace game

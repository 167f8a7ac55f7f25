// Display names of the vehicle models by number (0 "Acura" ... 15 "Saleen").
// Data only: these are showroom names, not the car-data keys of the default
// car table. A process-wide singleton built on first use.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace game {

class Vehicles {
public:
    static Vehicles& instance();

    std::map<std::int32_t, std::string> vehicleNameMap;

    // The name for that number, or nullptr when the number has none.
    const std::string* getByIndex(std::int32_t index) const;

    // Drops the singleton, as a process end does; for tests.
    static void resetForTests();

private:
    Vehicles();
    static std::unique_ptr<Vehicles>& slot();
};

}  // namespace game

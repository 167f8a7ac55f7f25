/*
 * Keeps a table of vehicle names keyed by consecutive numbers from 0, filled when instance() first
 * builds the object.
 */
#include "game/vehicle/Vehicles.h"

namespace game {

std::unique_ptr<Vehicles>& Vehicles::slot() {
    static std::unique_ptr<Vehicles> v;
    return v;
}

Vehicles& Vehicles::instance() {
    std::unique_ptr<Vehicles>& v = slot();
    if (!v) v.reset(new Vehicles());
    return *v;
}

void Vehicles::resetForTests() { slot().reset(); }

Vehicles::Vehicles() {
    const char* const names[] = {"Acura",         "Aston",        "Audi",           "BMW X5",
                                 "Chevrolet",     "Dodge",        "Ferrari",        "Lamborghini",
                                 "Land Rover",    "Mercedes CLS", "Mustang",        "Nissan",
                                 "Nissan Xterra", "Renault Duster", "Range Rover", "Saleen"};
    std::int32_t n = 0;
    // The number is the position in the list, so a name inserted in the middle renumbers those
    // after it.
    for (const char* name : names) vehicleNameMap.emplace(n++, name);
}

// The result points into the map, so it must not be kept across resetForTests.
const std::string* Vehicles::getByIndex(std::int32_t index) const {
    auto it = vehicleNameMap.find(index);
    return it == vehicleNameMap.end() ? nullptr : &it->second;
}

}  // namespace game
